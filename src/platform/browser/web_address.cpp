#include "platform/browser/web_address.h"

#include "base/ascii_text.h"

#include <algorithm>
#include <array>

namespace melvanto {

namespace {

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    // substr clamps to the text's length, so a text shorter than the prefix compares fewer
    // characters and fails.
    return SameText(text.substr(0, prefix.size()), prefix);
}

bool isControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

} // namespace

bool IsWebAddress(std::string_view text) {
    constexpr std::array<std::string_view, 2> kSchemes = {"http://", "https://"};
    for (std::string_view scheme : kSchemes) {
        if (!startsWithIgnoringCase(text, scheme)) continue;
        const std::string_view rest = text.substr(scheme.size());
        // The first character after "//" must not be "/", "?" or "#". The control-byte test covers
        // the whole text, scheme included.
        return !rest.empty() && rest.find_first_of("/?#") != 0 &&
               std::none_of(text.begin(), text.end(), isControl);
    }
    return false;
}

} // namespace melvanto
