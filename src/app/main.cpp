// Melvanto: finds songs on the music service and hands their download addresses to the
// browser. Reads no settings; its only options say where the service is (and print help or
// the version). Without options it runs on its own service hosts.

#include "app/application.h"
#include "app/platform_context.h"
#include "app/program_options.h"
#include "platform/codepage/codepage.h"
#include "platform/gui/application.h"
#include "ui/searchMusic/search_form.h"

#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    using namespace melvanto;
    // Answered before the windowing runtime starts, so they need no display.
    const ProgramOptions options = ReadProgramOptions(argc, argv);
    switch (options.action) {
    case ProgramOptions::Action::ShowHelp:
        std::fputs(HelpText(kMusicSiteHost).c_str(), stdout);
        return 0;
    case ProgramOptions::Action::ShowVersion:
        std::fputs(VersionText().c_str(), stdout);
        return 0;
    case ProgramOptions::Action::Refuse:
        std::fprintf(stderr, "melvanto: %s\n%s", options.error.c_str(), UsageText().c_str());
        return 2;
    case ProgramOptions::Action::Run:
        break;
    }

    // The windowing runtime; it takes the locale from the environment. Requests go through
    // libcurl, not COM, so there is no apartment to join here and none to leave at the end.
    gui::Application platform(argc, argv);

    // What the windows take from the platform: the program's own service hosts unless
    // --service names another, the usual request limits, the locale's code page, settled
    // here for the whole run, and the desktop's browser.
    PlatformContext context;
    if (!options.service.empty()) context.hosts = ServiceHosts::AllOn(options.service);
    context.ansiCodePage = AnsiCodeSet();
    SetAnsiCodePage(context.ansiCodePage);

    int exitCode = 0;
    {
        Application application; // the title, failures to ReportFailure
        // The first window: the main window.
        application.Own(std::make_unique<TsearchForm>(context), searchForm);
        exitCode = application.Run(); // until the search window is closed
    }                                 // every window destroyed, hidden ones too
    return exitCode;
}
