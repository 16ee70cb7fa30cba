// The seven chart buttons: the chart each asks for, its update date and its songs.

#include "search_window_fixture.h"

using namespace melvanto;
using namespace melvanto::search_test;

namespace {

using ChartListTest = SearchWindowTest;

TEST_F(ChartListTest, EachButtonAsksForItsChartAndShowsItsDateAndSongs) {
    struct Case {
        const char* button;
        const char* type;
    };
    // Each chart button and the type value it must send in its request.
    const Case cases[] = {{"btn2", "1"},  {"btn3", "2"},  {"btn4", "21"}, {"btn5", "22"},
                          {"btn6", "23"}, {"btn7", "24"}, {"btn8", "25"}};
    form().edt1.SetText("ignored");
    // Gives press n (from 1) n songs and the date 2026-01-(10+n), e.g. btn4 gets 3 songs dated
    // 2026-01-13, so one chart's results can't pass for another's.
    int count = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const std::string date = "2026-01-" + std::to_string(10 + count);
        server.Queue(kChartPath, {200, ChartJson(date, NumberedSongs(count))});
        // Cleared so only this press's request is compared.
        server.ClearTargets();
        // A recorder per press, so boxes from earlier presses don't count.
        guitest::ModalBoxRecorder boxes;
        guitest::Click(form().Find<gui::Button>(c.button));
        EXPECT_TRUE(boxes.Boxes().empty());
        // The press records its chart type in the global CurrentBillType.
        EXPECT_EQ(CurrentBillType, c.type);
        // The keyword box plays no part in the request.
        EXPECT_EQ(server.Targets(), (std::vector<std::string>{ChartTarget(c.type)}));
        EXPECT_EQ(form().slb2.Text(), ansi(u"更新时间:") + date);
        EXPECT_EQ(rows(), NumberedRows(count));
        ++count;
    }
}

TEST_F(ChartListTest, AHundredSongsGiveAHundredRowsInOrderAndPressingAgainDoesNotDoubleThem) {
    // Reply serves the same chart to both presses, so a second press that added to the list would
    // show 200 rows.
    server.Reply(kChartPath, {200, ChartJson("2026-02-02", NumberedSongs(100))});
    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press);
        guitest::Click(form().btn3);
        EXPECT_EQ(rows(), NumberedRows(100));
        // Refilling the list leaves no row selected.
        EXPECT_EQ(form().lv1.SelectedRow(), std::nullopt);
    }
}

TEST_F(ChartListTest, SearchThenChartThenSearchEmptiesSetsAndEmptiesTheDate) {
    server.Reply(kSuggestionPath, {200, SuggestionJson(NumberedSongs(2))});
    server.Reply(kChartPath, {200, ChartJson("2026-04-05", NumberedSongs(4))});

    search("a");
    // A keyword search leaves the date label empty.
    EXPECT_EQ(form().slb2.Text(), "");
    EXPECT_EQ(rows(), NumberedRows(2));

    guitest::Click(form().btn2);
    EXPECT_EQ(form().slb2.Text(), ansi(u"更新时间:2026-04-05"));
    // The label sizes itself to its text, starting from zero width.
    EXPECT_GT(form().slb2.Geometry().width, 0);
    EXPECT_EQ(rows(), NumberedRows(4));

    search("a");
    EXPECT_EQ(form().slb2.Text(), "");
    EXPECT_EQ(rows(), NumberedRows(2));
}

// The "not found" text of a chart quotes the keyword box, not the chart, and the date is
// on show by the time the box appears.
TEST_F(ChartListTest, AnEmptyChartShowsItsDateThenNotFoundWithTheKeywordBox) {
    struct Case {
        std::string keywordBox;
        std::string date;
        std::string message;
        std::string label;
    };
    // The third case has an empty date, so only the prefix remains.
    const Case cases[] = {
        {"", "2026-05-06", ansi(u"未找到歌曲【】"), ansi(u"更新时间:2026-05-06")},
        {ansi(u"远方 "), "2026-05-07", ansi(u"未找到歌曲【远方 】"), ansi(u"更新时间:2026-05-07")},
        {"x", "", ansi(u"未找到歌曲【x】"), ansi(u"更新时间:")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Each case starts from a filled three-row chart, so the emptying is visible.
        showChart("2000-01-01", 3);
        server.Queue(kChartPath, {200, ChartJson(c.date, {})});
        form().edt1.SetText(c.keywordBox);
        std::string labelWhileShown;
        // Runs while the box is up, capturing the label at that moment.
        guitest::ModalBoxRecorder boxes(
            [&](const guitest::ModalBox&) { labelWhileShown = form().slb2.Text(); });
        guitest::Click(form().btn4);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        ExpectPlainBox(boxes.Boxes()[0], c.message);
        EXPECT_EQ(labelWhileShown, c.label);
        EXPECT_EQ(form().slb2.Text(), c.label);
        EXPECT_EQ(form().lv1.RowCount(), 0);
    }
}

TEST_F(ChartListTest, ADateOutsideTheCodePageShowsQuestionMarks) {
    server.Queue(kChartPath, {200, ChartJson("2026년 6월", NumberedSongs(1))});
    guitest::Click(form().btn5);
    // Characters outside GBK turn into question marks.
    EXPECT_EQ(form().slb2.Text(), ansi(u"更新时间:2026? 6?"));
}

// A second search window (the program never makes one) shows that the chart buttons
// work on the window `searchForm` refers to.
TEST_F(ChartListTest, TheChartButtonsFillTheWindowSearchFormRefersTo) {
    // Its context names another host, yet the chart reply fills searchForm's list while this
    // window stays empty.
    TsearchForm other(melvanto::test::WindowContext("127.0.0.1:1"));
    server.Queue(kChartPath, {200, ChartJson("2026-07-08", NumberedSongs(2))});
    guitest::Click(other.btn6);
    EXPECT_EQ(CurrentBillType, "23");
    EXPECT_EQ(rows(), NumberedRows(2));
    EXPECT_EQ(other.lv1.RowCount(), 0);
    EXPECT_EQ(other.slb2.Text(), "");
}

} // namespace
