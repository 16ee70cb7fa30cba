/*
 * Builds the song detail window and fills it from one song-link reply. The creation handler and
 * the four quality buttons set the shared CurrentRate and CurrentType, then call getMusicInfo on
 * the newest window, dlForm. getMusicInfo requests the song link of CurrentSongId, checks the
 * error code and the song list, and hands each song element to showSong. showSong writes the
 * labels, the address boxes and the button states, then loadCoverPicture fetches the cover through
 * http1, which letGo drops once the window is hidden. The song-link requests of every detail
 * window share DownloadRequestSlot.
 */
#include "ui/download/dl_form.h"

#include "app/constant.h"
#include "app/messages.h"
#include "base/memory_stream.h"
#include "platform/browser/browser.h"
#include "platform/codepage/codepage.h"
#include "platform/jpeg/jpeg_image.h"
#include "service/endpoint_urls.h"
#include "service/reply_members.h"
#include "service/reply_texts.h"
#include "service/service_get.h"
#include "ui/download/decimal_separator.h"
#include "ui/download/duration_text.h"
#include "ui/download/size_text.h"

#include <memory>

namespace melvanto {

// Points at the newest detail window; fetchAt calls getMusicInfo through this pointer, not through
// the window whose button was pressed.
TdlForm* dlForm = nullptr;
TRequestSlot DownloadRequestSlot;

namespace {

gui::Font yaHei(int pixelHeight, gui::Colour colour = gui::SystemColour::WindowText,
                bool bold = false) {
    return gui::Font{u"微软雅黑", pixelHeight, bold, colour};
}

const gui::Font kYaHei13 = yaHei(13);
const gui::Font kYaHei13Black = yaHei(13, gui::kBlack);
const gui::Font kYaHei19Black = yaHei(19, gui::kBlack);

// The quality buttons and the creation handler choose the quality, then fetch again on
// the newest detail window.
void fetchAt(const char* rate, const char* type) {
    // Rate and type go into the shared strings first, because getMusicInfo builds the request URL
    // from them.
    CurrentRate = rate;
    CurrentType = type;
    dlForm->getMusicInfo();
}

} // namespace

TdlForm::TdlForm(const PlatformContext& context)
    : Window(WideToAnsi(u"下载"), {564, 448}, gui::Font{u"MS Sans Serif", 11}),
      slb1(*this, "slb1", {8, 16, 361, 33}, WideToAnsi(u"歌曲"), yaHei(21, gui::kRed, true)),
      slb3(*this, "slb3", {8, 64, 361, 28}, "   ", kYaHei19Black),
      slb2(*this, "slb2", {8, 117, 361, 28}, "   ", kYaHei19Black),
      img1(*this, "img1", {384, 8, 150, 150}),
      grp3(*this, "grp3", {8, 166, 529, 73}, WideToAnsi(u"歌曲音质"), kYaHei13),
      btn3(grp3, "btn3", {11, 32, 129, 25}, WideToAnsi(u"普通音质(128kpbs)"), kYaHei13),
      btn4(grp3, "btn4", {148, 32, 129, 25}, WideToAnsi(u"中等音质(192kpbs)"), kYaHei13),
      btn5(grp3, "btn5", {287, 32, 129, 25}, WideToAnsi(u"超高音质(320kpbs)"), kYaHei13),
      btn6(grp3, "btn6", {423, 32, 98, 25}, WideToAnsi(u"无损音质(flac)"), kYaHei13),
      grp1(*this, "grp1", {8, 242, 529, 73}, WideToAnsi(u"歌曲下载地址"), kYaHei13),
      edt1(grp1, "edt1", {8, 32, 417, 27}, kYaHei13Black, gui::EditMode::ReadOnly),
      btn1(grp1, "btn1", {449, 32, 49, 25}, WideToAnsi(u"下载"), kYaHei13),
      grp2(*this, "grp2", {8, 326, 529, 73}, WideToAnsi(u"歌词下载地址"), kYaHei13),
      edt2(grp2, "edt2", {8, 32, 417, 27}, kYaHei13Black, gui::EditMode::ReadOnly),
      btn2(grp2, "btn2", {448, 32, 49, 25}, WideToAnsi(u"下载"), kYaHei13), m_context(context),
      m_release(*this, [this] { letGo(); }) {
    // The address boxes and their buttons come first in the tab order, then the quality buttons,
    // which is not the top-to-bottom order of the layout.
    SetTabOrder({&edt1, &btn1, &edt2, &btn2, &btn3, &btn4, &btn5, &btn6});
    btn1.OnClick([this] { btn1Click(); });
    btn2.OnClick([this] { btn2Click(); });
    btn3.OnClick([this] { btn3Click(); });
    btn4.OnClick([this] { btn4Click(); });
    btn5.OnClick([this] { btn5Click(); });
    btn6.OnClick([this] { btn6Click(); });
}

void TdlForm::FormCreate() {
    // Every new window starts at 320 kbit/s flac, the same as btn6, whatever quality the previous
    // window was left at.
    fetchAt("320", "flac");
}

void TdlForm::btn3Click() {
    fetchAt("128", "mp3");
}

void TdlForm::btn4Click() {
    fetchAt("192", "mp3");
}

void TdlForm::btn5Click() {
    fetchAt("320", "mp3");
}

void TdlForm::btn6Click() {
    fetchAt("320", "flac");
}

void TdlForm::btn1Click() {
    OpenInBrowser(edt1.Text(), m_context.launchBrowser);
}

void TdlForm::btn2Click() {
    OpenInBrowser(edt2.Text(), m_context.launchBrowser);
}

void TdlForm::getMusicInfo() {
    // If the request or the parse throws, nothing has been written yet, so the window keeps its
    // layout texts.
    const ReplyObject reply = ReadReply(ServiceGet(
        DownloadRequestSlot, SongLinkUrl(m_context.hosts, CurrentSongId, CurrentRate, CurrentType),
        m_context.requestLimits));
    // The error code is compared as text, so the code 22000 matches whether the reply gives it as
    // a number or as a string, because Text returns a number's digits.
    if (reply.Text(SongLinkReply::kErrorCode) != SongLinkReply::kSuccess) {
        ShowPlainMessage(DownloadFailedText());
        return;
    }
    // Object and Array throw EReplyUnreadable when data or songList is missing or of another kind;
    // a reply that fails the error-code check above never reaches these reads.
    const ReplyArray songs = reply.Object(SongLinkReply::kData).Array(SongLinkReply::kSongList);
    if (songs.Count() == 0) {
        ShowPlainMessage(NoDownloadLinkText());
        return;
    }
    // Each element overwrites the same widgets. With three elements, the window ends up showing
    // the third; an element that cannot be read stops the loop, and the elements before it stay
    // shown.
    for (int32_t i = 0; i < songs.Count(); ++i)
        showSong(songs.Item(i));
}

void TdlForm::showSong(const ReplyObject& song) {
    // Each member is read and converted only when asked for, so a missing member throws and leaves
    // in place whatever was already set.
    auto text = [&song](std::u16string_view member) { return WideToAnsi(song.Text(member)); };

    slb1.SetText(text(SongLinkReply::kSongName));
    // Size and time are read and turned into text before slb2 is written, so if either fails, slb1
    // already shows the new name while slb2 and slb3 keep their old text.
    const std::string size = SizeText(text(SongLinkReply::kSize), UserDecimalSeparator());
    const std::string duration = DurationText(text(SongLinkReply::kTime));
    slb2.SetText(WideToAnsi(u" 时长:") + duration);
    const std::string artist = text(SongLinkReply::kArtistName);
    const std::string format = text(SongLinkReply::kFormat);
    const std::string rate = text(SongLinkReply::kRate);
    slb3.SetText(artist + "  " + size + "MB / " + format + " / " + rate + "kbps");

    const std::string songLink = text(SongLinkReply::kSongLink);
    edt1.SetText(songLink);
    const std::string lrcLink = text(SongLinkReply::kLrcLink);
    // The lyric link from the reply is appended to the host's lyric base. Both buttons are enabled
    // first, so a button disabled by an earlier quality does not stay disabled; an empty link then
    // replaces the box text and disables its button.
    edt2.SetText(LyricBase(m_context.hosts) + lrcLink);
    btn1.SetEnabled(true);
    btn2.SetEnabled(true);
    if (songLink.empty()) {
        edt1.SetText(NoSongLinkText());
        btn1.SetEnabled(false);
    }
    if (lrcLink.empty()) {
        edt2.SetText(WideToAnsi(u"未找到歌词下载链接,请尝试其他音质。"));
        btn2.SetEnabled(false);
    }

    // With no cover address, img1 keeps its previous picture. A failed cover fetch passes out of
    // getMusicInfo after everything else has been written.
    const std::string cover = text(SongLinkReply::kSongPicBig);
    if (!cover.empty()) loadCoverPicture(cover);
}

void TdlForm::letGo() {
    // Dropping http1 ends its connection and cookies.
    http1.reset();
}

void TdlForm::loadCoverPicture(const std::string& address) {
    // Both belong to this step and go with it, whether it finishes or fails.
    TMemoryStream buffer;
    TJPEGImage picture;
    // Made on the first cover only, then reused for later ones.
    if (!http1) http1 = std::make_unique<TNetHTTP>();
    http1->FetchToStream(address, buffer);
    // Writing leaves the stream position past the body; rewinding lets the decoder read from the
    // first byte.
    buffer.SetPosition(0);
    picture.LoadFromStream(buffer);
    // img1 gets its own copy, so the local picture can go away with this step.
    img1.SetPicture(std::make_unique<TJPEGImage>(picture));
}

} // namespace melvanto
