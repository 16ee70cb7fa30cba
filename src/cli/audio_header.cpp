#include "cli/audio_header.h"

#include <algorithm>
#include <array>

namespace melvanto {

namespace {

uint32_t byteAt(std::string_view bytes, size_t index) {
    return static_cast<unsigned char>(bytes[index]);
}

uint32_t bigEndian32(std::string_view bytes, size_t at) {
    return byteAt(bytes, at) << 24 | byteAt(bytes, at + 1) << 16 | byteAt(bytes, at + 2) << 8 |
           byteAt(bytes, at + 3);
}

AudioHeader unknown(std::string reason) {
    AudioHeader header;
    header.reason = std::move(reason);
    return header;
}

// STREAMINFO: 2+2 block sizes, 3+3 frame sizes, then 20 bits sample rate, 3 bits
// channels - 1, 5 bits bits per sample - 1.
AudioHeader readFlac(std::string_view bytes, size_t at) {
    constexpr size_t kBlockHead = 4;
    // Block and frame sizes, before the sample rate.
    constexpr size_t kSizes = 10;
    if (bytes.size() - at < 4 + kBlockHead) return unknown("cut off in the FLAC marker");
    const size_t block = at + 4;
    if ((byteAt(bytes, block) & 0x7F) != 0) return unknown("FLAC without STREAMINFO first");
    const size_t fields = block + kBlockHead + kSizes;
    if (bytes.size() < fields + 4) return unknown("cut off in the FLAC STREAMINFO block");
    AudioHeader header;
    header.kind = AudioHeader::Kind::Flac;
    header.sampleRate =
        static_cast<int32_t>(byteAt(bytes, fields) << 12 | byteAt(bytes, fields + 1) << 4 |
                             byteAt(bytes, fields + 2) >> 4);
    header.channels = static_cast<int32_t>((byteAt(bytes, fields + 2) >> 1 & 0x07) + 1);
    header.bitsPerSample = static_cast<int32_t>(
        ((byteAt(bytes, fields + 2) & 0x01) << 4 | byteAt(bytes, fields + 3) >> 4) + 1);
    if (header.sampleRate == 0) return unknown("FLAC STREAMINFO without a sample rate");
    return header;
}

// The fields of a four-byte MPEG audio frame header.
struct FrameHead {
    int versionIndex; // 0: 2.5, 2: 2, 3: 1
    int layer;        // 1 to 3
    bool protectedByCrc;
    int32_t bitRateKbps;
    int32_t sampleRate;
    bool padded;
    bool mono;
    size_t length; // of the whole frame, in bytes
};

constexpr std::array<std::array<int32_t, 16>, 5> kBitRates = {{
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0}, // 1, layer I
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},    // 1, layer II
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},     // 1, layer III
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},    // 2/2.5, layer I
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},         // 2/2.5, II, III
}};

constexpr std::array<std::array<int32_t, 3>, 4> kSampleRates = {{
    {11025, 12000, 8000}, // 2.5
    {0, 0, 0},            // reserved
    {22050, 24000, 16000},
    {44100, 48000, 32000},
}};

// A frame header at `at` with a bit rate named in the tables (free format is not taken).
bool readFrameHead(std::string_view bytes, size_t at, FrameHead& head) {
    if (bytes.size() - at < 4) return false;
    const uint32_t word = bigEndian32(bytes, at);
    if ((word >> 21) != 0x7FF) return false;
    head.versionIndex = static_cast<int>(word >> 19 & 3);
    const int layerBits = static_cast<int>(word >> 17 & 3);
    const int bitRateIndex = static_cast<int>(word >> 12 & 15);
    const int sampleRateIndex = static_cast<int>(word >> 10 & 3);
    if (head.versionIndex == 1 || layerBits == 0 || sampleRateIndex == 3) return false;
    head.layer = 4 - layerBits;
    const bool mpeg1 = head.versionIndex == 3;
    const size_t table = mpeg1 ? static_cast<size_t>(head.layer - 1) : (head.layer == 1 ? 3 : 4);
    head.bitRateKbps = kBitRates[table][static_cast<size_t>(bitRateIndex)];
    if (head.bitRateKbps == 0) return false;
    head.sampleRate =
        kSampleRates[static_cast<size_t>(head.versionIndex)][static_cast<size_t>(sampleRateIndex)];
    head.protectedByCrc = (word >> 16 & 1) == 0;
    head.padded = (word >> 9 & 1) != 0;
    head.mono = (word >> 6 & 3) == 3;
    const size_t bits = static_cast<size_t>(head.bitRateKbps) * 1000;
    const size_t rate = static_cast<size_t>(head.sampleRate);
    if (head.layer == 1)
        head.length = (12 * bits / rate + (head.padded ? 1 : 0)) * 4;
    else
        head.length = (head.layer == 3 && !mpeg1 ? 72 : 144) * bits / rate + (head.padded ? 1 : 0);
    return true;
}

// Samples in one frame, for the average bit rate of a Xing or VBRI header.
int32_t samplesPerFrame(const FrameHead& head) {
    if (head.layer == 1) return 384;
    if (head.layer == 2 || head.versionIndex == 3) return 1152;
    return 576;
}

void takeAverage(AudioHeader& header, const FrameHead& head, uint32_t frames, uint32_t bytes) {
    if (frames == 0 || bytes == 0) return;
    // Counts come from the file: a made-up pair may give any rate, held to a range that
    // fits the field and still reads as absurd.
    constexpr double kMostKbps = 1000000;
    const double seconds = double(frames) * samplesPerFrame(head) / head.sampleRate;
    const double kbps = double(bytes) * 8 / seconds / 1000 + 0.5;
    header.averageKbps = static_cast<int32_t>(std::min(kbps, kMostKbps));
}

