// IdentifyAudioHeader on any bytes, as a song link may deliver them. Besides not crashing,
// leaking or hanging, what it finds must be whole: a known kind with the fields of that
// kind in range, an unknown one with its reason, and a tag end past the bytes given.
#include "cli/audio_header.h"
#include "cli/link_check.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const melvanto::AudioHeader header = melvanto::IdentifyAudioHeader(bytes);
    using Kind = melvanto::AudioHeader::Kind;
    switch (header.kind) {
    case Kind::Unknown:
        check(!header.reason.empty());
        check(header.audioOffset == -1 || header.audioOffset > static_cast<int64_t>(size));
        break;
    case Kind::Flac:
        check(header.sampleRate > 0 && header.sampleRate < (1 << 20));
        check(header.channels >= 1 && header.channels <= 8);
        check(header.bitsPerSample >= 1 && header.bitsPerSample <= 32);
        break;
    case Kind::Mpeg:
        check(header.layer >= 1 && header.layer <= 3);
        check(header.bitRateKbps >= 8 && header.bitRateKbps <= 448);
        check(header.sampleRate >= 8000 && header.sampleRate <= 48000);
        check(header.averageKbps >= 0 && header.averageKbps <= 1000000);
        break;
    }
    check(!melvanto::DescribeAudioHeader(header).empty());
    melvanto::JudgeAudioHeader(header, u"mp3", u"320");
    melvanto::JudgeAudioHeader(header, u"flac", u"1000");
    return 0;
}
