#pragma once
// The words of a failed service request, in the user's language: Chinese when the
// locale's language is Chinese, English otherwise.

#include <cstddef>
#include <string>

namespace melvanto {

// True when the locale that names the language of messages is a Chinese one ("zh",
// "zh_CN.UTF-8", "zh_TW.Big5", ...): the first of LC_ALL, LC_MESSAGES and LANG that is
// set and not empty, as the system's own programs choose it.
bool UserLanguageIsChinese();

// The message for a request that libcurl ended with the error number: its own description
// in English, or the Chinese words for the kind of failure (host not found, connection
// refused, time-out, connection reset or cut, too many redirects, ...; one not named
// keeps libcurl's description after a Chinese "the request failed").
std::string RequestFailureText(int curlCode, const std::string& curlDescription);

// The message for a reply body larger than the limit.
std::string BodyTooLargeText(std::size_t limitBytes);

} // namespace melvanto
