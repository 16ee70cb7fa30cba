/*
 * Maps a chart's number or its button caption to the number the chart request takes, and lists the
 * seven for the help. Captions are kept as UTF-16 and compared with the argument after it is
 * converted from the ANSI code page, while numbers are compared with the raw bytes.
 */
#include "cli/chart_names.h"

#include "platform/codepage/codepage.h"

#include <array>

namespace melvanto {

namespace {

struct ChartName {
    std::string_view number;
    std::u16string_view caption;
};

constexpr std::array<ChartName, 7> kCharts = {{
    {"1", u"新歌榜"},
    {"2", u"热歌榜"},
    {"21", u"欧美金曲榜"},
    {"22", u"经典老歌榜"},
    {"23", u"情歌对唱榜"},
    {"24", u"影视金曲榜"},
    {"25", u"网络红歌榜"},
}};

} // namespace

std::optional<std::string> ChartNumber(std::string_view ansiNameOrNumber) {
    const std::u16string wide = AnsiToWide(ansiNameOrNumber);
    for (const ChartName& chart : kCharts)
        if (ansiNameOrNumber == chart.number || wide == chart.caption)
            return std::string(chart.number);
    return std::nullopt;
}

std::string ChartListText() {
    std::string text;
    for (const ChartName& chart : kCharts)
        text += "  " + std::string(chart.number) + (chart.number.size() == 1 ? "   " : "  ") +
                WideToAnsi(chart.caption) + "\n";
    return text;
}

} // namespace melvanto
