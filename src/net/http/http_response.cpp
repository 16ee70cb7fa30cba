/*
 * Reads the status code out of the status line as received, checking the line's shape first, so
 * that any other line gives -1.
 */
#include "net/http/http_response.h"

#include "net/tcp/decimal_digits.h"

#include <string_view>

namespace melvanto {

int TNetHTTPResponse::ResponseCode() const {
    const std::string_view line = m_responseText;
    constexpr std::string_view version = "HTTP/1.";
    constexpr size_t codeStart = version.size() + 2;
    // In "HTTP/1.1 200 OK" the code sits at 9 to 11; "HTTP/1.1 2000" fails, since neither the end
    // nor a space follows.
    const bool shaped = line.starts_with(version) && line.size() >= codeStart + 3 &&
                        line[version.size()] >= '0' && line[version.size()] <= '9' &&
                        line[version.size() + 1] == ' ' &&
                        (line.size() == codeStart + 3 || line[codeStart + 3] == ' ');
    if (!shaped) return -1;
    const auto code = ReadDecimalDigits(line.substr(codeStart, 3));
    return code ? static_cast<int>(*code) : -1;
}

} // namespace melvanto
