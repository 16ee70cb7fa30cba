/*
 * Checks a HOST:PORT text by splitting it at the last colon, so a bracketed IPv6 host keeps its
 * own colons. The host must be a bracketed address of hex digits, colons and dots, or a name of
 * letters, digits, dashes and dots. The port must be a decimal number from 1 to 65535.
 */
#include "base/service_address.h"

#include <algorithm>

namespace melvanto {

namespace {

bool isHost(std::string_view host) {
    auto isHex = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') ||
               c == ':' || c == '.';
    };
    auto isName = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '.';
    };
    // Bracket contents need at least one colon: "[::1]" passes and "[127]" fails.
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        const std::string_view inside = host.substr(1, host.size() - 2);
        return inside.find(':') != std::string_view::npos &&
               std::all_of(inside.begin(), inside.end(), isHex);
    }
    // A name cannot start with '-' or '.'. An unbracketed IPv6 host such as "::1" in "::1:80"
    // fails here, because ':' is not a name character.
    return !host.empty() && host.front() != '-' && host.front() != '.' &&
           std::all_of(host.begin(), host.end(), isName);
}

bool isPort(std::string_view port) {
    // At most five digits are read, so value stays below 100000. Leading zeros pass, e.g. "00080"
    // is 80, while "0" and "65536" fail the range check.
    if (port.empty() || port.size() > 5) return false;
    long value = 0;
    for (char c : port) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= 65535;
}

} // namespace

bool IsServiceAddress(std::string_view address) {
    const auto colon = address.rfind(':');
    return colon != std::string_view::npos && isHost(address.substr(0, colon)) &&
           isPort(address.substr(colon + 1));
}

} // namespace melvanto
