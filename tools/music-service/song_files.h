#pragma once
// The song files behind the song links, as long as the link reply's size says (bit rate
// times duration), made on demand from the song, the format and the bit rate delivered, so
// every request for a file gets the same bytes and no file is ever held whole in memory.
//
// mp3: an ID3v2.4 tag (title and artist), then MPEG-1 Layer III frames of 44.1 kHz joint
// stereo at the bit rate, each with its header (padded frames where the rate needs them,
// as an encoder makes them); flac: the "fLaC" marker and a STREAMINFO block (44.1 kHz,
// 2 channels, 16 bits, the song's sample count). Frame payloads are noise: the files look
// right to a download or a tag reader, they do not play.

#include "catalogue.h"
#include "http_message.h"

#include <memory>
#include <string>

namespace melvanto::music_service {

// format "mp3" (rate 128, 192 or 320) or "flac" (rate: the song's FLAC rate).
std::shared_ptr<const Body> SongFileBody(const Song& song, const std::string& format, int rateKbps);

} // namespace melvanto::music_service
