/*
 * Serves cover, lyric and song files under three path prefixes from the in-memory ServiceData.
 * FileReply chooses a handler by prefix and passes it the rest of the path. A handler returns
 * nullopt for a name it cannot resolve, and FileReply turns that into a 404. A path under none of
 * the prefixes gets nullopt and is left to other routes.
 */
#include "file_routes.h"

#include "http_wire.h"
#include "lyrics.h"
#include "query.h"
#include "song_files.h"

#include <string_view>

namespace melvanto::music_service {

namespace {

constexpr std::string_view kCovers = "/data2/pic/";
constexpr std::string_view kLyrics = "/data2/lrc/";
constexpr std::string_view kSongs = "/data2/music/";

bool startsWith(std::string_view text, std::string_view prefix) {
    // substr clamps to the text's length, so a text shorter than the prefix simply fails the
    // comparison.
    return text.substr(0, prefix.size()) == prefix;
}

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

Reply file(std::shared_ptr<const Body> body, std::string type) {
    Reply reply;
    reply.SetContent(std::move(body), std::move(type));
    return reply;
}

std::optional<Reply> cover(const ServiceData& data, std::string_view name) {
    // Linear search by exact name. The JPEG bytes are borrowed from data rather than owned, so
    // data must outlive the reply.
    for (const Cover& cover : data.covers)
        if (cover.name == name) return file(ViewBody(cover.jpeg), "image/jpeg");
    return std::nullopt;
}

std::optional<Reply> lyrics(const ServiceData& data, std::string_view name) {
    if (!endsWith(name, ".lrc")) return std::nullopt;
    // The four characters of ".lrc" are cut off, so "42.lrc" looks up song 42.
    const auto id = ParseCount(name.substr(0, name.size() - 4));
    const Song* song = id ? data.catalogue.FindSong(*id) : nullptr;
    // An unknown song and a song without lyrics both end in a 404.
    if (!song || !song->hasLyrics) return std::nullopt;
    return file(TextBody(MakeLyrics(*song)), "text/plain; charset=utf-8");
}

// "ID/ID_RATE.mp3" or "ID/ID_RATE.flac", at a rate the song has in that format.
std::optional<Reply> song(const ServiceData& data, std::string_view name) {
    const size_t slash = name.find('/');
    const size_t underscore = name.rfind('_');
    const size_t dot = name.rfind('.');
    // Worked case: "42/42_320.mp3" has slash 2, underscore 5 and dot 9, giving folder "42", file
    // id "42", rate "320" and format "mp3". The last '_' and the last '.' are used, and both must
    // come after the slash.
    if (slash == std::string_view::npos || underscore == std::string_view::npos ||
        dot == std::string_view::npos || underscore < slash || dot < underscore)
        return std::nullopt;
    const std::string_view folder = name.substr(0, slash);
    const std::string_view fileId = name.substr(slash + 1, underscore - slash - 1);
    const auto id = ParseCount(folder);
    const auto rate = ParseCount(name.substr(underscore + 1, dot - underscore - 1));
    const std::string format(name.substr(dot + 1));
    // The folder and the file's id must match as text, not only as numbers.
    const Song* song = id && folder == fileId ? data.catalogue.FindSong(*id) : nullptr;
    if (!song || !rate) return std::nullopt;
    // A mislabelled song's best files are its 128 kbit/s MP3 under their own names and
    // types, the fault a quality check must find.
    const bool mislabelled = data.mislabelled.count(song->id) != 0;
    // FLAC is served only when the song has a flacRate and only at exactly that rate.
    if (format == "flac" && song->flacRate > 0 && *rate == song->flacRate)
        return file(mislabelled ? SongFileBody(*song, "mp3", 128)
                                : SongFileBody(*song, format, *rate),
                    "audio/flac");
    // Every catalogued song has MP3 at all three rates. Any format other than "mp3" or "flac",
    // compared case-sensitively, falls through to a 404.
    if (format == "mp3" && (*rate == 128 || *rate == 192 || *rate == 320))
        return file(SongFileBody(*song, format, mislabelled && *rate == 320 ? 128 : *rate),
                    "audio/mpeg");
    return std::nullopt;
}

} // namespace

std::optional<Reply> FileReply(const ServiceData& data, const std::string& path) {
    std::optional<Reply> found;
    if (startsWith(path, kCovers))
        found = cover(data, std::string_view(path).substr(kCovers.size()));
    else if (startsWith(path, kLyrics))
        found = lyrics(data, std::string_view(path).substr(kLyrics.size()));
    else if (startsWith(path, kSongs))
        found = song(data, std::string_view(path).substr(kSongs.size()));
    else
        return std::nullopt;
    // A handler's nullopt becomes a 404 page, so every path with a file prefix gets some reply.
    return found ? std::move(found) : ErrorPage(404);
}

bool IsFilePath(const std::string& path) {
    return startsWith(path, kCovers) || startsWith(path, kLyrics) || startsWith(path, kSongs);
}

bool IsSongFilePath(const std::string& path) {
    return startsWith(path, kSongs);
}

bool IsLyricPath(const std::string& path) {
    return startsWith(path, kLyrics);
}

} // namespace melvanto::music_service
