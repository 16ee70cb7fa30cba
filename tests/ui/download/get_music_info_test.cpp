/*
 * Checks what the detail window shows from the song-link reply. Each test queues a reply built
 * from DefaultSong with members replaced or removed. It then opens a window through the hand-over,
 * or clicks a quality button on an open one, and compares texts and button states through StateOf.
 * A failing reply shows one modal box: plain for the service's own refusals, and a failure box for
 * unreadable replies or bad numbers. Several tests check which widgets were written before a fetch
 * stopped, and the last one checks that a failed first fetch is reported before the window
 * appears.
 */
#include "detail_window_test.h"

#include "support/loopback_ports.h"

using namespace melvanto;
using namespace melvanto::detail_test;

namespace {

using DetailWindowFetch = DetailWindowTest;

TEST_F(DetailWindowFetch, ShowsTheSongOfTheReply) {
    TdlForm& form = OpenWindowWithDefaultSong();
    // In DefaultSongState the time 245 shows as 00:04:05 (4 * 60 + 5) and the size 4194304 as
    // 4.00MB (4194304 / 1048576).
    EXPECT_EQ(StateOf(form), DefaultSongState());
    EXPECT_TRUE(form.IsVisible());
}

TEST_F(DetailWindowFetch, EmptySizeAndTimeAreShownAsZero) {
    QueueReply(SongLinkReply({With(With(DefaultSong(), "size", "\"\""), "time", "\"\"")}));
    TdlForm& form = OpenWindow();
    EXPECT_TRUE(boxes.Boxes().empty());
    // Empty texts show as a bare 0, without the h:m:s or two-decimal formatting.
    EXPECT_EQ(form.slb2.Text(), Ansi(" 时长:0"));
    EXPECT_EQ(form.slb3.Text(), Ansi("周杰伦  0MB / flac / 320kbps"));
}

TEST_F(DetailWindowFetch, NumbersAndTextsAreShownWithTheirTexts) {
    // The service may send numbers as JSON numbers; their digits are shown the same way.
    Song song = DefaultSong();
    // JSON numbers instead of strings: 31457280 / 1048576 = 30.00MB and 360000 / 3600 = 100 hours,
    // so the hours are not limited to two digits.
    song = With(song, "size", "31457280");
    song = With(song, "time", "360000");
    song = With(song, "rate", "128");
    song = With(song, "format", JsonString("mp3"));
    // Characters the ANSI code page (GBK here) cannot hold show as "?".
    song = With(song, "songName", R"("\ud55c\uad6d \u6674\u5929")");
    QueueReply(SongLinkReply({song}));
    TdlForm& form = OpenWindow();
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(form.slb1.Text(), Ansi("?? 晴天"));
    EXPECT_EQ(form.slb2.Text(), Ansi(" 时长:100:00:00"));
    EXPECT_EQ(form.slb3.Text(), Ansi("周杰伦  30.00MB / mp3 / 128kbps"));
}

TEST_F(DetailWindowFetch, OnlyTheErrorCodeText22000IsSuccess) {
    struct Case {
        const char* errorCode; // JSON text
        bool success;
    };
    // The value is judged by its text: 22000 as a number or as a string succeeds, while spaces, a
    // leading zero, an empty string or null fail.
    const Case cases[] = {
        {"22000", true},       {R"("22000")", true},   {"22001", false},
        {R"("22001")", false}, {R"("22000 ")", false}, {R"(" 22000")", false},
        {R"("")", false},      {"null", false},        {R"("022000")", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.errorCode);
        // A recorder per case, so each case counts only its own boxes.
        gt::ModalBoxRecorder caseBoxes;
        QueueReply(SongLinkReply(c.errorCode, {DefaultSong()}));
        TdlForm& form = OpenWindow();
        if (c.success) {
            EXPECT_TRUE(caseBoxes.Boxes().empty());
            EXPECT_EQ(StateOf(form), DefaultSongState());
        } else {
            ExpectOneBox(caseBoxes.Boxes(), gt::BoxKind::Plain, Ansi("下载失败!"));
            // A failed first fetch leaves every widget as laid out.
            EXPECT_EQ(StateOf(form), InitialState());
        }
    }
}

TEST_F(DetailWindowFetch, AFetchThatStopsEarlyLeavesEveryWidgetAsItWas) {
    struct Case {
        const char* name;
        int status;
        std::string reply;
        gt::BoxKind kind;
        std::string text;
    };
    // The first two are answers of the service, shown in plain boxes with fixed texts. The rest
    // cannot be parsed, and their failure names the first part found missing or of the wrong kind.
    // The 404 is judged by its body, not its status.
    const Case cases[] = {
        {"error code", 200, SongLinkReply(R"("22001")", {DefaultSong()}), gt::BoxKind::Plain,
         Ansi("下载失败!")},
        {"empty song list", 200, SongLinkReply({}), gt::BoxKind::Plain, Ansi("未找下载链接!")},
        {"web page", 404, "<html><body><h1>Not Found</h1></body></html>", gt::BoxKind::Failure,
         "Reply cannot be read: the reply is not a JSON object."},
        {"no error code", 200, R"({"data":{"songList":[]}})", gt::BoxKind::Failure,
         "Reply cannot be read: errorCode is missing."},
        {"no data", 200, R"({"errorCode":22000})", gt::BoxKind::Failure,
         "Reply cannot be read: data is missing."},
        {"song list not an array", 200, R"({"errorCode":22000,"data":{"songList":{}}})",
         gt::BoxKind::Failure, "Reply cannot be read: data.songList is not an array."},
    };
    // An earlier fetch left a lyric message and a disabled button, so that both link
    // buttons' states are seen to stay.
    QueueReply(SongLinkReply({With(DefaultSong(), "lrcLink", "\"\"")}));
    TdlForm& form = OpenWindow();
    const WindowState before = StateOf(form);
    ASSERT_FALSE(before.btn2Enabled);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gt::ModalBoxRecorder caseBoxes;
        QueueReply(c.reply, c.status);
        // Fetches again into the open window; each case must leave it as it was, including the
        // disabled btn2.
        gt::Click(form.btn3);
        ExpectOneBox(caseBoxes.Boxes(), c.kind, c.text);
        EXPECT_EQ(StateOf(form), before);
    }
}

