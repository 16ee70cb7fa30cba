#pragma once
// The strings the windows share for the whole run (ANSI, as the windows show them). Each
// is empty at start; who writes and who reads it is said beside it.

#include <string>

namespace melvanto {

// Song id of the list row handed over last; written by the search window's double-click
// before the detail window is made, read by the detail window's song-link request.
extern std::string CurrentSongId;

// Chart number of the chart button pressed last ("1", "2", "21" to "25"); written by the
// search window's chart buttons, read by its chart request.
extern std::string CurrentBillType;

// Bit rate and file format the song-link request asks for ("320" and "flac" on each
// creation of a detail window, then set by its quality buttons); read by its song-link
// request.
extern std::string CurrentRate;
extern std::string CurrentType;

} // namespace melvanto
