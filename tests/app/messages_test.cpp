/*
 * Checks the message boxes the application shows: the full stop that ReportFailure may add, the
 * caption of each box, how ampersands are shown, and what Ctrl+C copies. Each test creates a
 * recorder or driver from the GUI test support, and it captures or answers every box shown while
 * it lives, so the modal calls return without a user. Tests that switch the ANSI code page rely on
 * TearDown to put it back.
 */
#include "app/application.h"
#include "app/messages.h"
#include "platform/codepage/codepage.h"
#include "platform/gui/testing.h"

#include <gtest/gtest.h>

using namespace melvanto;
namespace test = melvanto::gui::test;

namespace {

class MessagesTest : public ::testing::Test {
protected:
    // Resets the code page after every test, so a test that sets GBK or UTF-8 does not pass it on
    // to the next one.
    void TearDown() override { SetAnsiCodePage(""); }

    // One Application exists for each test, and the caption test compares both box captions with
    // its Title().
    Application application;
};

// A full stop is added only when the message's last character sorts after '.' (0x2E). For example,
// '?' (0x3F) and '/' (0x2F) gain one, while '!' (0x21), ')', ',', '-', a space and '.' itself do
// not. Empty text stays empty.
TEST_F(MessagesTest, AFullStopFollowsAMessageEndingAfterTheFullStop) {
    struct Case {
        const char16_t* message;
        const char16_t* shown;
    };
    const Case cases[] = {
        {u"Connection refused", u"Connection refused."},     // letter
        {u"Socket Error # 10061", u"Socket Error # 10061."}, // digit
        {u"Why?", u"Why?."},                                 // "?" sorts after "."
        {u"连接失败", u"连接失败."},                         // Chinese character
        {u"Read Timeout/", u"Read Timeout/."},
        {u"Done.", u"Done."},
        {u"下载失败!", u"下载失败!"},
        {u"(HTTP/1.1 404)", u"(HTTP/1.1 404)"},
        {u"a,", u"a,"},
        {u"dash-", u"dash-"},
        {u"space ", u"space "},
        {u"", u""},
    };
    // Each case is run under two multibyte ANSI encodings. The messages are converted with
    // WideToAnsi under the current code page, so the same rule is checked on different bytes.
    for (const char* codeset : {"GBK", "UTF-8"}) {
        SetAnsiCodePage(codeset);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(codeset) + ": " + WideToUtf8(c.message));
            // A new recorder is made for each case, so Boxes() holds just the one box from this
            // report.
            test::ModalBoxRecorder boxes;
            ReportFailure(Exception(WideToAnsi(c.message)));
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Boxes()[0].text, WideToAnsi(c.shown));
        }
    }
}

TEST_F(MessagesTest, BothBoxesAreCaptionedWithTheTitle) {
    test::ModalBoxRecorder boxes;
    ShowPlainMessage("x");
    // EConvertError goes through the same failure box as Exception, so its text also gains the
    // full stop.
    ReportFailure(EConvertError("'abc' is not a valid integer value"));
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].kind, test::BoxKind::Plain);
    EXPECT_EQ(boxes.Boxes()[0].icon, test::BoxIcon::None);
    EXPECT_EQ(boxes.Boxes()[0].caption, "Melvanto");
    EXPECT_EQ(boxes.Boxes()[1].kind, test::BoxKind::Failure);
    EXPECT_EQ(boxes.Boxes()[1].icon, test::BoxIcon::Stop);
    EXPECT_EQ(boxes.Boxes()[1].caption, "Melvanto");
    EXPECT_EQ(boxes.Boxes()[1].text, "'abc' is not a valid integer value.");
    EXPECT_EQ(application.Title(), "Melvanto");
}

// In the plain box, a single '&' is dropped and underlines the next character, and "&&" shows one
// '&'. The failure box shows every ampersand as given, plus the full stop.
TEST_F(MessagesTest, ThePlainBoxUnderlinesAfterAmpersandAndTheFailureBoxShowsThemAll) {
    std::vector<std::pair<std::string, std::string>> shown; // text, underlined
    // The driver answers each box as it opens: it records the shown and underlined text, then
    // presses Enter so the modal call returns.
    test::ModalBoxDriver driver([&](test::ShownBox& box) {
        shown.emplace_back(box.ShownText(), box.UnderlinedText());
        box.PressKey(test::Key::Enter);
    });
    ShowPlainMessage("a&b");
    ShowPlainMessage("R&&B");
    ReportFailure(Exception("a&b && c"));
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, std::string>>{
                         {"ab", "b"}, {"R&B", ""}, {"a&b && c.", ""}}));
}

// Ctrl+C copies the box as text: the caption, then the message, then the button row "OK" padded
// with three spaces. Each part sits between lines of 27 hyphens.
TEST_F(MessagesTest, CtrlCInThePlainBoxCopiesItsText) {
    test::ModalBoxDriver driver([](test::ShownBox& box) {
        box.PressKey(test::Key::CtrlC);
        box.PressKey(test::Key::Escape);
    });
    // Under GBK the full-width message becomes multibyte ANSI text, and the clipboard must hold
    // those same bytes.
    SetAnsiCodePage("GBK");
    const std::string text = WideToAnsi(u"请输入歌曲名称！");
    ShowPlainMessage(text);
    const std::string divider = std::string(27, '-') + "\n";
    EXPECT_EQ(test::ClipboardText(),
              divider + "Melvanto\n" + divider + text + "\n" + divider + "OK   \n" + divider);
}

} // namespace
