/*
 * Turns the command line into one ProgramOptions action and builds the texts the caller prints. A
 * parse error refuses the run. After that, help wins over version, and version wins over
 * --service. --service is kept only when it passes IsServiceAddress; otherwise the run is refused
 * with a message that quotes the value.
 */
#include "app/program_options.h"

#include "base/service_address.h"
#include "platform/commandline/command_line.h"

namespace melvanto {

ProgramOptions ReadProgramOptions(int argc, const char* const* argv) {
    // The help option has the names "h" and "help" and is asked for below by its first name, "h".
    const cmdline::ParsedArguments parsed = cmdline::ParseArguments(
        argc, argv, {{{"service"}, "HOST:PORT"}, {{"h", "help"}, ""}, {{"version"}, ""}});
    ProgramOptions options;
    if (!parsed.error.empty()) {
        options.action = ProgramOptions::Action::Refuse;
        options.error = parsed.error;
    } else if (parsed.Has("h")) {
        options.action = ProgramOptions::Action::ShowHelp;
    } else if (parsed.Has("version")) {
        options.action = ProgramOptions::Action::ShowVersion;
    } else if (const std::string* service = parsed.Value("service")) {
        if (IsServiceAddress(*service)) {
            options.service = *service;
        } else {
            options.action = ProgramOptions::Action::Refuse;
            options.error = "'" + *service + "' is no service address: expected HOST:PORT.";
        }
    }
    return options;
}

std::string UsageText() {
    return "Usage: melvanto [--service HOST:PORT] [--help] [--version]\n";
}

std::string HelpText(std::string_view defaultService) {
    // The default address is spliced into the text, so help shows what the program uses without
    // --service.
    return UsageText() +
           "\n"
           "Finds songs on a music web service and hands their download addresses to the\n"
           "browser.\n"
           "\n"
           "Options:\n"
           "  --service HOST:PORT  use the music service at HOST:PORT for the search, the\n"
           "                       charts and the song links (default: " +
           std::string(defaultService) +
           ")\n"
           "  -h, --help           show this help and exit\n"
           "  --version            show the version and exit\n"
           "\n"
           "Qt's own options (-platform NAME, -display DISPLAY, -style NAME, ...) work as in\n"
           "every Qt program.\n";
}

std::string VersionText() {
    // MELVANTO_VERSION must expand to a string literal for this adjacent-literal concatenation to
    // compile.
    return "melvanto " MELVANTO_VERSION "\n";
}

} // namespace melvanto
