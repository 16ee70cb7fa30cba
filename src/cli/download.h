#pragma once
// A song file downloaded so a user can trust what lies under its name: the body goes to
// FILE.part as it comes and becomes FILE only when all of it arrived. A .part left by a
// broken run is resumed with a range request when the server honours it, and started
// over when it does not.

#include "net/http/http_client.h"

#include <string>
#include <string_view>

namespace melvanto {

// "artist - title.format" made safe as one file name: no path separators, no characters
// that file systems or shells refuse or misread, no leading dot or dash, not empty.
std::string SafeFileName(std::u16string_view artist, std::u16string_view title,
                         std::u16string_view format);

// Fails with EDownloadFailed (a file that cannot be written, a body that came short) or
// as FetchToStream does; FILE.part stays then, and FILE is never touched. progress: a
// line on stderr, redrawn as the bytes come.
void DownloadSongFile(TNetHTTP& http, const std::string& url, const std::string& path,
                      bool progress);

} // namespace melvanto
