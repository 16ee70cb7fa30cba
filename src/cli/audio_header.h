#pragma once
// What the first bytes of a song file say it is. The bytes come from any server, so they
// are read with every length checked: a short, cut or made-up header gives Unknown with a
// reason, never a read past the end.
//
//   FLAC: the "fLaC" marker and the STREAMINFO block (sample rate, bits per sample,
//         channels);
//   MP3:  an ID3v2 tag skipped by its size field, then the first MPEG audio frame header
//         (version, layer, bit rate, sample rate) and a Xing, Info or VBRI header in that
//         frame when there is one.

#include <cstdint>
#include <string>
#include <string_view>

namespace melvanto {

struct AudioHeader {
    enum class Kind { Unknown, Flac, Mpeg };
    Kind kind = Kind::Unknown;
    // Unknown: why ("no audio header", "cut off in the FLAC STREAMINFO block", ...).
    std::string reason;
    // Unknown because the ID3v2 tag ends past the bytes given: where the audio starts.
    int64_t audioOffset = -1;

    int32_t sampleRate = 0;
    int32_t channels = 0;
    int32_t bitsPerSample = 0; // FLAC only

    // MPEG only: "1", "2" or "2.5"; layer 1 to 3; the bit rate of the first frame.
    std::string mpegVersion;
    int32_t layer = 0;
    int32_t bitRateKbps = 0;
    // "Xing" (variable bit rate), "Info" (constant) or "VBRI"; empty without one.
    std::string vbrTag;
    // From a Xing or VBRI header that gives frames and bytes: the average bit rate; else 0.
    int32_t averageKbps = 0;
};

// Identifies the bytes of a file from its start, or of a piece of it that starts where
// audioOffset said.
AudioHeader IdentifyAudioHeader(std::string_view bytes);

// One line for people: "FLAC 44100 Hz 16 bit 2 ch", "MP3 (MPEG-1 Layer III) 128 kbit/s
// 44100 Hz", with ", Xing ~245 kbit/s average" or ", Info" when present, or "unknown
// (reason)".
std::string DescribeAudioHeader(const AudioHeader& header);

} // namespace melvanto
