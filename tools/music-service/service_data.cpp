/*
 * Picks the mislabelled songs and builds the paths of the cover, lyric and song files that the
 * replies link to.
 */
#include "service_data.h"

#include <algorithm>
#include <random>

namespace melvanto::music_service {

void MislabelSongs(ServiceData& data, int percent, std::uint64_t seed) {
    std::vector<int32_t> ids;
    for (const Song& song : data.catalogue.Songs())
        ids.push_back(song.id);
    std::mt19937_64 random(seed);
    std::shuffle(ids.begin(), ids.end(), random);
    // Ids are taken in catalogue order, shuffled by the seeded engine and cut to the first share,
    // with percent clamped to 0..100, so 7 songs at 50 percent keep 3.
    ids.resize(ids.size() * static_cast<size_t>(std::clamp(percent, 0, 100)) / 100);
    // This replaces any earlier set.
    data.mislabelled = std::set<int32_t>(ids.begin(), ids.end());
}

std::string CoverPath(const ServiceData& data, const Song& song) {
    // A negative cover index means none; otherwise it indexes data.covers.
    if (song.cover < 0) return {};
    return "/data2/pic/" + data.covers[static_cast<size_t>(song.cover)].name;
}

std::string LyricPath(const Song& song) {
    if (!song.hasLyrics) return {};
    return "/data2/lrc/" + std::to_string(song.id) + ".lrc";
}

std::string SongFilePath(const Song& song, const std::string& format, int rateKbps) {
    const std::string id = std::to_string(song.id);
    // Every format but "flac" gives ".mp3", so id 42 as mp3 at 320 becomes
    // "/data2/music/42/42_320.mp3".
    const std::string extension = format == "flac" ? "flac" : "mp3";
    return "/data2/music/" + id + "/" + id + "_" + std::to_string(rateKbps) + "." + extension;
}

} // namespace melvanto::music_service
