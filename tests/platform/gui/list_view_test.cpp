/*
 * Exercises ListView: its columns, stored rows and their order, batched appends, single selection
 * by double-click, tooltips for cut cells, and reporting of a throwing double-click handler. SetUp
 * routes reported failures into `failures`. It also has each double-click record the row selected
 * at that moment in `doubleClicks`, so tests compare both after driving the list through the test
 * helpers. TearDown clears the failure handler, whose lambda refers to this fixture.
 */
#include "platform/codepage/codepage.h"
#include "platform/gui/list_view.h"
#include "platform/gui/testing.h"
#include "platform/gui/window.h"

#include <gtest/gtest.h>

using namespace melvanto;
using namespace melvanto::gui;

namespace {

const Font kSans{u"MS Sans Serif", 11};

using Rows = std::vector<std::vector<std::string>>;

class ListViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetFailureHandler(
            [this](const Exception& failure) { failures.push_back(failure.Message()); });
        // The handler reads SelectedRow when the click arrives, so the recorded value shows what
        // selection the handler saw.
        list.OnDoubleClick([this] { doubleClicks.push_back(list.SelectedRow()); });
    }
    void TearDown() override { SetFailureHandler({}); }

    // Reads back every row through the public accessors, index 0 up to RowCount() - 1.
    Rows rowsOf() const {
        Rows rows;
        for (int i = 0; i < list.RowCount(); ++i)
            rows.push_back(list.Row(i));
        return rows;
    }

    std::vector<std::string> failures;
    std::vector<std::optional<int>> doubleClicks;
    // The window is declared before the list, which takes a reference to it, so it is built first
    // and destroyed last.
    Window window{"list", {567, 514}, kSans};
    // Columns ID, Name and Artist are 100, 200 and 200 wide, so they end at x = 500 inside the
    // 545-wide list; only Name is centred.
    ListView list{window,
                  "lv1",
                  {3, 40, 545, 353},
                  Font{u"微软雅黑", 12},
                  {{"ID", 100, Alignment::Left},
                   {"Name", 200, Alignment::Centre},
                   {"Artist", 200, Alignment::Left}}};
};

// Both the column definitions and each cell of an added row keep the alignment given.
TEST_F(ListViewTest, ColumnsKeepCaptionWidthAndAlignmentForHeaderAndCells) {
    EXPECT_EQ(list.Columns(), (std::vector<ListColumn>{{"ID", 100, Alignment::Left},
                                                       {"Name", 200, Alignment::Centre},
                                                       {"Artist", 200, Alignment::Left}}));
    list.AddRow({"1", "a", "b"});
    const Alignment expected[] = {Alignment::Left, Alignment::Centre, Alignment::Left};
    for (int column = 0; column < 3; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(test::CellAlignment(list, 0, column), expected[column]);
    }
}

TEST_F(ListViewTest, TheHeaderIsDrawnToTheListsEdge) {
    window.Show();
    const PictureBitmap shot = test::Grab(list);
    // Past the last column (which ends at 500) the header looks like an empty section:
    // each of its lines as inside the first section, clear of its caption.
    for (int y = 1; y < 12; ++y) {
        SCOPED_TRACE(y);
        EXPECT_EQ(shot.At(530, y), shot.At(80, y));
    }
}

TEST_F(ListViewTest, ACutCellShowsItsWholeTextAsATooltip) {
    const std::string longName = "Northern Highway Northern Highway Northern Highway (Live)";
    list.AddRow({"200097", longName, "The Late Lanterns"});
    list.AddRow({"2000970000001234567890", "Midnight Rain", longName});
    window.Show();
    struct Case {
        int row, column;
        std::string tip;
    };
    // The first row's long name overflows the 200-pixel Name column, and the second row's 22-digit
    // ID overflows the 100-pixel ID column. Only those cut cells give a tooltip; cells that fit
    // give an empty string.
    const Case cases[] = {{0, 0, ""}, {0, 1, longName},
                          {0, 2, ""}, {1, 0, "2000970000001234567890"},
                          {1, 1, ""}, {1, 2, longName}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
        EXPECT_EQ(test::CellToolTip(list, c.row, c.column), c.tip);
    }
}

TEST_F(ListViewTest, RowsStayInTheOrderAppended) {
    const Rows rows = {{"877578", "Song Z", "Artist"}, {"1", "Song A", ""}, {"5", "", "b"}};
    for (const auto& row : rows)
        list.AddRow(row);
    EXPECT_EQ(rowsOf(), rows);
    // A row with fewer or more cells than the three columns throws invalid_argument, and an index
    // outside 0..RowCount()-1 throws out_of_range. The second comparison shows that none of these
    // changes the stored rows.
    EXPECT_THROW(list.AddRow({"only", "two"}), std::invalid_argument);
    EXPECT_THROW(list.AddRow({"1", "2", "3", "4"}), std::invalid_argument);
    EXPECT_THROW(list.Row(3), std::out_of_range);
    EXPECT_THROW(list.Row(-1), std::out_of_range);
    EXPECT_EQ(rowsOf(), rows);
}

