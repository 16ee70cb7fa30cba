// The double-click in the song list: the chosen song goes to a new detail window.

#include "search_window_fixture.h"

using namespace melvanto;
using namespace melvanto::search_test;

namespace {

// Every test here starts from a five-song chart in a shown search window. The server's request log
// is emptied so that only the test's own requests appear in it.
class SongHandOverTest : public SearchWindowTest {
protected:
    void SetUp() override {
        SearchWindowTest::SetUp();
        // The later tests expect row n of this chart to carry id 1000+n.
        showChart("2026-09-10", 5);
        form().Show();
        // Clears the chart request that showChart made.
        server.ClearTargets();
    }
};

// This is the exact request target the detail window sends for a song id: a rate of 320, JSON
// output and the flac type.
std::string songLinkTarget(const std::string& id) {
    return "/data/music/fmlink?songIds=" + id + "&rate=320&format=json&type=flac";
}

// The first half runs with no detail window open. The second half checks the same empty
// double-click while a window is open.
TEST_F(SongHandOverTest, WithNoRowSelectedItAsksForASongAndLeavesTheDetailWindowsAlone) {
    // This sentinel value shows that a double-click on no row leaves CurrentSongId untouched.
    CurrentSongId = "earlier";
    {
        guitest::ModalBoxRecorder boxes;
        // std::nullopt means the double-click hits no row.
        guitest::DoubleClick(form().lv1, std::nullopt);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        ExpectPlainBox(boxes.Boxes()[0], ansi(u"请选择要下载的歌曲!"));
    }
    EXPECT_EQ(dlForm, nullptr);
    // A count of one means only the search window exists, so no detail window was created and then
    // dropped.
    EXPECT_EQ(application.WindowCount(), 1u);
    EXPECT_EQ(CurrentSongId, "earlier");
    EXPECT_TRUE(server.Targets().empty());

    // With a detail window open, it stays open and stays the current one.
    guitest::ModalBoxRecorder boxes;
    // Row 1 opens a window for id 1001, which is the value the last check expects to survive.
    guitest::DoubleClick(form().lv1, 1);
    TdlForm* open = dlForm;
    ASSERT_NE(open, nullptr);
    // Opening the window may itself raise a box, because the song-link path is unscripted here.
    // Counting first isolates the one box the empty double-click adds.
    const size_t boxesBefore = boxes.Boxes().size();
    guitest::DoubleClick(form().lv1, std::nullopt);
    ASSERT_EQ(boxes.Boxes().size(), boxesBefore + 1);
    ExpectPlainBox(boxes.Boxes().back(), ansi(u"请选择要下载的歌曲!"));
    EXPECT_EQ(dlForm, open);
    EXPECT_TRUE(open->IsVisible());
    EXPECT_EQ(application.WindowCount(), 2u);
    EXPECT_EQ(CurrentSongId, "1001");
}

// Rows 3, 0 and 3 show that picking the same song again still builds a fresh window.
TEST_F(SongHandOverTest, EachDoubleClickHandsItsRowToANewDetailWindowAndHidesTheOldOne) {
    // Every song-link request gets error code 22005, the code endpoints.cpp sends when no song is
    // found.
    server.Reply(kSongLinkPath, {200, R"({"errorCode":22005})"});
    guitest::ModalBoxRecorder boxes;
    std::vector<TdlForm*> windows;
    for (int row : {3, 0, 3}) {
        SCOPED_TRACE(row);
        // The log is cleared on each pass, so each window must have sent exactly one request of
        // its own.
        server.ClearTargets();
        guitest::DoubleClick(form().lv1, row);
        // For example, row 3 maps to "1003".
        const std::string id = std::to_string(1000 + row);
        EXPECT_EQ(CurrentSongId, id);
        ASSERT_NE(dlForm, nullptr);
        EXPECT_TRUE(dlForm->IsVisible());
        // Each earlier window stays alive but hidden and differs from the current one.
        for (TdlForm* earlier : windows) {
            EXPECT_NE(earlier, dlForm);
            EXPECT_FALSE(earlier->IsVisible());
        }
        windows.push_back(dlForm);
        EXPECT_EQ(server.Targets(), (std::vector<std::string>{songLinkTarget(id)}));
    }
    // The count is four: the search window plus three detail windows. Hidden windows are not
    // closed.
    EXPECT_EQ(application.WindowCount(), 4u);
    // Whatever the not-found reply raises, none of the boxes may be the text for a double-click on
    // no row.
    for (const guitest::ModalBox& box : boxes.Boxes())
        EXPECT_NE(box.text, ansi(u"请选择要下载的歌曲!"));
}

// The song-link path is not scripted: the detail window's request gets a 404 page.
TEST_F(SongHandOverTest, ASongLinkRequestThatFailsIsReportedAndTheWindowStillOpens) {
    bool detailShownDuringBox = true;
    // This callback runs as each box appears. It records whether the detail window was already
    // visible at that moment.
    guitest::ModalBoxRecorder boxes([&](const guitest::ModalBox&) {
        detailShownDuringBox = dlForm != nullptr && dlForm->IsVisible();
    });
    guitest::DoubleClick(form().lv1, 2);
    EXPECT_EQ(server.Targets(), (std::vector<std::string>{songLinkTarget("1002")}));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].kind, guitest::BoxKind::Failure);
    // Position 0 makes rfind a starts-with check on the failure text.
    EXPECT_EQ(boxes.Boxes()[0].text.rfind("Reply cannot be read: ", 0), 0u)
        << boxes.Boxes()[0].text;
    EXPECT_FALSE(detailShownDuringBox); // reported before the window is shown
    ASSERT_NE(dlForm, nullptr);
    EXPECT_TRUE(dlForm->IsVisible());
    EXPECT_EQ(CurrentSongId, "1002");
}

