/*
 * Builds each song file as a Body whose bytes are computed from the position asked for and never
 * stored. Read first fills the span with seeded noise. It then writes over that the part of the
 * fixed head (ID3 tag or FLAC header) falling in the span, and for MP3 the four header bytes of
 * each frame that overlaps it. Every byte depends only on its own offset and the seed, so reading
 * a file in any pieces gives the same bytes as reading it at once.
 */
#include "song_files.h"

#include <algorithm>
#include <cstring>

namespace melvanto::music_service {

namespace {

constexpr uint64_t kSampleRate = 44100;
constexpr uint64_t kSamplesPerFrame = 1152;

// The MPEG-1 Layer III bit-rate index of the header for the rate.
unsigned char bitrateIndex(int rateKbps) {
    // Any rate other than 128 and 192 gets the 320 index.
    switch (rateKbps) {
    case 128:
        return 0x9;
    case 192:
        return 0xB;
    default:
        return 0xE; // 320
    }
}

// Scrambles a 64-bit value so that neighbouring inputs give unrelated outputs, and the same input
// always gives the same output.
uint64_t mix(uint64_t value) {
    value += 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

// The value is written big-endian, most significant byte first.
void put32(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

// A 28-bit size as ID3v2 writes it: seven bits per byte.
void putSynchsafe(std::string& out, uint32_t value) {
    // Four bytes with the top bit clear, so only values below 2^28 fit; 200 is written as 00 00 01
    // 48.
    for (int shift = 21; shift >= 0; shift -= 7)
        out += static_cast<char>((value >> shift) & 0x7F);
}

void putTextFrame(std::string& tag, const char* id, const std::string& utf8) {
    tag += id;
    // The frame size counts the encoding byte and the text, which has no terminator.
    putSynchsafe(tag, static_cast<uint32_t>(utf8.size() + 1));
    tag += std::string("\0\0\x03", 3); // no flags; encoding 3, UTF-8
    tag += utf8;
}

std::string id3Tag(const Song& song) {
    std::string frames;
    putTextFrame(frames, "TIT2", song.title);
    putTextFrame(frames, "TPE1", song.artist);
    // Version 4.0 with no flags; the size that follows leaves out these ten header bytes.
    std::string tag("ID3\x04\x00\x00", 6);
    putSynchsafe(tag, static_cast<uint32_t>(frames.size()));
    return tag + frames;
}

std::string flacHead(const Song& song) {
    std::string head = "fLaC";
    head += std::string("\x80\x00\x00\x22", 4); // the last metadata block: STREAMINFO, 34 bytes
    head += std::string("\x10\x00\x10\x00", 4); // block sizes 4096 to 4096
    head += std::string(6, '\0');               // frame sizes unknown
    // A 200-second song has 8,820,000 samples, and only the low 36 bits fit the field.
    const uint64_t samples = static_cast<uint64_t>(song.seconds) * kSampleRate;
    // From the top: 20 bits of sample rate, 3 bits of channels minus one, 5 bits of bits per
    // sample minus one, then 36 bits of sample count, written as two big-endian halves.
    const uint64_t packed = (kSampleRate << 44) | (uint64_t{1} << 41) | (uint64_t{15} << 36) |
                            (samples & 0xFFFFFFFFFull);
    put32(head, static_cast<uint32_t>(packed >> 32));
    put32(head, static_cast<uint32_t>(packed));
    head += std::string(16, '\0'); // no MD5 signature
    return head;
}

class SongFile final : public Body {
public:
    // m_mp3 is true for any format but "flac". Initializers run in member declaration order, which
    // lets m_seed and m_head use m_mp3, so reordering the members would break that. The seed
    // differs by id, rate and format.
    SongFile(const Song& song, const std::string& format, int rateKbps)
        : m_mp3(format != "flac"), m_rate(rateKbps),
          m_size(static_cast<uint64_t>(FileSize(song, rateKbps))),
          m_seed(mix(static_cast<uint64_t>(song.id) << 20 ^ static_cast<uint64_t>(rateKbps) << 1 ^
                     (m_mp3 ? 0 : 1))),
          m_head(m_mp3 ? id3Tag(song) : flacHead(song)),
          // A frame holds 1152 samples: 144 * bit rate / sample rate bytes, a fraction
          // that the padded frames make up.
          m_frameNumerator(kSamplesPerFrame / 8 * 1000 * static_cast<uint64_t>(rateKbps)) {}

    uint64_t Size() const override { return m_size; }

    // The head overwrites the noise only when the span starts inside it, and then from the start
    // of out.
    void Read(uint64_t offset, size_t count, char* out) const override {
        noise(offset, count, out);
        if (offset < m_head.size()) {
            const size_t length = std::min<uint64_t>(m_head.size() - offset, count);
            std::memcpy(out, m_head.data() + offset, length);
        }
        if (m_mp3) frameHeaders(offset, count, out);
    }

private:
    void noise(uint64_t offset, size_t count, char* out) const {
        // Byte p of the file is byte p % 8 of mix(m_seed ^ p / 8), so offset 13 starts at word 1,
        // byte 5.
        uint64_t word = offset / 8;
        size_t at = 0;
        size_t skip = static_cast<size_t>(offset % 8);
        while (at < count) {
            const uint64_t bits = mix(m_seed ^ word++);
            for (size_t b = skip; b < 8 && at < count; ++b)
                out[at++] = static_cast<char>(bits >> (8 * b));
            skip = 0;
        }
    }

    uint64_t frameStart(uint64_t frame) const {
        // Frame k starts floor(k * numerator / 44100) bytes after the head; at 128 kbit/s the
        // numerator is 18,432,000, so frames are 417 or 418 bytes.
        return m_head.size() + frame * m_frameNumerator / kSampleRate;
    }

    void frameHeaders(uint64_t offset, size_t count, char* out) const {
        const uint64_t end = offset + count;
        const uint64_t audio = m_head.size();
        // Backing off four bytes before the offset catches a header that begins before the span
        // and ends inside it.
        const uint64_t from = offset > audio + 4 ? offset - audio - 4 : 0;
        // Dividing by the frame length and rounding down gives a frame that starts at or before
        // from, so no overlapping header is missed.
        for (uint64_t frame = from * kSampleRate / m_frameNumerator;; ++frame) {
            const uint64_t start = frameStart(frame);
            if (start >= end || start >= m_size) return;
            const uint64_t length = frameStart(frame + 1) - start;
            // A frame one byte longer than the rounded-down length (418 rather than 417 at 128
            // kbit/s) sets the padding bit.
            const bool padded = length > m_frameNumerator / kSampleRate;
            const unsigned char header[4] = {
                0xFF, 0xFB, static_cast<unsigned char>(bitrateIndex(m_rate) << 4 | padded << 1),
                0x64};
            // Only header bytes inside [offset, end) are written.
            for (uint64_t i = 0; i < 4; ++i)
                if (start + i >= offset && start + i < end)
                    out[start + i - offset] = static_cast<char>(header[i]);
        }
    }

    bool m_mp3;
    int m_rate;
    uint64_t m_size;
    uint64_t m_seed;
    std::string m_head;
    uint64_t m_frameNumerator;
};

} // namespace

// Each call makes a new body, and it keeps no reference to the Song once constructed.
std::shared_ptr<const Body> SongFileBody(const Song& song, const std::string& format,
                                         int rateKbps) {
    return std::make_shared<SongFile>(song, format, rateKbps);
}

} // namespace melvanto::music_service
