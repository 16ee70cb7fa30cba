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

// Hands a web address (IsWebAddress) to the desktop's opener, xdg-open, as its one
// argument, unchanged: no shell, so spaces, quotes, "&" or ";" in it mean nothing
// special. Any other text fails with ENotWebAddress and starts nothing; an opener that
// cannot be started fails with EBrowserNotStarted. Returns once the opener is started:
// what it does then is not looked at. The child process is reaped in the background, so
// none is left behind as a zombie.
void OpenInBrowser(const std::string& text);

// Tests only: while a substitute is set, OpenInBrowser hands the web addresses to it
// instead of starting anything (other texts still fail); an empty function restores the
// real launcher.
void SubstituteBrowserForTesting(std::function<void(const std::string& text)> substitute);

} // namespace melvanto
