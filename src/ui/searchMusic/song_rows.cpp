#include "ui/searchMusic/song_rows.h"

#include "platform/codepage/codepage.h"

#include <array>
#include <string>

namespace melvanto {

namespace {

// The three cells of a row through the code page in one conversion: joined by U+0000,
// which the code pages keep as one zero byte, converted, split again. A text holding a
// U+0000 of its own goes alone, cell by cell. (The code pages are stateless, so the
// joined conversion gives what three conversions would.)
std::vector<std::string> rowCells(const std::array<std::u16string, 3>& texts) {
    std::u16string joined;
    for (const std::u16string& text : texts) {
        if (text.find(u'\0') != std::u16string::npos)
            return {WideToAnsi(texts[0]), WideToAnsi(texts[1]), WideToAnsi(texts[2])};
        joined.append(text).push_back(u'\0');
    }
    const std::string ansi = WideToAnsi(joined);
    std::vector<std::string> cells;
    size_t start = 0;
    for (size_t cell = 0; cell < texts.size(); ++cell) {
        const size_t end = ansi.find('\0', start);
        cells.emplace_back(ansi, start, end - start);
        start = end + 1;
    }
    return cells;
}

} // namespace

void AddSongRows(gui::ListView& list, const ReplyArray& songs, const SongColumns& columns) {
    gui::ListView::RowBatch rows(list);
    for (int32_t i = 0; i < songs.Count(); ++i) {
        const ReplyObject song = songs.Item(i);
        // Braced lists are evaluated left to right: the members are read in column order.
        const std::array<std::u16string, 3> texts = {song.Text(columns.id), song.Text(columns.name),
                                                     song.Text(columns.artist)};
        rows.Add(rowCells(texts));
    }
}

} // namespace melvanto
