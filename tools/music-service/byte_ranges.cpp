/*
 * Turns a Range line into the part of a file to serve. ReadByteRange trims the line and requires
 * the "bytes=" unit. It refuses lists, then reads either the suffix form "-COUNT" or the
 * "FIRST-LAST" form, using number and trimmed. Any line it refuses comes back as the default
 * ByteRange, Kind::Whole, and the caller then serves the whole file.
 */
#include "byte_ranges.h"

#include <limits>
#include <optional>

namespace melvanto::music_service {

namespace {

// This cap is one tenth of the largest value, so value * 10 + 9 can never overflow while value is
// below it.
constexpr uint64_t kHuge = std::numeric_limits<uint64_t>::max() / 10;

// Digits only; a number past any file size is held as kHuge.
std::optional<uint64_t> number(std::string_view text) {
    if (text.empty()) return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        // Once the cap is reached, further digits keep the value there. A 30-digit number reads as
        // kHuge instead of wrapping.
        value = value >= kHuge ? kHuge : value * 10 + static_cast<uint64_t>(c - '0');
    }
    return value;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace

ByteRange ReadByteRange(std::string_view line, uint64_t size) {
    constexpr std::string_view kUnit = "bytes=";
    line = trimmed(line);
    if (line.substr(0, kUnit.size()) != kUnit) return {};
    const std::string_view spec = trimmed(line.substr(kUnit.size()));
    const size_t dash = spec.find('-');
    if (dash == std::string_view::npos || spec.find(',') != std::string_view::npos) return {};
    const std::string_view firstText = trimmed(spec.substr(0, dash));
    const std::string_view lastText = trimmed(spec.substr(dash + 1));

    if (firstText.empty()) {
        const auto count = number(lastText);
        if (!count) return {};
        // A suffix of zero bytes, or any suffix of an empty file, has nothing to serve.
        if (*count == 0 || size == 0) return {ByteRange::Kind::Unsatisfiable};
        // With a size of 1000, "-300" gives [700, 1000), and "-5000" is clipped to [0, 1000).
        return {ByteRange::Kind::Part, size - std::min(*count, size), size};
    }
    const auto first = number(firstText);
    // An open end such as "500-" reads as kHuge and is clipped to the file below.
    const auto last = lastText.empty() ? std::optional<uint64_t>(kHuge) : number(lastText);
    // A range that runs backwards, or any part that is not digits, does not read, so the whole
    // file is served.
    if (!first || !last || *last < *first) return {};
    if (*first >= size) return {ByteRange::Kind::Unsatisfiable};
    // With a size of 1000, "900-2000" gives [900, 1000), and "0-0" gives the single byte [0, 1).
    return {ByteRange::Kind::Part, *first, std::min(*last, size - 1) + 1};
}

} // namespace melvanto::music_service
