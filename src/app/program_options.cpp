#include "app/program_options.h"

#include "platform/commandline/command_line.h"

#include <algorithm>

namespace melvanto {

namespace {

bool isHostNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.';
}

bool isIpv6Character(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' ||
           c == '.';
}

bool isHost(std::string_view host) {
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        const std::string_view inside = host.substr(1, host.size() - 2);
        return inside.find(':') != std::string_view::npos &&
               std::all_of(inside.begin(), inside.end(), isIpv6Character);
    }
    return !host.empty() && host.front() != '-' && host.front() != '.' &&
           std::all_of(host.begin(), host.end(), isHostNameCharacter);
}

bool isPort(std::string_view port) {
    if (port.empty() || port.size() > 5) return false;
    long value = 0;
    for (char c : port) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= 65535;
}

} // namespace

bool IsServiceAddress(std::string_view address) {
    const auto colon = address.rfind(':');
    if (colon == std::string_view::npos) return false;
    return isHost(address.substr(0, colon)) && isPort(address.substr(colon + 1));
}

ProgramOptions ReadProgramOptions(int argc, const char* const* argv) {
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
    return "melvanto " MELVANTO_VERSION "\n";
}

} // namespace melvanto
