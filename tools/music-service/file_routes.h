#pragma once
// The files the song-link replies point at: cover pictures (/data2/pic/NAME), lyric
// files (/data2/lrc/ID.lrc) and song files (/data2/music/ID/ID_RATE.mp3 or .flac).

#include "http_message.h"
#include "service_data.h"

#include <optional>

namespace melvanto::music_service {

// The whole file the path names, or a 404 reply for a file path that names none; nullopt
// for a path outside the file folders.
std::optional<Reply> FileReply(const ServiceData& data, const std::string& path);

// Whether the path lies in one of the file folders.
bool IsFilePath(const std::string& path);
// Whether the path lies in the song files' folder.
bool IsSongFilePath(const std::string& path);
// Whether the path lies in the lyric files' folder.
bool IsLyricPath(const std::string& path);

} // namespace melvanto::music_service
