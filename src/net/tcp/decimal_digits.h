#pragma once
// Numbers as the wire and a URL's port write them: one or more decimal digits and nothing
// else, so no sign, blank or other base can change what a peer meant.

#include <cstdint>
#include <optional>
#include <string_view>

namespace melvanto {

// The value of a text of 1*DIGIT; nothing for any other text. A value beyond the 64-bit
// range comes back as INT64_MAX, larger than any limit it is checked against.
std::optional<int64_t> ReadDecimalDigits(std::string_view text);

// A port text: decimal digits of 0 to 65535. Anything else fails with EConvertError.
int ReadPortText(std::string_view text);

} // namespace melvanto
