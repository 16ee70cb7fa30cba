#pragma once
// Opening an address in the user's web browser.

#include "base/errors.h"

#include <functional>
#include <string>

namespace melvanto {

// A text that is not a web address: "Not a web address: \"<the text>\"".
class ENotWebAddress : public Exception {
public:
    using Exception::Exception;
};

// The desktop's opener could not be started: "No web browser could be started: xdg-open
// was not found", or the system's reason after "xdg-open: ".
class EBrowserNotStarted : public Exception {
public:
    using Exception::Exception;
};

// What starts a browser with a web address: the program's is LaunchBrowser; a test may
// hand the windows one that records the addresses instead.
using BrowserLauncher = std::function<void(const std::string& address)>;

// Hands the address to the desktop's opener, xdg-open, as its one argument, unchanged: no
// shell, so spaces, quotes, "&" or ";" in it mean nothing special. An opener that cannot
// be started fails with EBrowserNotStarted. Returns once the opener is started: what it
// does then is not looked at. The child process is reaped in the background, so none is
// left behind as a zombie.
void LaunchBrowser(const std::string& address);

// Hands a web address (IsWebAddress) to `launch`; any other text fails with
// ENotWebAddress and starts nothing.
void OpenInBrowser(const std::string& text, const BrowserLauncher& launch);

} // namespace melvanto
