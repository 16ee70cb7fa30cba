#pragma once
// The seven charts, by the number the chart request sends or by their button's caption.

#include <optional>
#include <string>
#include <string_view>

namespace melvanto {

// "1", "2", "21" to "25", or the caption ("新歌榜", ... in the ANSI code page) to the
// chart number; nullopt for anything else.
std::optional<std::string> ChartNumber(std::string_view ansiNameOrNumber);

// The captions and numbers, one "NUMBER NAME" a line, for the help.
std::string ChartListText();

} // namespace melvanto