TEST_F(SongHandOverTest, ARefilledListHasNoSelection) {
    guitest::ModalBoxRecorder boxes;
    guitest::DoubleClick(form().lv1, 4);
    // The double-click also selects the row, so the refill below has a selection to clear.
    ASSERT_EQ(form().lv1.SelectedRow(), 4);
    // Both endpoints answer with six numbered songs, so either button refills the list to six
    // rows.
    server.Reply(kSuggestionPath, {200, SuggestionJson(NumberedSongs(6))});
    server.Reply(kChartPath, {200, ChartJson("2026-09-11", NumberedSongs(6))});
    for (gui::Button* button : {&form().btn1, &form().btn7}) {
        SCOPED_TRACE(button->Name());
        // Gives the search button a word to send. Setting it before the chart button as well does
        // no harm.
        form().edt1.SetText("a");
        guitest::Click(*button);
        EXPECT_EQ(form().lv1.RowCount(), 6);
        EXPECT_EQ(form().lv1.SelectedRow(), std::nullopt);
        // Focusing the list must not pick a row either.
        guitest::Focus(form().lv1);
        EXPECT_EQ(form().lv1.SelectedRow(), std::nullopt);
        guitest::DoubleClick(form().lv1, 5); // select again for the next button
    }
}

// The detail window is made with the search window's platform context, not one of its own:
// its song-link request keeps the same request limits, and its "下载" button starts the
// same browser.
TEST(SongHandOverContextTest, TheDetailWindowWorksWithTheSearchWindowsContext) {
    // This test uses no fixture and builds its own server and context, so it can change the
    // context's limits and browser.
    melvanto::test::LoopbackHttpServer server;
    PlatformContext context = melvanto::test::WindowContext(server.Host());
    // The second song-link reply below is one byte over this limit.
    context.requestLimits.maxBodyBytes = 4096;
    std::vector<std::string> opened;
    // Opened addresses are recorded instead of starting a browser.
    context.launchBrowser = [&opened](const std::string& address) { opened.push_back(address); };
    SetAnsiCodePage(context.ansiCodePage);
    // The song text ends inside an open "padding" string. songLinkReply fills that string with x's
    // and then closes the JSON.
    const std::string song =
        R"({"songName":"s","size":"1048576","time":"60","artistName":"a","format":"flac",)"
        R"("rate":"320","songLink":"http://file.example/1001.flac","lrcLink":"/1001.lrc",)"
        R"("songPicBig":"","padding":")";
    // The length of songLinkReply(p) is the length of songLinkReply(0) plus p.
    const auto songLinkReply = [&song](std::size_t padding) {
        return R"({"errorCode":22000,"data":{"songList":[)" + song + std::string(padding, 'x') +
               R"("}]}})";
    };
    server.Reply(kChartPath, {200, ChartJson("2026-09-12", NumberedSongs(2))});
    // The two queued replies serve the two double-clicks in turn: first the short reply, then the
    // padded one.
    server.Queue(kSongLinkPath, {200, songLinkReply(0)});
    // Over the limit by one byte: only the context's limit refuses it.
    server.Queue(kSongLinkPath, {200, songLinkReply(4097 - songLinkReply(0).size())});
    {
        // The block ends the application before the global state below is reset.
        Application application;
        application.Own(std::make_unique<TsearchForm>(context), searchForm);
        guitest::Click(searchForm->btn2);
        ASSERT_EQ(searchForm->lv1.RowCount(), 2);
        searchForm->Show();
        guitest::ModalBoxRecorder boxes;

        guitest::DoubleClick(searchForm->lv1, 1);
        ASSERT_NE(dlForm, nullptr);
        EXPECT_TRUE(boxes.Boxes().empty());
        // The detail window's btn1 hands the reply's songLink to the context's launchBrowser.
        guitest::Click(dlForm->btn1);
        EXPECT_EQ(opened, std::vector<std::string>{"http://file.example/1001.flac"});

        guitest::DoubleClick(searchForm->lv1, 0);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].kind, guitest::BoxKind::Failure);
        // The failure text names 4096, which shows the search window's limit was the one applied.
        EXPECT_NE(boxes.Boxes()[0].text.find("4096"), std::string::npos) << boxes.Boxes()[0].text;
    }
    // With no fixture TearDown, the globals are reset by hand.
    CurrentBillType.clear();
    SetAnsiCodePage("");
}

