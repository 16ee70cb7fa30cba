#pragma once
// Splitting of cookie and date texts; the letter case and blank helpers they need come
// along.

#include "base/ascii_text.h"

#include <string_view>

namespace melvanto {

// The text before the first delimiter; text keeps what follows that delimiter. Without a
// delimiter the whole text is taken and text becomes empty.
std::string_view Fetch(std::string_view& text, char delimiter);

} // namespace melvanto
