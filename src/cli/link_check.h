#pragma once
// Whether a song link delivers what its reply claims: the first 64 KiB of the file are
// fetched with "Range: bytes=0-65535" (a server that ignores the range is cut off there
// and its connection closed), identified, and set beside the claimed format and rate.
// An ID3v2 tag longer than that piece makes one more range request for the bytes after
// it, when the server honours ranges.

#include "cli/audio_header.h"
#include "net/http/http_client.h"

#include <string>
#include <string_view>

namespace melvanto {

enum class Verdict { Matches, Differs, Unknown };

// "matches", "differs", "unknown".
std::u16string_view VerdictName(Verdict verdict);

// mp3: an MPEG Layer III stream at the claimed rate (a Xing or VBRI average within a tenth
// of it); flac: a FLAC stream. Any other audio differs; nothing recognised, a claimed rate
// that is no number or a format other than mp3 and flac is unknown.
Verdict JudgeAudioHeader(const AudioHeader& header, std::u16string_view claimedFormat,
                         std::u16string_view claimedRate);

struct LinkCheck {
    AudioHeader found;
    Verdict verdict = Verdict::Unknown;
};

// The bytes a check reads from the start of a file.
inline constexpr int64_t kCheckBytes = 64 * 1024;

// Fails as FetchToStream does (an error status, no connection, ...).
LinkCheck CheckSongLink(TNetHTTP& http, const std::string& songLink,
                        std::u16string_view claimedFormat, std::u16string_view claimedRate);

} // namespace melvanto
