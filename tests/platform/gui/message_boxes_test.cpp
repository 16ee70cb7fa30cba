/*
 * Tests the plain message box and the failure box in two ways. ModalBoxRecorder records each box
 * instead of showing it. ModalBoxDriver lets the real dialog open and hands it to a callback as a
 * ShownBox to inspect and answer. The plain box treats '&' as an underline marker; the failure box
 * shows it literally. Both offer one OK button and copy themselves to the clipboard on Ctrl+C in a
 * divider-framed layout. Tests that pin GBK lift the pin at their end.
 */
#include "platform/codepage/codepage.h"
#include "platform/gui/edit_box.h"
#include "platform/gui/message_boxes.h"
#include "platform/gui/testing.h"
#include "platform/gui/window.h"

#include <gtest/gtest.h>

using namespace melvanto;
using namespace melvanto::gui;
using test::BoxIcon;
using test::BoxKind;
using test::Key;
using test::ShownBox;

namespace {

// Twenty-seven dashes frame each part of the text a box puts on the clipboard.
const std::string kDivider(27, '-');

TEST(ModalBoxRecorderTest, BoxesAreRecordedInOrderAndNotShown) {
    // While a recorder lives, each Show call returns without a dialog and records caption, kind,
    // icon, text and buttons. The text is kept as passed, '&' included, and an empty text is still
    // recorded.
    test::ModalBoxRecorder boxes;
    ShowPlainMessageBox("Melvanto", "a&b");
    ShowFailureBox("Melvanto", "failed.");
    ShowPlainMessageBox("Melvanto", "");
    ASSERT_EQ(boxes.Boxes().size(), 3u);
    const struct {
        BoxKind kind;
        BoxIcon icon;
        std::string text;
    } expected[] = {{BoxKind::Plain, BoxIcon::None, "a&b"},
                    {BoxKind::Failure, BoxIcon::Stop, "failed."},
                    {BoxKind::Plain, BoxIcon::None, ""}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(boxes.Boxes()[i].kind, expected[i].kind);
        EXPECT_EQ(boxes.Boxes()[i].icon, expected[i].icon);
        EXPECT_EQ(boxes.Boxes()[i].text, expected[i].text);
        EXPECT_EQ(boxes.Boxes()[i].caption, "Melvanto");
        EXPECT_EQ(boxes.Boxes()[i].buttons, std::vector<std::string>{"OK"});
    }
}

TEST(ModalBoxRecorderTest, TheInnermostRecorderAnswersAndTheOuterOneResumes) {
    // Recorders nest: while the inner one lives, it alone takes each box and passes it to its
    // callback. Once the inner one is destroyed, boxes go to the outer again.
    test::ModalBoxRecorder outer;
    {
        std::vector<std::string> seen;
        test::ModalBoxRecorder inner([&](const test::ModalBox& box) { seen.push_back(box.text); });
        ShowPlainMessageBox("t", "inner");
        EXPECT_EQ(inner.Boxes().size(), 1u);
        EXPECT_EQ(seen, std::vector<std::string>{"inner"});
    }
    ShowPlainMessageBox("t", "outer");
    ASSERT_EQ(outer.Boxes().size(), 1u);
    EXPECT_EQ(outer.Boxes()[0].text, "outer");
}

// Shows the real plain dialog with the text and lets `look` inspect it.
void withPlainDialog(const std::string& text, const std::function<void(ShownBox&)>& look) {
    // ran shows that the driver's callback was reached before ShowPlainMessageBox returned, so the
    // checks in look ran at all.
    bool ran = false;
    test::ModalBoxDriver driver([&](ShownBox& box) {
        ran = true;
        look(box);
    });
    ShowPlainMessageBox("Melvanto", text);
    EXPECT_TRUE(ran);
}

TEST(PlainMessageBoxTest, AmpersandsUnderlineTheNextCharacterAndDoubledOnesShowOne) {
    struct Case {
        std::string text, shown, underlined;
    };
    // A single '&' is dropped and underlines the next character, '&&' shows one '&', and a
    // trailing '&' is dropped. In '&&&z' the first pair gives '&' and the third marker underlines
    // 'z'; with two markers, both following characters are underlined.
    const Case cases[] = {
        {"a&b", "ab", "b"},  {"x&&y", "x&y", ""},
        {"&&&z", "&z", "z"}, {"&Save &and go", "Save and go", "Sa"},
        {"end&", "end", ""}, {"no markers", "no markers", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        withPlainDialog(c.text, [&](ShownBox& box) {
            EXPECT_EQ(box.ShownText(), c.shown);
            EXPECT_EQ(box.UnderlinedText(), c.underlined);
        });
    }
}

TEST(PlainMessageBoxTest, ChineseTextCaptionNoIconOneDefaultOkButtonFixedAndCentred) {
    SetAnsiCodePage("GBK");
    // Text converted under GBK must be shown as the same bytes.
    const std::string text = WideToAnsi(u"请输入歌曲名称！");
    withPlainDialog(text, [&](ShownBox& box) {
        EXPECT_EQ(box.Kind(), BoxKind::Plain);
        EXPECT_EQ(box.Caption(), "Melvanto");
        EXPECT_EQ(box.Icon(), BoxIcon::None);
        EXPECT_EQ(box.ShownText(), text);
        EXPECT_EQ(box.Buttons(), std::vector<std::string>{"OK"});
        EXPECT_EQ(box.DefaultButton(), "OK");
        EXPECT_FALSE(box.IsResizable());
        const Rect screen = test::DesktopArea();
        const Point at = box.Position();
        const Size size = box.OuterSize();
        // The dialog's centre must lie within one pixel of the desktop area's centre on each axis.
        EXPECT_NEAR(at.x + size.width / 2, screen.left + screen.width / 2, 1);
        EXPECT_NEAR(at.y + size.height / 2, screen.top + screen.height / 2, 1);
    });
    SetAnsiCodePage("");
}

TEST(PlainMessageBoxTest, TabsAreExpandedAndLineBreaksKept) {
    withPlainDialog("a\tb\r\nabcdefghi\tc\nx", [](ShownBox& box) {
        // Tabs expand to the next stop of eight columns: 'a' plus seven spaces reaches 8, and nine
        // letters plus seven reach 16. Both CR LF and a lone LF end a line.
        EXPECT_EQ(box.ShownText(), "a       b\nabcdefghi       c\nx");
    });
}

TEST(PlainMessageBoxTest, LongTextWrapsAtHalfTheScreenWidth) {
    std::string longText;
    // 80 times 'word ' gives 400 characters, far wider than half the desktop, so the text must
    // wrap. The width stays between a quarter of the desktop and half plus 60, and the height
    // exceeds the one-line box's by more than 30.
    for (int i = 0; i < 80; ++i)
        longText += "word ";
    Size shortSize, longSize;
    withPlainDialog("short", [&](ShownBox& box) { shortSize = box.OuterSize(); });
    withPlainDialog(longText, [&](ShownBox& box) { longSize = box.OuterSize(); });
    const int half = test::DesktopArea().width / 2;
    EXPECT_LE(longSize.width, half + 60); // the text itself at most half, plus the margins
    EXPECT_GT(longSize.width, half / 2);
    EXPECT_GT(longSize.height, shortSize.height + 30); // several lines
}

TEST(PlainMessageBoxTest, EnterEscAndTheCloseBoxEachCloseIt) {
    const std::function<void(ShownBox&)> answers[] = {
        [](ShownBox& box) { box.PressKey(Key::Enter); },
        [](ShownBox& box) { box.PressKey(Key::Escape); },
        [](ShownBox& box) { box.CloseFromTitleBar(); },
    };
    for (size_t i = 0; i < std::size(answers); ++i) {
        SCOPED_TRACE(i);
        bool closed = false;
        withPlainDialog("m", [&](ShownBox& box) {
            answers[i](box);
            // IsOpen is read right after the answer, inside the callback, so each way of closing
            // must take effect before the callback returns.
            closed = !box.IsOpen();
        });
        EXPECT_TRUE(closed);
    }
}

TEST(PlainMessageBoxTest, CtrlCPutsTheDialogOnTheClipboardAsText) {
    for (const std::string& text :
         {std::string("请选择要下载的歌曲!"), std::string("a&b\tc"), std::string("")}) {
        SCOPED_TRACE(text);
        withPlainDialog(text, [](ShownBox& box) {
            // Ctrl+C must leave the box open. The clipboard then holds caption, text and button,
            // each framed by dividers, with three spaces after OK; even an empty text keeps its
            // own line.
            box.PressKey(Key::CtrlC);
            EXPECT_TRUE(box.IsOpen());
        });
        // The message as given ("&" and tab included), the button without "&".
        EXPECT_EQ(test::ClipboardText(), kDivider + "\nMelvanto\n" + kDivider + "\n" + text + "\n" +
                                             kDivider + "\nOK   \n" + kDivider + "\n");
    }
}

TEST(FailureBoxTest, StopIconCaptionOneOkAndEveryAmpersandShown) {
    bool ran = false;
    // The failure box shows every '&' literally, underlines nothing, and closes on Enter within
    // the callback.
    test::ModalBoxDriver driver([&](ShownBox& box) {
        ran = true;
        EXPECT_EQ(box.Kind(), BoxKind::Failure);
        EXPECT_EQ(box.Caption(), "Melvanto");
        EXPECT_EQ(box.Icon(), BoxIcon::Stop);
        EXPECT_EQ(box.ShownText(), "a&b && c&.");
        EXPECT_EQ(box.UnderlinedText(), "");
        EXPECT_EQ(box.Buttons(), std::vector<std::string>{"OK"});
        box.PressKey(Key::Enter);
        EXPECT_FALSE(box.IsOpen());
    });
    ShowFailureBox("Melvanto", "a&b && c&.");
    EXPECT_TRUE(ran);
}

TEST(FailureBoxTest, CtrlCPutsTheBoxOnTheClipboardAsThePlainBoxDoes) {
    SetAnsiCodePage("GBK");
    for (const std::u16string& message : {std::u16string(u"Host not found."),
                                          std::u16string(u"读取失败&a\tb."), std::u16string()}) {
        const std::string text = WideToAnsi(message);
        SCOPED_TRACE(text);
        for (const BoxKind kind : {BoxKind::Plain, BoxKind::Failure}) {
            // Seeding the clipboard with 'before' means a matching result proves the copy replaced
            // it, for both kinds of box and each message, the empty one included.
            test::SetClipboardText("before");
            bool stayedOpen = false;
            test::ModalBoxDriver driver([&](ShownBox& box) {
                box.PressKey(Key::CtrlC);
                stayedOpen = box.IsOpen();
            });
            if (kind == BoxKind::Plain)
                ShowPlainMessageBox("Melvanto", text);
            else
                ShowFailureBox("Melvanto", text);
            EXPECT_TRUE(stayedOpen);
            EXPECT_EQ(test::ClipboardText(), kDivider + "\nMelvanto\n" + kDivider + "\n" + text +
                                                 "\n" + kDivider + "\nOK   \n" + kDivider + "\n");
        }
    }
    SetAnsiCodePage("");
}

TEST(FailureBoxTest, FocusReturnsToWhereItWas) {
    Window window("w", {300, 200}, Font{u"MS Sans Serif", 11});
    EditBox first(window, "edt1", {0, 0, 100, 27}, Font{u"MS Sans Serif", 11});
    EditBox second(window, "edt2", {0, 40, 100, 27}, Font{u"MS Sans Serif", 11});
    window.Show();
    // Focus starts on the second edit box, must be elsewhere while the box is open, and must be
    // back on 'edt2' once Escape closes it and pending events are processed.
    test::Focus(second);
    test::ProcessEvents();
    ASSERT_EQ(test::FocusedWidgetName(), "edt2");

    std::string focusWhileOpen;
    test::ModalBoxDriver driver([&](ShownBox& box) {
        focusWhileOpen = test::FocusedWidgetName();
        box.PressKey(Key::Escape);
    });
    ShowFailureBox("Melvanto", "x");
    test::ProcessEvents();
    EXPECT_NE(focusWhileOpen, "edt2");
    EXPECT_EQ(test::FocusedWidgetName(), "edt2");
}

} // namespace
