/*
 * Runs the three service queries through ServiceGet with the default limits, reads each reply
 * member by member, and copies the fields into plain structs. Search and chart share readRows and
 * differ only in the member names that hold the id, title and artist. An empty song list becomes
 * the window's message text instead of rows. FetchSongLink checks the reply's error code before it
 * reads its list.
 */
#include "cli/song_queries.h"

#include "base/str_to_int.h"
#include "platform/codepage/codepage.h"
#include "service/endpoint_urls.h"
#include "service/reply_members.h"
#include "service/reply_reader.h"
#include "service/reply_texts.h"
#include "service/service_get.h"

namespace melvanto {

namespace {

// The command line's service requests keep the usual limits.
const RequestLimits kLimits;

// The member names one kind of reply uses for a row's three fields, so one reader serves both
// search and chart replies.
struct RowMembers {
    std::u16string_view id;
    std::u16string_view name;
    std::u16string_view artist;
};

std::vector<SongRow> readRows(const ReplyArray& songs, const RowMembers& members) {
    std::vector<SongRow> rows;
    const int32_t count = songs.Count();
    rows.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const ReplyObject song = songs.Item(i);
        SongRow row;
        row.id = song.Text(members.id);
        row.name = song.Text(members.name);
        row.artist = song.Text(members.artist);
        rows.push_back(std::move(row));
    }
    return rows;
}

// An empty text counts as 0 instead of reaching StrToInt; any other text is converted by StrToInt
// and fails as it does.
int32_t wholeNumber(const std::u16string& text) {
    return text.empty() ? 0 : StrToInt(WideToAnsi(text));
}

} // namespace

SongRows SearchSongs(TRequestSlot& slot, const ServiceHosts& hosts, std::string_view ansiKeyword) {
    using M = SuggestionReply;
    // The rows are the array "song" inside the reply's "data" object.
    const ReplyArray songs = ReadReply(ServiceGet(slot, SuggestionUrl(hosts, ansiKeyword), kLimits))
                                 .Object(M::kData)
                                 .Array(M::kSong);
    SongRows result;
    if (songs.Count() == 0)
        result.failure = NoSongsFoundText(ansiKeyword);
    else
        result.rows = readRows(songs, {M::kSongId, M::kSongName, M::kArtistName});
    return result;
}

SongRows ChartSongs(TRequestSlot& slot, const ServiceHosts& hosts, std::string_view billType) {
    using M = ChartReply;
    const ReplyObject reply = ReadReply(ServiceGet(slot, ChartUrl(hosts, billType), kLimits));
    SongRows result;
    // The update date is read before the list is checked, so a result can carry both a date and a
    // failure.
    result.updateDate = reply.Object(M::kBillboard).Text(M::kUpdateDate);
    const ReplyArray songs = reply.Array(M::kSongList);
    if (songs.Count() == 0)
        result.failure = NoSongsFoundText("");
    else
        result.rows = readRows(songs, {M::kSongId, M::kTitle, M::kArtistName});
    return result;
}

SongLink FetchSongLink(TRequestSlot& slot, const ServiceHosts& hosts, std::string_view songId,
                       std::string_view rate, std::string_view type) {
    using M = SongLinkReply;
    const ReplyObject reply =
        ReadReply(ServiceGet(slot, SongLinkUrl(hosts, songId, rate, type), kLimits));
    SongLink link;
    // Any error code other than success ends the call with the failure text, without reading data.
    if (reply.Text(M::kErrorCode) != M::kSuccess) {
        link.failure = DownloadFailedText();
        return link;
    }
    const ReplyArray songs = reply.Object(M::kData).Array(M::kSongList);
    if (songs.Count() == 0) {
        link.failure = NoDownloadLinkText();
        return link;
    }
    // Each element overwrites every field, so the last one wins; the earlier ones are still read
    // and converted, so a bad size or time in any element fails the call.
    for (int32_t i = 0; i < songs.Count(); ++i) {
        const ReplyObject song = songs.Item(i);
        link.name = song.Text(M::kSongName);
        link.sizeBytes = wholeNumber(song.Text(M::kSize));
        link.seconds = wholeNumber(song.Text(M::kTime));
        link.artist = song.Text(M::kArtistName);
        link.format = song.Text(M::kFormat);
        link.rate = song.Text(M::kRate);
        link.songLink = song.Text(M::kSongLink);
        const std::u16string lyricPath = song.Text(M::kLrcLink);
        link.lyricLink =
            lyricPath.empty() ? std::u16string() : AnsiToWide(LyricBase(hosts)) + lyricPath;
        link.cover = song.Text(M::kSongPicBig);
    }
    return link;
}

} // namespace melvanto