// Without an application object no detail window can be built: the hand-over fails
// outside the creation handler, and the user is asked to choose a song.
TEST(SongHandOverWithoutApplicationTest, AWindowThatCannotBeBuiltAsksForASong) {
    melvanto::test::LoopbackHttpServer server;
    const PlatformContext context = melvanto::test::WindowContext(server.Host());
    SetAnsiCodePage(context.ansiCodePage);
    server.Reply(kChartPath, {200, ChartJson("2026-09-12", NumberedSongs(2))});
    TsearchForm form(context);
    // searchForm is set by hand to this stack form and reset to null at the end.
    searchForm = &form;
    guitest::Click(form.btn2);
    ASSERT_EQ(form.lv1.RowCount(), 2);
    form.Show();
    {
        guitest::ModalBoxRecorder boxes;
        // The double-click still records id 1001, but no detail window can be built. The only box
        // is therefore the plain one that asks for a song.
        guitest::DoubleClick(form.lv1, 1);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].kind, guitest::BoxKind::Plain);
        EXPECT_EQ(boxes.Boxes()[0].text, ansi(u"请选择要下载的歌曲!"));
    }
    EXPECT_EQ(dlForm, nullptr);
    EXPECT_EQ(CurrentSongId, "1001");
    searchForm = nullptr;
    CurrentSongId.clear();
    CurrentBillType.clear();
    SetAnsiCodePage("");
}

} // namespace
