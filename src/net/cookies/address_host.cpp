#include "net/cookies/address_host.h"

#include "base/ascii_text.h"

#include <cstdint>
#include <optional>

namespace melvanto {

namespace {

// The digit's value in the base, or nothing.
std::optional<unsigned> digitValue(char c, unsigned base) {
    const int value = HexDigitValue(c);
    if (value < 0 || static_cast<unsigned>(value) >= base) return std::nullopt;
    return static_cast<unsigned>(value);
}

// One part: its value, or nothing when it is no number or exceeds 32 bits.
std::optional<uint64_t> partValue(std::string_view part) {
    unsigned base = 10;
    if (part.size() > 1 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X')) {
        base = 16;
        part.remove_prefix(2);
    } else if (part.size() > 1 && part[0] == '0') {
        base = 8;
        part.remove_prefix(1);
    }
    if (part.empty()) return std::nullopt;
    uint64_t value = 0;
    for (char c : part) {
        const std::optional<unsigned> digit = digitValue(c, base);
        if (!digit) return std::nullopt;
        value = value * base + *digit;
        if (value > UINT32_MAX) return std::nullopt;
    }
    return value;
}

} // namespace

bool DenotesIpv4Address(std::string_view host) {
    if (!host.empty() && host.back() == '.') host.remove_suffix(1);
    if (host.empty()) return false;
    int parts = 0;
    for (;;) {
        const size_t dot = host.find('.');
        const std::optional<uint64_t> value = partValue(host.substr(0, dot));
        if (!value || ++parts > 4) return false;
        if (dot == std::string_view::npos) {
            // The last part fills the bytes the earlier ones left.
            return *value < (uint64_t{1} << (8 * (5 - parts)));
        }
        if (*value > 255) return false;
        host.remove_prefix(dot + 1);
    }
}

} // namespace melvanto
