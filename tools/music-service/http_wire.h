#pragma once
// The small texts of the HTTP wire: reason phrases, the Date line, and the page sent with
// an error status that has no body of its own.

#include "http_message.h"

#include <ctime>
#include <string>

namespace melvanto::music_service {

const char* ReasonPhrase(int status);
// "Sat, 12 Dec 2026 13:45:00 GMT"
std::string HttpDate(std::time_t when);
// A reply of that status with the small HTML page a web server sends.
Reply ErrorPage(int status);

} // namespace melvanto::music_service
