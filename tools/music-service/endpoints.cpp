/*
 * Answers the music service's three JSON endpoints from the catalogue. EndpointReply picks
 * suggestion, chart or songLink by path, and returns nullopt for any other path so the caller can
 * answer it. Each handler reads the target with ParseQuery and answers a missing or unreadable
 * parameter with a 400 JSON body from badRequest. Otherwise it assembles the reply with JsonObject
 * and JsonArray. Links are built from the request's Host header, so they point back at whatever
 * address the client used.
 */
#include "endpoints.h"

#include "json_text.h"
#include "query.h"

#include <algorithm>
#include <cstdio>

namespace melvanto::music_service {

namespace {

constexpr int kSuccess = 22000;
constexpr int kSongNotFound = 22005;
constexpr size_t kSuggestionLimit = 50;

// Wraps the JSON text as the body with a UTF-8 JSON content type. The status is 200 unless one is
// given.
Reply reply(std::string json, int status = 200) {
    Reply answer;
    answer.status = status;
    answer.SetContent(TextBody(std::move(json)), "application/json; charset=utf-8");
    return answer;
}

// 400 appears both as the HTTP status and as error_code in the body.
Reply badRequest(const std::string& message) {
    return reply(JsonObject().Number("error_code", 400).Text("error_message", message).Done(), 400);
}

// "http://" and the host the client asked for, so that links work whatever port the
// service was started on.
std::string origin(const Request& request) {
    std::string host = request.Header("Host");
    // Without a Host header, the link falls back to loopback with the port the request arrived on.
    if (host.empty()) host = "127.0.0.1:" + std::to_string(request.localPort);
    return "http://" + host;
}

// An empty path stays empty, so a song without a cover or lyrics gets "" rather than a bare
// origin.
std::string link(const Request& request, const std::string& path) {
    return path.empty() ? std::string() : origin(request) + path;
}

std::string languageName(Language language) {
    switch (language) {
    case Language::Chinese:
        return "国语";
    case Language::English:
        return "英语";
    case Language::Korean:
        return "韩语";
    case Language::Japanese:
        break;
    }
    // Japanese is handled after the switch, so every path through the function returns a value.
    return "日语";
}

// A stable, made-up artist id from the artist's name.
long long artistId(const std::string& artist) {
    unsigned long long hash = 1469598103934665603ull;
    for (const char c : artist)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    // The same name always gives the same id, which falls in 100000 to 999999.
    return static_cast<long long>(hash % 900000 + 100000);
}

std::string xcode(const Song& song, int rate) {
    // The buffer holds two 8-digit hex fields plus the terminator.
    char code[17];
    std::snprintf(code, sizeof code, "%08x%08x", static_cast<unsigned>(song.id) * 2654435761u,
                  static_cast<unsigned>(rate) * 40503u + 7u);
    return code;
}

// Lists up to 50 songs matching word, plus each matching artist once. A missing word is a 400.
Reply suggestion(const ServiceData& data, const Request& request) {
    const auto query = ParseQuery(request.target);
    const auto word = query.find("word");
    if (word == query.end()) return badRequest("missing parameter: word");

    JsonArray songs;
    std::vector<std::string> artists;
    size_t index = 0;
    for (const Song* song : data.catalogue.Search(word->second, kSuggestionLimit)) {
        JsonObject item;
        // The real service sends ids both ways; the client must not care.
        if (index++ % 2 == 0)
            item.Text("songid", std::to_string(song->id));
        else
            item.Number("songid", song->id);
        item.Text("songname", song->title)
            .Text("encrypted_songid", xcode(*song, 0))
            .Text("has_mv", song->id % 3 == 0 ? "1" : "0")
            .Text("yyr_artist", "0")
            .Text("artistname", song->artist);
        songs.Raw(item.Done());
        // This is a case-sensitive byte match, unlike Search's ASCII folding. A song found by its
        // title whose artist lacks the word adds no artist.
        if (song->artist.find(word->second) != std::string::npos &&
            std::find(artists.begin(), artists.end(), song->artist) == artists.end())
            artists.push_back(song->artist);
    }
    JsonArray artistList;
    for (const std::string& artist : artists)
        artistList.Raw(JsonObject()
                           .Text("artistid", std::to_string(artistId(artist)))
                           .Text("artistname", artist)
                           .Done());
    return reply(JsonObject()
                     .Raw("data", JsonObject()
                                      .Raw("song", songs.Done())
                                      .Raw("artist", artistList.Done())
                                      .Raw("album", "[]")
                                      .Done())
                     .Text("order", "song,artist,album")
                     .Number("error_code", kSuccess)
                     .Done());
}

Reply chart(const ServiceData& data, const Request& request) {
    const auto query = ParseQuery(request.target);
    const auto method = query.find("method");
    if (method == query.end() || method->second != "baidu.ting.billboard.billList")
        return badRequest("unknown method");
    const auto typeText = query.find("type");
    if (typeText == query.end()) return badRequest("missing parameter: type");
    const auto type = ParseCount(typeText->second);
    if (!type) return badRequest("type is not a number: " + typeText->second);
    const Chart* chart = data.catalogue.FindChart(*type);
    if (!chart) return badRequest("unknown chart type: " + typeText->second);
    // Without a size parameter, ten songs are sent.
    int size = 10;
    if (const auto sizeText = query.find("size"); sizeText != query.end()) {
        const auto asked = ParseCount(sizeText->second);
        if (!asked) return badRequest("size is not a number: " + sizeText->second);
        size = *asked;
    }

    // For example, a size of 100 on a 117-song chart sends 100 songs and sets havemore to 1.
    const size_t count = std::min(static_cast<size_t>(size), chart->songs.size());
    JsonArray songs;
    for (size_t rank = 0; rank < count; ++rank) {
        const Song& song = *chart->songs[rank];
        songs.Raw(JsonObject()
                      .Text("artist_id", std::to_string(artistId(song.artist)))
                      .Text("language", languageName(song.language))
                      .Text("pic_big", link(request, CoverPath(data, song)))
                      .Text("lrclink", link(request, LyricPath(song)))
                      .Number("file_duration", song.seconds)
                      .Text("song_id", std::to_string(song.id))
                      .Text("title", song.title)
                      .Text("author", song.artist)
                      .Text("album_title", song.album)
                      .Text("artist_name", song.artist)
                      .Text("rank", std::to_string(rank + 1))
                      .Text("hot", std::to_string(900000 - 7919 * static_cast<int>(rank)))
                      .Text("is_new", chart->type == 1 ? "1" : "0")
                      .Done());
    }
    return reply(
        JsonObject()
            .Raw("song_list", songs.Done())
            .Raw("billboard", JsonObject()
                                  .Text("billboard_type", std::to_string(chart->type))
                                  .Text("billboard_no", std::to_string(2400 + chart->type))
                                  .Text("update_date", chart->updateDate)
                                  .Text("billboard_songnum", std::to_string(chart->songs.size()))
                                  .Number("havemore", count < chart->songs.size() ? 1 : 0)
                                  .Text("name", chart->name)
                                  .Text("comment", chart->comment)
                                  .Done())
            .Number("error_code", kSuccess)
            .Done());
}

// The mp3 rate served for an asked one: the highest of 128, 192 and 320 not above it.
int mp3Rate(int asked) {
    // For example, an asked rate of 256 gives 192, and 100 gives 128.
    return asked >= 320 ? 320 : asked >= 192 ? 192 : 128;
}

// Every comma splits the text, so "1,,2" gives "1", "", "2", and an empty string gives one empty
// part.
std::vector<std::string> splitIds(const std::string& ids) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= ids.size()) {
        const size_t comma = ids.find(',', start);
        // When no comma is left, comma - start is huge and substr takes the rest of the text.
        parts.push_back(ids.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return parts;
}

std::string songLinkElement(const ServiceData& data, const Request& request, const Song& song,
                            const std::string& format, int asked) {
    // flac uses the song's own rate and ignores the asked one; mp3 rounds the asked rate down with
    // mp3Rate.
    const bool flac = format == "flac";
    const int rate = flac ? song.flacRate : mp3Rate(asked);
    // A flac rate of 0 means no file: songLink stays empty and size is 0.
    const bool available = rate > 0;
    std::string songLink;
    if (available)
        songLink = link(request, SongFilePath(song, format, rate)) + "?xcode=" + xcode(song, rate);
    const std::string cover = CoverPath(data, song);
    return JsonObject()
        .Text("queryId", std::to_string(song.id))
        .Number("songId", song.id)
        .Text("songName", song.title)
        .Text("artistId", std::to_string(artistId(song.artist)))
        .Text("artistName", song.artist)
        .Text("albumName", song.album)
        .Text("songPicSmall", link(request, cover))
        .Text("songPicBig", link(request, cover))
        .Text("lrcLink", LyricPath(song))
        .Text("version", "")
        .Number("copyType", 1)
        .Text("time", std::to_string(song.seconds))
        .Number("linkCode", kSuccess)
        .Text("songLink", songLink)
        .Text("showLink", songLink)
        .Text("format", flac ? "flac" : "mp3")
        .Number("rate", rate)
        .Text("size", std::to_string(available ? FileSize(song, rate) : 0))
        .Text("relateStatus", "0")
        .Text("resourceType", "0")
        .Text("source", "web")
        .Done();
}

Reply songLink(const ServiceData& data, const Request& request) {
    const auto query = ParseQuery(request.target);
    const auto ids = query.find("songIds");
    if (ids == query.end()) return badRequest("missing parameter: songIds");
    // Without parameters, the rate is 128 and the format is mp3.
    int rate = 128;
    if (const auto rateText = query.find("rate"); rateText != query.end()) {
        const auto asked = ParseCount(rateText->second);
        if (!asked) return badRequest("rate is not a number: " + rateText->second);
        rate = *asked;
    }
    std::string format = "mp3";
    if (const auto type = query.find("type"); type != query.end()) format = type->second;
    if (format != "mp3" && format != "flac") return badRequest("unknown type: " + format);

    JsonArray songList;
    bool found = false;
    for (const std::string& idText : splitIds(ids->second)) {
        const auto id = ParseCount(idText);
        // Ids that are not numbers or not in the catalogue are skipped without an error.
        const Song* song = id ? data.catalogue.FindSong(*id) : nullptr;
        if (!song) continue;
        songList.Raw(songLinkElement(data, request, *song, format, rate));
        found = true;
    }
    // When no id matches, the reply is still HTTP 200, with errorCode 22005.
    if (!found) {
        return reply(JsonObject()
                         .Number("errorCode", kSongNotFound)
                         .Text("errorMessage", "song not found")
                         .Done());
    }
    return reply(JsonObject()
                     .Number("errorCode", kSuccess)
                     .Raw("data", JsonObject()
                                      .Text("xcode", xcode(data.catalogue.Songs().front(), rate))
                                      .Raw("songList", songList.Done())
                                      .Done())
                     .Done());
}

} // namespace

// Dispatches by exact path only; query text is not part of request.path here.
std::optional<Reply> EndpointReply(const ServiceData& data, const Request& request) {
    if (request.path == "/info/suggestion") return suggestion(data, request);
    if (request.path == "/v1/restserver/ting") return chart(data, request);
    if (request.path == "/data/music/fmlink") return songLink(data, request);
    return std::nullopt;
}

} // namespace melvanto::music_service
