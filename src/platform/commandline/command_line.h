#pragma once
// Reading the program's own options from its command line, beside the windowing platform's
// own (-platform NAME, -display DISPLAY, -style NAME, ...), which are recognised and left
// to the platform.
//
//     const ParsedArguments parsed = ParseArguments(argc, argv, {{{"service"}, "HOST:PORT"}});
//     if (!parsed.error.empty()) ...                 // unknown option, value missing, ...
//     if (const std::string* address = parsed.Value("service")) ...

#include <map>
#include <string>
#include <vector>

namespace melvanto::cmdline {

struct Option {
    // Its names without dashes: "service", or {"h", "help"}. Each works with one dash or two.
    std::vector<std::string> names;
    // What its value stands for ("HOST:PORT"); empty for a switch, which takes none.
    std::string valueName;
};

struct ParsedArguments {
    // One line saying what is wrong; empty when every argument was understood.
    std::string error;
    // The options given, by their first name: the value, or "" for a switch. Given twice,
    // the last value counts.
    std::map<std::string, std::string> given;

    bool Has(const std::string& name) const { return given.count(name) != 0; }
    const std::string* Value(const std::string& name) const;
};

// Reads argv[1..argc) (in the locale's encoding); argv itself is left as it is, for the
// windowing platform. Arguments that are no option are errors: the program takes none.
ParsedArguments ParseArguments(int argc, const char* const* argv,
                               const std::vector<Option>& options);

} // namespace melvanto::cmdline
