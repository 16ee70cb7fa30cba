#pragma once
// Everything the handlers serve, made once when the service starts.

#include "catalogue.h"
#include "covers.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace melvanto::music_service {

struct ServiceData {
    std::vector<Cover> covers = MakeCovers();
    Catalogue catalogue{static_cast<int>(covers.size())};
    // Ids of the songs (--mislabelled) whose 320 kbit/s MP3 and FLAC files are 128 kbit/s
    // MP3s, whatever their link replies claim.
    std::set<int32_t> mislabelled;
};

// Marks a seeded share of the songs (percent of them, rounded down) as mislabelled; the
// same seed marks the same songs.
void MislabelSongs(ServiceData& data, int percent, std::uint64_t seed);

// The path of each file the replies link to.
std::string CoverPath(const ServiceData& data, const Song& song); // "" when it has none
std::string LyricPath(const Song& song);                          // "" when it has none
std::string SongFilePath(const Song& song, const std::string& format, int rateKbps);

} // namespace melvanto::music_service
