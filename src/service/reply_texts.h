#pragma once
// What the user is told when a reply has no songs or no song link, in the ANSI code page:
// the windows show these texts and the command line says the same.

#include <string>
#include <string_view>

namespace melvanto {

// "未找到歌曲【" + keyword + "】": a search or chart without songs.
std::string NoSongsFoundText(std::string_view ansiKeyword);
// "下载失败!": a song-link reply whose errorCode is not "22000".
std::string DownloadFailedText();
// "未找下载链接!": a song-link reply with an empty songList.
std::string NoDownloadLinkText();
// "未找到歌曲下载链接,请尝试其他音质。": a song whose songLink is empty.
std::string NoSongLinkText();

} // namespace melvanto
