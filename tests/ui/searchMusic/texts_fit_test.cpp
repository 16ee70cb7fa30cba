// The texts the search window shows are shown whole at the window's sizes; a list cell
// that is cut all the same shows its whole text as a tooltip.

#include "search_window_fixture.h"

using namespace melvanto;
using namespace melvanto::search_test;

namespace {

using SearchTextsFitTest = SearchWindowTest;

// Each label's text and each button's caption is measured against its widget's width minus the
// widget's frame.
TEST_F(SearchTextsFitTest, LabelsAndButtonsShowTheirTextsWhole) {
    // A button's frame takes 2 pixels on either side.
    constexpr int kButtonFrame = 2 * 2;
    struct Case {
        const char* name;
        // This is the number of pixels taken from the width before the text. It is 0 for labels.
        int frame;
    };
    const Case cases[] = {{"lbl2", 0},
                          {"slb1", 0},
                          {"btn1", kButtonFrame},
                          {"btn2", kButtonFrame},
                          {"btn3", kButtonFrame},
                          {"btn4", kButtonFrame},
                          {"btn5", kButtonFrame},
                          {"btn6", kButtonFrame},
                          {"btn7", kButtonFrame},
                          {"btn8", kButtonFrame}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const gui::Widget& widget = searchForm->Find<gui::Widget>(c.name);
        // A nonzero frame selects the Button lookup, so every case with a frame must name a
        // button.
        const std::string text = c.frame ? searchForm->Find<gui::Button>(c.name).Caption()
                                         : searchForm->Find<gui::Label>(c.name).Text();
        // For example, a button 80 pixels wide leaves 76 pixels for its caption.
        EXPECT_LE(guitest::TextWidth(widget, text), widget.Geometry().width - c.frame);
    }
}

// Three rows mix ASCII and CJK text with ampersands and parentheses. Only longName, in row 2,
// column 1, is too wide, so only that cell has a tooltip and every other cell must have none.
TEST_F(SearchTextsFitTest, RealSongsFitTheColumnsAndACutCellShowsItsTextAsATooltip) {
    const std::string longName =
        ansi(u"Northern Highway (Live at the Royal Albert Hall, 2026 Remaster)");
    searchForm->lv1.AddRow({"200097", "Don't Stop (Live)", ansi(u"南山南组合 & 何嘉欣")});
    searchForm->lv1.AddRow({"214470", ansi(u"夜空的歌 (Live)"), "The Late Lanterns"});
    searchForm->lv1.AddRow({"215012", longName, "Echo Park Five"});
    searchForm->Show();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
            // The expected tooltip is the full long name for the one cut cell and empty everywhere
            // else.
            const std::string tip = row == 2 && column == 1 ? longName : "";
            EXPECT_EQ(guitest::CellToolTip(searchForm->lv1, row, column), tip);
        }
}

} // namespace