TEST_F(DetailWindowFetch, EveryElementIsShownInTurnSoTheLastStays) {
    // The second element is shown after the first: 131072 bytes is 0.125 MB, shown as 0.13MB, 59
    // seconds gives 00:00:59, and its empty songLink gives the message and a disabled btn1.
    Song second = DefaultSong();
    second = With(second, "songName", JsonString("七里香"));
    second = With(second, "size", JsonString("131072"));
    second = With(second, "time", JsonString("59"));
    second = With(second, "artistName", JsonString("周杰伦 & 合唱团"));
    second = With(second, "format", JsonString("mp3"));
    second = With(second, "rate", JsonString("192"));
    second = With(second, "songLink", JsonString(""));
    second = With(second, "lrcLink", JsonString("/lrc/2.lrc"));
    QueueReply(SongLinkReply({DefaultSong(), second}));
    TdlForm& form = OpenWindow();
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(StateOf(form), (WindowState{Ansi("七里香"), Ansi(" 时长:00:00:59"),
                                          Ansi("周杰伦 & 合唱团  0.13MB / mp3 / 192kbps"),
                                          Ansi("未找到歌曲下载链接,请尝试其他音质。"),
                                          LyricBase() + "/lrc/2.lrc", false, true}));
}

TEST_F(DetailWindowFetch, EmptyLinksGiveTheirMessagesUntilAQualityHasBoth) {
    const std::string songMessage = Ansi("未找到歌曲下载链接,请尝试其他音质。");
    const std::string lyricMessage = Ansi("未找到歌词下载链接,请尝试其他音质。");
    struct Case {
        const char* name;
        std::string songLink; // JSON text
        std::string lrcLink;  // JSON text
        std::string edt1;
        bool btn1Enabled;
        std::string edt2;
        bool btn2Enabled;
    };
    const Case cases[] = {
        {"both", JsonString("http://f/1.mp3"), JsonString("/l/1.lrc"), "http://f/1.mp3", true,
         LyricBase() + "/l/1.lrc", true},
        {"no song link", "\"\"", JsonString("/l/1.lrc"), songMessage, false,
         LyricBase() + "/l/1.lrc", true},
        // The lyric message, not the bare base address.
        {"no lyric link", JsonString("http://f/1.mp3"), "\"\"", "http://f/1.mp3", true,
         lyricMessage, false},
        {"neither", "\"\"", "\"\"", songMessage, false, lyricMessage, false},
        // JSON null has the text "null", which is not empty.
        {"null links", "null", "null", "null", true, LyricBase() + "null", true},
        // The lyric link is the base and the member's text, with nothing added between.
        {"lyric path without a slash", "\"\"", JsonString("l/1.lrc"), songMessage, false,
         LyricBase() + "l/1.lrc", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens a new window, then btn4 fetches DefaultSong into that same window.
        QueueReply(SongLinkReply(
            {With(With(DefaultSong(), "songLink", c.songLink), "lrcLink", c.lrcLink)}));
        TdlForm& form = OpenWindow();
        EXPECT_EQ(form.edt1.Text(), c.edt1);
        EXPECT_EQ(form.btn1.IsEnabled(), c.btn1Enabled);
        EXPECT_EQ(form.edt2.Text(), c.edt2);
        EXPECT_EQ(form.btn2.IsEnabled(), c.btn2Enabled);

        // Another quality whose reply has both addresses enables both buttons again.
        QueueReply(SongLinkReply({DefaultSong()}));
        gt::Click(form.btn4);
        EXPECT_EQ(StateOf(form), DefaultSongState());
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(DetailWindowFetch, ASizeOrTimeThatIsNoWholeNumberStopsAfterTheSongName) {
    struct Case {
        const char* member;
        const char* json;
        const char* text; // as the failure names it
    };
    // The failure quotes the member's text, e.g. null as "null". 2147483648 is one more than the
    // largest 32-bit signed integer, and 4.5 is a JSON number with a fraction.
    const Case cases[] = {
        {"size", R"("abc")", "abc"},
        {"size", "null", "null"},
        {"size", R"("4194304x")", "4194304x"},
        {"size", R"("2147483648")", "2147483648"},
        {"size", "4.5", "4.5"},
        {"time", R"("abc")", "abc"},
        {"time", "null", "null"},
        {"time", R"("-")", "-"},
    };
    TdlForm& form = OpenWindowWithDefaultSong();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " " + c.json);
        gt::ModalBoxRecorder caseBoxes;
        QueueReply(SongLinkReply(
            {With(With(DefaultSong(), "songName", JsonString("七里香")), c.member, c.json)}));
        gt::Click(form.btn5);
        ExpectOneBox(caseBoxes.Boxes(), gt::BoxKind::Failure,
                     std::string("'").append(c.text).append("' is not a valid integer value."));
        // Only slb1 changes: the song name is written before size and time are read, and they are
        // read before slb2 is written.
        WindowState expected = DefaultSongState();
        expected.slb1 = Ansi("七里香");
        EXPECT_EQ(StateOf(form), expected);
        // Back to the default song for the next case.
        QueueReply(SongLinkReply({DefaultSong()}));
        // btn6 restores DefaultSong, so every case starts from the same window.
        gt::Click(form.btn6);
    }
}

TEST_F(DetailWindowFetch, AMissingMemberStopsTheFetchWhereItIsRead) {
    // The old window shows no links; the new element has both, and other texts everywhere,
    // so each widget shows whether it was written before the missing member.
    Song newSong = DefaultSong();
    newSong = With(newSong, "songName", JsonString("稻香"));
    // Every new value differs from the old one, e.g. time 223 gives 00:03:43 (3 * 60 + 43).
    newSong = With(newSong, "time", JsonString("223"));
    newSong = With(newSong, "format", JsonString("mp3"));
    const WindowState newState{Ansi("稻香"),
                               Ansi(" 时长:00:03:43"),
                               Ansi("周杰伦  4.00MB / mp3 / 320kbps"),
                               "http://file.example/song/877578.flac",
                               LyricBase() + "/data2/lrc/877578.lrc",
                               true,
                               true};
    struct Case {
        const char* member;
        int written; // widgets written before it, in the order slb1, slb2, slb3, edt1, rest
    };
    // The order in which widgets are written: slb1 after songName, slb2 after size and time, slb3
    // after artistName, format and rate, edt1 after songLink, the rest after lrcLink. songPicBig
    // is read only after all of them, so its case expects the full new state.
    const Case cases[] = {
        {"songName", 0}, {"size", 1},     {"time", 1},    {"artistName", 2}, {"format", 2},
        {"rate", 2},     {"songLink", 3}, {"lrcLink", 4}, {"songPicBig", 5},
    };
    // With both links empty, edt1 and edt2 show the messages and both buttons are disabled, so
    // every widget differs from newState.
    QueueReply(SongLinkReply({With(With(DefaultSong(), "songLink", "\"\""), "lrcLink", "\"\"")}));
    TdlForm& form = OpenWindow();
    const WindowState oldState = StateOf(form);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        gt::ModalBoxRecorder caseBoxes;
        QueueReply(SongLinkReply({Without(newSong, c.member)}));
        gt::Click(form.btn3);
        ExpectOneBox(caseBoxes.Boxes(), gt::BoxKind::Failure,
                     "Reply cannot be read: data.songList[0]." + std::string(c.member) +
                         " is missing.");
        WindowState expected = oldState;
        // E.g. a missing rate (written 2) expects new slb1 and slb2 and the old rest. With 4, only
        // edt1 changes, and both buttons keep their old disabled state until all widgets are
        // written.
        if (c.written > 0) expected.slb1 = newState.slb1;
        if (c.written > 1) expected.slb2 = newState.slb2;
        if (c.written > 2) expected.slb3 = newState.slb3;
        if (c.written > 3) expected.edt1 = newState.edt1;
        if (c.written > 4) expected = newState;
        EXPECT_EQ(StateOf(form), expected);
        // Back to the old window for the next case.
        QueueReply(
            SongLinkReply({With(With(DefaultSong(), "songLink", "\"\""), "lrcLink", "\"\"")}));
        gt::Click(form.btn6);
        // ASSERT, because a failed reset would make every later case compare against the wrong
        // window.
        ASSERT_EQ(StateOf(form), oldState);
    }
}

