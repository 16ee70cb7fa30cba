/*
 * Tests for the song and lyric buttons of the detail window, and for the texts and failure boxes
 * that come out of them. The fixture swaps the context's launchBrowser hook for a recorder, so
 * each text a button hands over lands in `opened` rather than in a browser. Each test queues a
 * scripted song-link reply, opens a window and clicks a button. It then compares `opened` with the
 * edit boxes and with the boxes recorded since the click. The last test puts the platform launcher
 * back and empties PATH, to reach the case where no opener is found.
 */
#include "detail_window_test.h"

#include "platform/browser/browser.h"

#include <cstdlib>
#include <unistd.h>

using namespace melvanto;
using namespace melvanto::detail_test;

namespace {

// Adds the browser recorder and a helper for boxes raised after a given moment to the shared
// detail-window fixture.
class DetailWindowLinks : public DetailWindowTest {
protected:
    // The windows hand their addresses to a recorder instead of the desktop's browser.
    void SetUp() override {
        DetailWindowTest::SetUp();
        // The hook is set after the base SetUp and before any test opens a window, so every window
        // opened by a test uses the recorder.
        context.launchBrowser = [this](const std::string& text) { opened.push_back(text); };
    }

    // The boxes shown since the given count of them.
    std::vector<gt::ModalBox> BoxesSince(std::size_t count) const {
        // Requires count <= the number of boxes shown so far. For example, after one box at
        // opening, BoxesSince(1) holds only the boxes raised by a later click.
        return {boxes.Boxes().begin() + static_cast<std::ptrdiff_t>(count), boxes.Boxes().end()};
    }

    std::vector<std::string> opened;
};

TEST_F(DetailWindowLinks, EachDownloadButtonHandsItsBoxTextUnchanged) {
    // Spaces, quotes, "&", ";" and Chinese mean nothing special: the text is one argument.
    const char* songLink = "http://file.example/a b/\"x\"&y=1;z 晴天.mp3";
    // A relative lyric path: the handed-over text is LyricBase() followed by it, unchanged.
    const char* lrcLink = "/lrc/it's (live) & more.lrc";
    QueueReply(SongLinkReply({With(With(DefaultSong(), "songLink", JsonString(songLink)), "lrcLink",
                                   JsonString(lrcLink))}));
    TdlForm& form = OpenWindow();
    ASSERT_TRUE(boxes.Boxes().empty());

    gt::Click(form.btn1);
    // The song link is expected in ANSI form, exactly as the first edit box holds it.
    EXPECT_EQ(opened, std::vector<std::string>{Ansi(songLink)});
    gt::Click(form.btn2);
    EXPECT_EQ(opened, (std::vector<std::string>{Ansi(songLink), LyricBase() + lrcLink}));
    // What reaches the browser matches, byte for byte, what each edit box shows.
    EXPECT_EQ(opened[0], form.edt1.Text());
    EXPECT_EQ(opened[1], form.edt2.Text());
}

TEST_F(DetailWindowLinks, ADisabledDownloadButtonOpensNothing) {
    // The value `""` is JSON for an empty string, so neither button has a link to hand over.
    QueueReply(SongLinkReply({With(With(DefaultSong(), "songLink", "\"\""), "lrcLink", "\"\"")}));
    TdlForm& form = OpenWindow();
    gt::Click(form.btn1);
    gt::Click(form.btn2);
    EXPECT_TRUE(opened.empty());
}

TEST_F(DetailWindowLinks, AfterAFailedFirstFetchTheEmptyBoxesOpenNothing) {
    // An error-code reply with no songs makes the first fetch fail, raising one box at opening.
    QueueReply(SongLinkReply("22001", {}));
    TdlForm& form = OpenWindow();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    gt::Click(form.btn1);
    // The click still raises a failure box quoting the empty edit text, yet the recorder gets
    // nothing.
    ExpectOneBox(BoxesSince(1), gt::BoxKind::Failure, "Not a web address: \"\"");
    EXPECT_TRUE(opened.empty());
}

TEST_F(DetailWindowLinks, ASongLinkThatIsNoWebAddressIsRefusedInTheFailureBox) {
    // A file address, a local path, an option-like word and a script scheme: each must be refused
    // before launch.
    for (const char* link : {"file:///home/user/.local/share/applications/x.desktop",
                             "/home/user/bin/run.sh", "--help", "javascript:alert(1)"}) {
        SCOPED_TRACE(link);
        QueueReply(SongLinkReply({With(DefaultSong(), "songLink", JsonString(link))}));
        TdlForm& form = OpenWindow();
        // Boxes pile up across the loop, so counting them first keeps only this click's box.
        const std::size_t shown = boxes.Boxes().size();
        gt::Click(form.btn1);
        ExpectOneBox(BoxesSince(shown), gt::BoxKind::Failure,
                     std::string("Not a web address: \"") + link + "\"");
    }
    EXPECT_TRUE(opened.empty());
}

TEST_F(DetailWindowLinks, NoBrowserToStartIsToldInTheFailureBox) {
    // The platform launcher replaces the recorder, so a real opener is searched for on PATH.
    context.launchBrowser = LaunchBrowser;
    TdlForm& form = OpenWindowWithDefaultSong();
    // A PATH where no opener can be found.
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    char emptyDir[] = "/tmp/melvanto-no-opener-XXXXXX";
    // mkdtemp fills in the XXXXXX and creates the directory; as the only PATH entry, it holds no
    // opener.
    ASSERT_NE(mkdtemp(emptyDir), nullptr);
    ::setenv("PATH", emptyDir, 1);
    // PATH is restored before any check, so later tests run with the original search path.
    gt::Click(form.btn2);
    ::setenv("PATH", savedPath.c_str(), 1);
    ::rmdir(emptyDir);
    ExpectOneBox(boxes.Boxes(), gt::BoxKind::Failure,
                 "No web browser could be started: xdg-open was not found.");
}

} // namespace
