/*
 * Cuts a view at its first delimiter, returning the front piece and advancing the caller's view
 * past it.
 */
#include "net/cookies/byte_text.h"

namespace melvanto {

std::string_view Fetch(std::string_view& text, char delimiter) {
    const size_t at = text.find(delimiter);
    std::string_view taken = text.substr(0, at);
    // Example: "a,b" gives "a" and leaves "b". Fetching again gives "b" and leaves the text empty.
    text = at == std::string_view::npos ? std::string_view() : text.substr(at + 1);
    return taken;
}

} // namespace melvanto
