#pragma once
// The --service value: the same rule as the program's option, kept here so the command
// line does not link the windowing platform that the program's options live beside.

#include <string_view>

namespace melvanto {

// "HOST:PORT": a host name, an IPv4 address or a bracketed IPv6 address, and a decimal
// port from 1 to 65535.
bool IsCliServiceAddress(std::string_view address);

} // namespace melvanto