// A Xing or Info header lies after the side information of a layer III frame; a VBRI
// header 32 bytes after the frame header.
void readVbrTag(std::string_view frame, const FrameHead& head, AudioHeader& header) {
    const size_t sideInfo = head.versionIndex == 3 ? (head.mono ? 17 : 32) : (head.mono ? 9 : 17);
    const size_t xing = 4 + (head.protectedByCrc ? 2 : 0) + sideInfo;
    if (head.layer == 3 && frame.size() >= xing + 8) {
        const std::string_view tag = frame.substr(xing, 4);
        if (tag == "Xing" || tag == "Info") {
            header.vbrTag = std::string(tag);
            const uint32_t flags = bigEndian32(frame, xing + 4);
            size_t field = xing + 8;
            uint32_t frames = 0;
            uint32_t bytes = 0;
            if ((flags & 1) != 0 && frame.size() >= field + 4) {
                frames = bigEndian32(frame, field);
                field += 4;
            }
            if ((flags & 2) != 0 && frame.size() >= field + 4) bytes = bigEndian32(frame, field);
            if (tag == "Xing") takeAverage(header, head, frames, bytes);
            return;
        }
    }
    constexpr size_t kVbri = 4 + 32;
    if (frame.size() >= kVbri + 18 && frame.substr(kVbri, 4) == "VBRI") {
        header.vbrTag = "VBRI";
        takeAverage(header, head, bigEndian32(frame, kVbri + 14), bigEndian32(frame, kVbri + 10));
    }
}

std::string versionName(int versionIndex) {
    return versionIndex == 3 ? "1" : versionIndex == 2 ? "2" : "2.5";
}

// The first frame header from `at` on whose next frame, when it starts within the bytes,
// has a header of the same version, layer and sample rate: two in a row are no chance.
AudioHeader readMpeg(std::string_view bytes, size_t at) {
    for (size_t start = at; start + 4 <= bytes.size(); ++start) {
        FrameHead head{};
        if (!readFrameHead(bytes, start, head)) continue;
        const size_t next = start + head.length;
        if (next + 4 <= bytes.size()) {
            FrameHead following{};
            if (!readFrameHead(bytes, next, following) ||
                following.versionIndex != head.versionIndex || following.layer != head.layer ||
                following.sampleRate != head.sampleRate)
                continue;
        } else if (start != at) {
            // A lone header found by searching, with nothing after it to confirm it.
            continue;
        }
        AudioHeader header;
        header.kind = AudioHeader::Kind::Mpeg;
        header.mpegVersion = versionName(head.versionIndex);
        header.layer = head.layer;
        header.bitRateKbps = head.bitRateKbps;
        header.sampleRate = head.sampleRate;
        header.channels = head.mono ? 1 : 2;
        readVbrTag(bytes.substr(start, std::min(head.length, bytes.size() - start)), head, header);
        return header;
    }
    return unknown("no audio header");
}

} // namespace

AudioHeader IdentifyAudioHeader(std::string_view bytes) {
    constexpr size_t kId3Head = 10;
    size_t at = 0;
    // Tags may follow each other; each gives its size in four 7-bit bytes.
    while (bytes.size() - at >= 3 && bytes.substr(at, 3) == "ID3") {
        if (bytes.size() - at < kId3Head) return unknown("cut off in the ID3v2 tag header");
        uint64_t size = 0;
        for (size_t i = 6; i < 10; ++i) {
            const uint32_t part = byteAt(bytes, at + i);
            if (part >= 0x80) return unknown("ID3v2 tag with a bad size field");
            size = size << 7 | part;
        }
        const bool footer = (byteAt(bytes, at + 5) & 0x10) != 0;
        const uint64_t end = at + kId3Head + size + (footer ? kId3Head : 0);
        if (end > bytes.size()) {
            AudioHeader header = unknown("ID3v2 tag of " + std::to_string(end - at) +
                                         " bytes goes past the bytes read");
            header.audioOffset = static_cast<int64_t>(end);
            return header;
        }
        at = static_cast<size_t>(end);
    }
    if (bytes.size() - at >= 4 && bytes.substr(at, 4) == "fLaC") return readFlac(bytes, at);
    if (at == bytes.size()) return unknown(at == 0 ? "no bytes" : "no bytes after the ID3v2 tag");
    if (bytes.size() - at < 4 &&
        std::string_view("fLaC").substr(0, bytes.size() - at) == bytes.substr(at))
        return unknown("cut off in the FLAC marker");
    return readMpeg(bytes, at);
}

std::string DescribeAudioHeader(const AudioHeader& header) {
    switch (header.kind) {
    case AudioHeader::Kind::Flac:
        return "FLAC " + std::to_string(header.sampleRate) + " Hz " +
               std::to_string(header.bitsPerSample) + " bit " + std::to_string(header.channels) +
               " ch";
    case AudioHeader::Kind::Mpeg: {
        static constexpr const char* kLayers[] = {"", "I", "II", "III"};
        std::string text = std::string(header.layer == 3 ? "MP3" : "MPEG audio") + " (MPEG-" +
                           header.mpegVersion + " Layer " + kLayers[header.layer] + ") " +
                           std::to_string(header.bitRateKbps) + " kbit/s " +
                           std::to_string(header.sampleRate) + " Hz";
        if (!header.vbrTag.empty()) text += ", " + header.vbrTag;
        if (header.averageKbps > 0)
            text += " ~" + std::to_string(header.averageKbps) + " kbit/s average";
        return text;
    }
    case AudioHeader::Kind::Unknown:
        break;
    }
    return "unknown (" + header.reason + ")";
}

} // namespace melvanto
