#pragma once
// Song file beginnings made byte by byte for the check's tests and seeds.

#include <cstdint>
#include <string>

namespace melvanto::test {

// An ID3v2.4 tag of `size` bytes after its 10-byte head (zero padding).
inline std::string Id3Tag(uint32_t size) {
    std::string tag = "ID3\x04";
    tag += '\0';
    tag += '\0';
    for (int shift = 21; shift >= 0; shift -= 7)
        tag += static_cast<char>((size >> shift) & 0x7F);
    return tag + std::string(size, '\0');
}

// `count` MPEG-1 Layer III frames at 48 kHz, joint stereo: 128 kbit/s frames are 384
// bytes, 320 kbit/s ones 960 (bitRateIndex 9 and 14). `firstPayload` goes right after
// the first frame's 32 bytes of side information (a Xing or Info header).
inline std::string Mpeg1Frames(int bitRateIndex, size_t frameBytes, int count,
                               const std::string& firstPayload = "") {
    std::string frames;
    for (int i = 0; i < count; ++i) {
        std::string frame = "\xFF\xFB";
        frame += static_cast<char>(bitRateIndex << 4 | 1 << 2);
        frame += '\x44';
        frame += std::string(32, '\0');
        if (i == 0) frame += firstPayload;
        frame.resize(frameBytes, '\x55');
        frames += frame;
    }
    return frames;
}

inline std::string BigEndian32(uint32_t value) {
    std::string bytes;
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += static_cast<char>((value >> shift) & 0xFF);
    return bytes;
}

// A Xing (or Info) header with frame and byte counts.
inline std::string XingHeader(const char* tag, uint32_t frames, uint32_t bytes) {
    return std::string(tag) + BigEndian32(3) + BigEndian32(frames) + BigEndian32(bytes);
}

// "fLaC" and a last STREAMINFO block: sample rate, channels, bits per sample.
inline std::string FlacHead(uint32_t sampleRate, uint32_t channels, uint32_t bitsPerSample) {
    std::string head = "fLaC";
    head += '\x80';
    head += std::string("\0\0\x22", 3);
    head += std::string("\x10\x00\x10\x00", 4) + std::string(6, '\0');
    head += static_cast<char>(sampleRate >> 12 & 0xFF);
    head += static_cast<char>(sampleRate >> 4 & 0xFF);
    head += static_cast<char>((sampleRate & 0x0F) << 4 | (channels - 1) << 1 |
                              ((bitsPerSample - 1) >> 4 & 1));
    head += static_cast<char>(((bitsPerSample - 1) & 0x0F) << 4);
    head += std::string(4 + 16, '\0');
    return head;
}

} // namespace melvanto::test
