#include "net/tcp/decimal_digits.h"

namespace melvanto {

std::optional<int64_t> ReadDecimalDigits(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const int digit = c - '0';
        value = value > (INT64_MAX - digit) / 10 ? INT64_MAX : value * 10 + digit;
    }
    return value;
}

} // namespace melvanto
