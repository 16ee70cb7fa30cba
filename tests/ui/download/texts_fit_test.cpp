// The texts the detail window shows for real songs are shown whole at the window's sizes.

#include "app/application.h"
#include "platform/codepage/codepage.h"
#include "platform/gui/testing.h"
#include "ui/download/dl_form.h"

#include <gtest/gtest.h>

using namespace melvanto;
namespace test = melvanto::gui::test;

namespace {

class DetailTextsFitTest : public ::testing::Test {
protected:
    void SetUp() override { SetAnsiCodePage("GBK"); }
    void TearDown() override { SetAnsiCodePage(""); }
    Application application;
};

// Room for text inside a widget of the given width: a button's or an edit box's frame and
// margins take some of it, a label none.
constexpr int kButtonFrame = 2 * 2;
constexpr int kEditFrame = 2 * 5;

TEST_F(DetailTextsFitTest, SongNameArtistLineDurationAndMessagesFitTheirWidgets) {
    TdlForm form{PlatformContext{}};
    struct Case {
        gui::Widget& widget;
        const char16_t* text;
        int frame;
    };
    const Case cases[] = {
        {form.slb1, u"Northern Highway", 0},
        {form.slb1, u"Rock & Roll Heart", 0},
        {form.slb1, u"夜空的歌 (Live)", 0},
        {form.slb3, u"The Paper Boats  11.63MB / mp3 / 320kbps", 0},
        {form.slb3, u"The Late Lanterns  13.73MB / mp3 / 320kbps", 0},
        {form.slb3, u"The Late Lanterns  47.21MB / flac / 1100kbps", 0},
        {form.slb3, u"南山南组合  13.73MB / flac / 1043kbps", 0},
        {form.slb2, u" 时长:00:05:59", 0},
        {form.edt1, u"未找到歌曲下载链接,请尝试其他音质。", kEditFrame},
        {form.edt2, u"未找到歌词下载链接,请尝试其他音质。", kEditFrame},
        {form.btn3, u"普通音质(128kpbs)", kButtonFrame},
        {form.btn4, u"中等音质(192kpbs)", kButtonFrame},
        {form.btn5, u"超高音质(320kpbs)", kButtonFrame},
        {form.btn6, u"无损音质(flac)", kButtonFrame},
        {form.btn1, u"下载", kButtonFrame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widget.Name() + ": " + WideToUtf8(c.text));
        EXPECT_LE(test::TextWidth(c.widget, WideToAnsi(c.text)),
                  c.widget.Geometry().width - c.frame);
    }
}

} // namespace
