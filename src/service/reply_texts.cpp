/*
 * Builds each message by converting fixed UTF-16 text to the ANSI code page; the keyword arrives
 * already converted and is placed between the brackets unchanged.
 */
#include "service/reply_texts.h"

#include "platform/codepage/codepage.h"

namespace melvanto {

std::string NoSongsFoundText(std::string_view ansiKeyword) {
    return WideToAnsi(u"未找到歌曲【") + std::string(ansiKeyword) + WideToAnsi(u"】");
}

std::string DownloadFailedText() {
    return WideToAnsi(u"下载失败!");
}

std::string NoSongLinkText() {
    return WideToAnsi(u"未找到歌曲下载链接,请尝试其他音质。");
}

std::string NoDownloadLinkText() {
    return WideToAnsi(u"未找下载链接!");
}

} // namespace melvanto
