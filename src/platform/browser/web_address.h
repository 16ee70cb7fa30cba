#pragma once
// Which texts are web addresses that may be handed to the browser.

#include <string_view>

namespace melvanto {

// True for an http:// or https:// address (the scheme in any case) naming a host: the
// text starts with the scheme, something other than "/", "?" or "#" follows the "//",
// and it holds no control character. Such a text never starts with "-", so no program
// it is handed to can read it as an option; a local path, a file:// or any other
// scheme is refused.
bool IsWebAddress(std::string_view text);

} // namespace melvanto