TEST_F(DetailWindowFetch, AFailedFirstFetchIsShownFirstAndTheWindowStillOpens) {
    // A local port that refuses connections, used by the first case as its server.
    test::RefusingPort refusing;
    struct Case {
        const char* name;
        bool refused;
        std::string reply;
        gt::BoxKind kind;
        std::string text; // empty: the request's own description, whatever it says
    };
    const Case cases[] = {
        {"refused connection", true, "", gt::BoxKind::Failure, ""},
        {"error code", false, SongLinkReply("22005", {}), gt::BoxKind::Plain, Ansi("下载失败!")},
        {"empty song list", false, SongLinkReply({}), gt::BoxKind::Plain, Ansi("未找下载链接!")},
        {"not JSON", false, "Service Unavailable", gt::BoxKind::Failure,
         "Reply cannot be read: the reply is not a JSON object."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<bool> visibleAtBox;
        // Runs when each box is shown and records whether the window already exists and is visible
        // at that moment.
        gt::ModalBoxRecorder caseBoxes([&visibleAtBox](const gt::ModalBox&) {
            visibleAtBox.push_back(dlForm != nullptr && dlForm->IsVisible());
        });
        if (!c.refused) QueueReply(c.reply);
        // In the refused case every service role points at the refusing port; the other cases use
        // the test server.
        TdlForm& form = HandOverDetailWindow(
            dlForm, c.refused ? test::WindowContext("127.0.0.1:" + std::to_string(refusing.Port()))
                              : context);
        ASSERT_EQ(caseBoxes.Boxes().size(), 1u);
        EXPECT_EQ(caseBoxes.Boxes()[0].kind, c.kind);
        if (c.text.empty())
            EXPECT_FALSE(caseBoxes.Boxes()[0].text.empty());
        else
            EXPECT_EQ(caseBoxes.Boxes()[0].text, c.text);
        // Exactly one box, shown before the window became visible.
        EXPECT_EQ(visibleAtBox, std::vector<bool>{false});
        EXPECT_TRUE(form.IsVisible());
        // Even after a failed fetch, the hand-over stores the new window in dlForm and shows it as
        // laid out.
        EXPECT_EQ(dlForm, &form);
        EXPECT_EQ(StateOf(form), InitialState());
    }
}

} // namespace
