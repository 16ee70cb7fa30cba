/*
 * Escapes request bytes for the log so that every output byte is printable ASCII.
 */
#include "log_text.h"

namespace melvanto::music_service {

std::string LogText(std::string_view bytes) {
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        // Escaping the backslash too keeps "\x0a" unambiguous: it always means a newline byte.
        if (u >= 0x20 && u < 0x7F && c != '\\') {
            text += c;
        } else {
            text += "\\x";
            text += kHex[u >> 4];
            text += kHex[u & 0x0F];
        }
    }
    return text;
}

} // namespace melvanto::music_service
