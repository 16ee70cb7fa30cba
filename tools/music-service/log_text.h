#pragma once
// Request text as it goes into the log: bytes that are not printable ASCII (control bytes,
// DEL, bytes of other encodings) and the backslash become "\xNN", so a request cannot
// forge log lines or send escape sequences to a terminal.

#include <string>
#include <string_view>

namespace melvanto::music_service {

std::string LogText(std::string_view bytes);

} // namespace melvanto::music_service
