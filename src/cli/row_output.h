#pragma once
// One output line per row, in the two formats of the command line:
//   tab-separated: the fields in column order; a tab, line break, carriage return or
//     backslash inside a field is written as \t, \n, \r or \\ so each row stays one line;
//   JSON: one compact object per line, written by the JSON value model's own writer, with
//     control characters in strings escaped as \u00XX. Members come in the order the
//     value model keeps them, not in column order.
// Text fields are wide text; the line is in the ANSI code page (the locale's codeset).

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace melvanto {

struct OutputField {
    std::u16string_view name;
    std::variant<std::u16string, int64_t> value;
};

using OutputRow = std::vector<OutputField>;

// The column names, tab-separated, for --header.
std::string TsvHeaderLine(const OutputRow& row);
std::string TsvLine(const OutputRow& row);
std::string JsonLine(const OutputRow& row);

} // namespace melvanto
