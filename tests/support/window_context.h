#pragma once
// The platform context the window tests hand their windows: every service role on the
// test's server, the usual request limits, GBK (code page 936), so that the lossy paths
// show, and a browser launcher that fails the test, so that no test starts the desktop's
// browser unless it puts a launcher of its own in place. A fixture makes the context's
// code page the one of its run with SetAnsiCodePage.

#include "app/platform_context.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace melvanto::test {

inline PlatformContext WindowContext(std::string_view host) {
    PlatformContext context;
    context.hosts = ServiceHosts::AllOn(host);
    context.ansiCodePage = "GBK";
    context.launchBrowser = [](const std::string& address) {
        ADD_FAILURE() << "the browser was started with " << address;
    };
    return context;
}

} // namespace melvanto::test
