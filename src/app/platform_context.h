#pragma once
// What the windows take from the platform, in one object: where the music service is, the
// limits of its requests, the ANSI code page of the run and what starts the browser. main
// builds the program's own and hands it to the first window, which hands it on to every
// detail window; a test builds its own (a recording browser, short limits, a pinned code
// page) for the windows it makes.
//
// The code page is the one value the windows do not read from here: the conversions of
// every layer use it, so main makes it the code page of the run (SetAnsiCodePage) at
// start-up, before the first window exists.

#include "platform/browser/browser.h"
#include "platform/httprequest/request_limits.h"
#include "service/service_hosts.h"

#include <string>

namespace melvanto {

struct PlatformContext {
    ServiceHosts hosts;
    // Every service request of the windows keeps to these.
    RequestLimits requestLimits;
    // The codeset of the ANSI code page, e.g. "UTF-8" or "GBK" (code page 936).
    std::string ansiCodePage;
    // Starts the browser with the web addresses the detail windows hand over.
    BrowserLauncher launchBrowser = LaunchBrowser;
};

} // namespace melvanto
