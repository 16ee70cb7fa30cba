#pragma once
// The platform context the window tests hand their windows: every service role on the
// test's server, the usual request limits, GBK (code page 936), so that the lossy paths
// show, and the desktop's browser unless a test puts a recorder in its place. A fixture
// makes the context's code page the one of its run with SetAnsiCodePage.

#include "app/platform_context.h"

#include <string_view>

namespace melvanto::test {

inline PlatformContext WindowContext(std::string_view host) {
    PlatformContext context;
    context.hosts = ServiceHosts::AllOn(host);
    context.ansiCodePage = "GBK";
    return context;
}

} // namespace melvanto::test