TEST_F(ListViewTest, AHundredRowsInOrderAndClearLeavesNone) {
    Rows rows;
    for (int i = 0; i < 100; ++i)
        rows.push_back({std::to_string(1000 + i), "song " + std::to_string(i), "artist"});
    for (const auto& row : rows)
        list.AddRow(row);
    EXPECT_EQ(rowsOf(), rows);
    window.Show();
    // Double-clicking the last row selects it; Clear then removes every row and drops the
    // selection to none.
    test::DoubleClick(list, 99);
    EXPECT_EQ(list.SelectedRow(), 99);
    list.Clear();
    EXPECT_EQ(list.RowCount(), 0);
    EXPECT_EQ(list.SelectedRow(), std::nullopt);
}

// Rows added to a RowBatch are held back until the batch is destroyed, then appended after the
// existing rows in the order added. A row of the wrong width is rejected at Add without spoiling
// the rest.
TEST_F(ListViewTest, ABatchAppendsItsRowsInOrderWhenItEnds) {
    list.AddRow({"0", "first", "before"});
    {
        ListView::RowBatch batch(list);
        batch.Add({"1", "Song A", "x"});
        batch.Add({"2", "", "y"});
        EXPECT_THROW(batch.Add({"only", "two"}), std::invalid_argument);
        // Inside the batch's scope only the row added directly is visible.
        EXPECT_EQ(list.RowCount(), 1);
    }
    EXPECT_EQ(rowsOf(), (Rows{{"0", "first", "before"}, {"1", "Song A", "x"}, {"2", "", "y"}}));
    // A row that arrived through a batch takes the column alignment like any other.
    EXPECT_EQ(test::CellAlignment(list, 2, 1), Alignment::Centre);
    // A failure that ends the batch early keeps the rows made before it.
    EXPECT_THROW(
        {
            ListView::RowBatch batch(list);
            batch.Add({"3", "kept", "z"});
            throw std::runtime_error("stopped");
        },
        std::runtime_error);
    // Four rows: the first, the two from the earlier batch, and the one kept when the exception
    // unwound the second batch.
    EXPECT_EQ(list.RowCount(), 4);
    EXPECT_EQ(list.Row(3), (std::vector<std::string>{"3", "kept", "z"}));
}

TEST_F(ListViewTest, AtMostOneRowIsSelectedAndDoubleClicksSeeTheSelection) {
    for (int i = 0; i < 4; ++i)
        list.AddRow({std::to_string(i), "n", "a"});
    window.Show();
    EXPECT_EQ(list.SelectedRow(), std::nullopt);

    // The sequence selects a row, moves the selection, double-clicks where no row is so the
    // selection clears, and repeats one row twice. Each click must leave exactly that row
    // selected, and the handler must have seen the same value.
    const std::optional<int> clicks[] = {2, 0, std::nullopt, 3, 3};
    for (const std::optional<int>& row : clicks) {
        SCOPED_TRACE(row.value_or(-1));
        test::DoubleClick(list, row);
        EXPECT_EQ(list.SelectedRow(), row);
    }
    EXPECT_EQ(doubleClicks, std::vector<std::optional<int>>(std::begin(clicks), std::end(clicks)));
}

TEST_F(ListViewTest, ANewRowIsNotSelectedAndCellsAreNotEditable) {
    window.Show();
    list.AddRow({"1", "a", "b"});
    test::DoubleClick(list, 0);
    list.AddRow({"2", "c", "d"});
    // Adding a row after one is selected leaves the selection on row 0, not on the new row.
    EXPECT_EQ(list.SelectedRow(), 0);
    // A double-click opens no editor: keys typed afterwards change no cell.
    test::PressKey(list, test::Key::Enter);
    EXPECT_EQ(list.Row(0), (std::vector<std::string>{"1", "a", "b"}));
}

TEST_F(ListViewTest, AFailingDoubleClickHandlerIsReported) {
    // An Exception thrown by the handler is caught and its message passed to the failure handler.
    // A double-click away from any row still fires the handler.
    list.OnDoubleClick([] { throw Exception("no song"); });
    window.Show();
    test::DoubleClick(list, std::nullopt);
    EXPECT_EQ(failures, std::vector<std::string>{"no song"});
}

TEST_F(ListViewTest, DoubleClickNeedsTheWindowShown) {
    list.AddRow({"1", "a", "b"});
    // Before Show the helper throws logic_error and no handler runs, so nothing is recorded.
    EXPECT_THROW(test::DoubleClick(list, 0), std::logic_error);
    EXPECT_TRUE(doubleClicks.empty());
}

} // namespace
