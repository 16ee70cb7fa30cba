// Pictures of the windows for the documentation, taken offscreen against the stand-in
// music service (tools/music-service), which must be running.
//
//   screenshots DIR [--host HOST:PORT]      (default: the program's own hosts)

#include "detail_window_shot.h"
#include "search_window_shot.h"

#include "app/application.h"
#include "platform/gui/application.h"
#include "service/service_hosts.h"
#include "ui/searchMusic/search_form.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>

using namespace melvanto;

namespace {

// hosts stays default-constructed when there is no --host.
struct Arguments {
    std::string dir;
    ServiceHosts hosts;
};

// Refuses a second directory, any other argument starting with "-", and a trailing --host with no
// value, while a repeated --host keeps the last. nullopt leads to the usage line.
std::optional<Arguments> parseArguments(int argc, char** argv) {
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--host" && i + 1 < argc)
            arguments.hosts = ServiceHosts::AllOn(argv[++i]);
        else if (arguments.dir.empty() && !argument.starts_with("-"))
            arguments.dir = argument;
        else
            return std::nullopt;
    }
    // A directory is required.
    if (arguments.dir.empty()) return std::nullopt;
    return arguments;
}

// The form is built with only the hosts set in its context, passed to application.Own together
// with searchForm, and shown before any shot is taken.
void showSearchWindow(Application& application, const ServiceHosts& hosts) {
    PlatformContext context;
    context.hosts = hosts;
    application.Own(std::make_unique<TsearchForm>(context), searchForm);
    searchForm->Show();
}

} // namespace

int main(int argc, char** argv) {
    // Offscreen unless the environment chooses another platform.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The platform application is made before the arguments are read and before any window.
    gui::Application platform(argc, argv);
    const std::optional<Arguments> arguments = parseArguments(argc, argv);
    if (!arguments) {
        // Bad arguments end the run with status 2.
        std::fprintf(stderr, "usage: screenshots DIR [--host HOST:PORT]\n");
        return 2;
    }
    // Both shots are taken after the search window is shown, the search window first; any thrown
    // std::exception ends the run with status 1.
    try {
        Application application;
        showSearchWindow(application, arguments->hosts);
        screenshots::ShootSearchWindow(arguments->dir);
        screenshots::ShootDetailWindow(arguments->dir);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "screenshots: %s\n", failure.what());
        return 1;
    }
    return 0;
}
