// The search window against the real stand-in music service.

#include "search_window_fixture.h"
#include "support/music_service_process.h"

#include <algorithm>

using namespace melvanto;
using namespace melvanto::search_test;

namespace {

// An empty cell counts as not digits, so a row whose id is missing fails the check.
bool isDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// Runs the search window against one music-service process per suite. The process starts in
// SetUpTestSuite and is deleted in TearDownTestSuite. Each test gets its own Application and its
// own search form.
class SearchWithMusicServiceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Every test in the suite shares this one process, so tests must not rely on the order of
        // its replies.
        s_service = new melvanto::testing::MusicServiceProcess(MUSIC_SERVICE_PATH, {});
    }
    static void TearDownTestSuite() {
        delete s_service;
        s_service = nullptr;
    }

    void SetUp() override {
        // A port of zero or less means the process never listened. This assertion is fatal, so the
        // test body is skipped rather than run against nothing.
        ASSERT_GT(s_service->Port(), 0) << "music-service did not start";
        const PlatformContext context = melvanto::test::WindowContext(s_service->Host());
        // The code page is process-wide state, and TearDown puts it back to empty so the next test
        // does not inherit it.
        SetAnsiCodePage(context.ansiCodePage);
        application.Own(std::make_unique<TsearchForm>(context), searchForm);
    }
    void TearDown() override {
        // CurrentBillType is global state, so it is cleared here or it would leak into the next
        // test.
        CurrentBillType.clear();
        SetAnsiCodePage("");
    }

    // As these tests read a row, column 0 holds the song id, column 1 the name and column 2 the
    // artist.
    std::vector<std::string> row(int index) const { return searchForm->lv1.Row(index); }

    static melvanto::testing::MusicServiceProcess* s_service;
    Application application;
};

melvanto::testing::MusicServiceProcess* SearchWithMusicServiceTest::s_service = nullptr;

TEST_F(SearchWithMusicServiceTest, AKeywordThatExistsListsItsSongs) {
    guitest::ModalBoxRecorder boxes;
    searchForm->edt1.SetText(ansi(u"远方"));
    guitest::Click(searchForm->btn1);
    EXPECT_TRUE(boxes.Boxes().empty());
    ASSERT_GT(searchForm->lv1.RowCount(), 0);
    for (int i = 0; i < searchForm->lv1.RowCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(isDigits(row(i)[0])) << row(i)[0];
        // The name and the artist are joined with a space and converted back to UTF-16, so a hit
        // in either column passes.
        const std::u16string nameAndArtist = AnsiToWide(row(i)[1] + " " + row(i)[2]);
        EXPECT_NE(nameAndArtist.find(u"远方"), std::u16string::npos);
    }
    // A keyword search leaves the update-time label empty; only the chart buttons fill it.
    EXPECT_EQ(searchForm->slb2.Text(), "");
}

TEST_F(SearchWithMusicServiceTest, EachChartListsAHundredSongsWithItsDate) {
    guitest::ModalBoxRecorder boxes;
    std::vector<std::string> firstIds;
    for (gui::Button* button :
         {&searchForm->btn2, &searchForm->btn3, &searchForm->btn4, &searchForm->btn5,
          &searchForm->btn6, &searchForm->btn7, &searchForm->btn8}) {
        SCOPED_TRACE(button->Name());
        guitest::Click(*button);
        ASSERT_EQ(searchForm->lv1.RowCount(), 100);
        for (int i = 0; i < 100; ++i) {
            EXPECT_TRUE(isDigits(row(i)[0])) << i;
            EXPECT_FALSE(row(i)[1].empty()) << i;
            EXPECT_FALSE(row(i)[2].empty()) << i;
        }
        const std::string label = searchForm->slb2.Text();
        // rfind with position 0 can only match at the start, so this is a starts-with check on the
        // label.
        EXPECT_EQ(label.rfind(ansi(u"更新时间:2026-"), 0), 0u) << label;
        // The first three ids of each chart act as its fingerprint for the distinctness check
        // below.
        firstIds.push_back(row(0)[0] + "," + row(1)[0] + "," + row(2)[0]);
    }
    EXPECT_TRUE(boxes.Boxes().empty());
    // Seven different charts, not one chart seven times.
    std::sort(firstIds.begin(), firstIds.end());
    // After sorting, std::unique returns end() only when no two fingerprints are equal.
    EXPECT_EQ(std::unique(firstIds.begin(), firstIds.end()), firstIds.end());
}

TEST_F(SearchWithMusicServiceTest, ADoubleClickOnAChartSongOpensItsDetailWindow) {
    guitest::ModalBoxRecorder boxes;
    guitest::Click(searchForm->btn3);
    ASSERT_EQ(searchForm->lv1.RowCount(), 100);
    searchForm->Show();
    guitest::DoubleClick(searchForm->lv1, 7);
    // The detail window takes the id in the clicked row's first cell, here row 7.
    EXPECT_EQ(CurrentSongId, row(7)[0]);
    ASSERT_NE(dlForm, nullptr);
    EXPECT_TRUE(dlForm->IsVisible());
    EXPECT_TRUE(boxes.Boxes().empty());
}

} // namespace
