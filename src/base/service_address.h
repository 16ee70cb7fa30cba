#pragma once
// The --service value of the program and of the command line: where the music service is.

#include <string_view>

namespace melvanto {

// "HOST:PORT": a host name, an IPv4 address or a bracketed IPv6 address, and a decimal
// port from 1 to 65535.
bool IsServiceAddress(std::string_view address);

} // namespace melvanto
