#pragma once
// Whether a host text names an IPv4 address rather than a domain, read the way the system's
// resolver reads it: one to four parts separated by ".", each decimal, octal after a
// leading "0" or hexadecimal after "0x", the last part filling the bytes that remain. So
// 127.0.1, 0x7f.1 and 2130706433 all name 127.0.0.1.

#include <string_view>

namespace melvanto {

bool DenotesIpv4Address(std::string_view host);

} // namespace melvanto
