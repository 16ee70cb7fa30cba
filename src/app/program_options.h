#pragma once
// The program's options. Without any it runs on its own service hosts, as it always has.
//
//     melvanto [--service HOST:PORT] [--help] [--version]

#include <string>
#include <string_view>

namespace melvanto {

struct ProgramOptions {
    enum class Action { Run, ShowHelp, ShowVersion, Refuse };
    Action action = Action::Run;
    // --service: the one host for all three service roles; empty for the program's own.
    std::string service;
    // For Refuse: one line saying what is wrong.
    std::string error;
};

// Reads the options; the windowing platform's own (-platform, -display, ...) are left to it.
ProgramOptions ReadProgramOptions(int argc, const char* const* argv);

// The usage line, the help (defaultService: the address the program uses without
// --service) and the version line, each ending in a line break.
std::string UsageText();
std::string HelpText(std::string_view defaultService);
std::string VersionText();

} // namespace melvanto
