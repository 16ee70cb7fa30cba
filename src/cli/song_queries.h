#pragma once
// The three service queries of the windows, for the command line: the same requests, the
// same member-by-member reading (a reply that cannot be read fails with EReplyUnreadable),
// and where a window shows a plain message ("未找到歌曲【...】", "下载失败!",
// "未找下载链接!") the result carries that text as its failure.

#include "service/request_slot.h"
#include "service/service_hosts.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace melvanto {

struct SongRow {
    std::u16string id;
    std::u16string name;
    std::u16string artist;
};

struct SongRows {
    std::vector<SongRow> rows;
    // Charts only: billboard.update_date.
    std::u16string updateDate;
    // The window's plain message (ANSI text) when there is nothing to list; else empty.
    std::string failure;
};

struct SongLink {
    std::u16string name;
    std::u16string artist;
    int32_t sizeBytes = 0;
    int32_t seconds = 0;
    std::u16string format;
    std::u16string rate;
    std::u16string songLink;
    // "http://" + music site host + lrcLink; empty when lrcLink is.
    std::u16string lyricLink;
    std::u16string cover;
    std::string failure;
};

// The keyword (ANSI text) must not be empty: the caller refuses that as bad usage.
SongRows SearchSongs(TRequestSlot& slot, const ServiceHosts& hosts, std::string_view ansiKeyword);

// billType: one of the seven chart numbers. The "not found" text quotes an empty keyword,
// as a chart button does with an empty keyword box.
SongRows ChartSongs(TRequestSlot& slot, const ServiceHosts& hosts, std::string_view billType);

// The last element of songList wins, as in the detail window; a "size" or "time" that is
// not a whole number fails with EConvertError, an empty one counts as 0.
SongLink FetchSongLink(TRequestSlot& slot, const ServiceHosts& hosts, std::string_view songId,
                       std::string_view rate, std::string_view type);

} // namespace melvanto
