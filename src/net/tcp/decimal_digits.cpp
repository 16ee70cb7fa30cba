/*
 * Parses strict decimal digit text, saturating rather than wrapping, and checks port numbers
 * against the 16-bit range.
 */
#include "net/tcp/decimal_digits.h"

#include "base/errors.h"
#include "base/str_to_int.h"

#include <string>

namespace melvanto {

std::optional<int64_t> ReadDecimalDigits(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const int digit = c - '0';
        // Saturates at INT64_MAX when value * 10 + digit would pass it; once there it stays there,
        // since INT64_MAX is above (INT64_MAX - digit) / 10.
        value = value > (INT64_MAX - digit) / 10 ? INT64_MAX : value * 10 + digit;
    }
    return value;
}

int ReadPortText(std::string_view text) {
    const std::optional<int64_t> port = ReadDecimalDigits(text);
    if (!port) throw EConvertError(NotAnIntegerMessage(text));
    if (*port > 65535)
        throw EConvertError("'" + std::string(text) + "' is not a valid port number");
    return static_cast<int>(*port);
}

} // namespace melvanto
