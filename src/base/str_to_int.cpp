/*
 * Parses optional leading spaces, an optional sign, an optional hexadecimal prefix ('$', 'x' or
 * "0x") and then digits into an int32. TryStrToInt returns nullopt for anything else, and StrToInt
 * throws EConvertError carrying NotAnIntegerMessage instead.
 */
#include "base/str_to_int.h"

#include "base/ascii_text.h"
#include "base/errors.h"

namespace melvanto {

std::optional<int32_t> TryStrToInt(std::string_view text) {
    size_t i = 0;
    // Only spaces are skipped, not tabs, and nothing trailing is allowed: "12 " is refused.
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i < text.size() && (text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Empty text, or a sign or prefix with no digits after it ("-", "$", "0x"), is refused.
    if (i == text.size()) return std::nullopt;

    // Accumulate the magnitude in 64 bits; the limit admits -2147483648 but not +2147483648.
    const int64_t limit = negative ? int64_t{2147483648} : int64_t{2147483647};
    int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        int digit = base == 16 ? HexDigitValue(text[i])
                               : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
        if (digit < 0) return std::nullopt;
        // The limit is checked after each digit, so magnitude never passes 16 * 2147483648 + 15,
        // well inside int64. For example "$80000000" reaches 2147483648: it is refused without '-'
        // and accepted with it.
        magnitude = magnitude * base + digit;
        if (magnitude > limit) return std::nullopt;
    }
    // Negating 2147483648 in 64 bits gives -2147483648, which fits int32 exactly.
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

std::string NotAnIntegerMessage(std::string_view text) {
    // Appended piece by piece: GCC 12 warns falsely of overlapping copies (-Wrestrict) when a
    // literal is put in front of a string.
    std::string message = "'";
    message.append(text).append("' is not a valid integer value");
    return message;
}

int32_t StrToInt(std::string_view text) {
    if (auto value = TryStrToInt(text)) return *value;
    throw EConvertError(NotAnIntegerMessage(text));
}

} // namespace melvanto
