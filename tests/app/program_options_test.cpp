/*
 * Checks ReadProgramOptions, which turns a command line into one action (Run, ShowHelp,
 * ShowVersion or Refuse), a service address and, when it refuses, a one-line error. The read
 * helper puts the program name first, where argv[0] would be, so each case lists only its real
 * arguments. The tests cover both spellings of --service, options passed through to the GUI
 * platform, and the strict HOST:PORT form of the address.
 */
#include "app/program_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace melvanto;
using Action = ProgramOptions::Action;

namespace {

// The list is taken by value, so inserting the program name leaves the caller's list as it was.
// data() then serves as the argv array.
ProgramOptions read(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "melvanto");
    return ReadProgramOptions(static_cast<int>(arguments.size()), arguments.data());
}

} // namespace

TEST(ProgramOptions, NoneRunOnTheProgramsOwnHosts) {
    const ProgramOptions options = read({});
    EXPECT_EQ(options.action, Action::Run);
    // Without --service, the address is left empty.
    EXPECT_EQ(options.service, "");
}

// "--service VALUE", "--service=VALUE" and the single-dash form are all read the same way. An IPv6
// host in brackets is accepted, and when the option is repeated the last value wins.
TEST(ProgramOptions, ServiceTakesTheAddressInEitherSpelling) {
    const struct {
        std::vector<const char*> arguments;
        std::string service;
    } cases[] = {
        {{"--service", "127.0.0.1:9000"}, "127.0.0.1:9000"},
        {{"--service=music.example:80"}, "music.example:80"},
        {{"-service", "localhost:65535"}, "localhost:65535"},
        {{"--service", "[::1]:8707"}, "[::1]:8707"},
        {{"--service", "a:1", "--service", "b:2"}, "b:2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.service);
        const ProgramOptions options = read(c.arguments);
        EXPECT_EQ(options.action, Action::Run);
        EXPECT_EQ(options.service, c.service);
    }
}

// Platform options and their values (-platform, -display, -reverse, -style=, -qwindowtitle) are
// passed over without error, and --service is still read from among them. The streamed error shows
// why if the action is not Run.
TEST(ProgramOptions, PlatformOptionsAreLeftToThePlatform) {
    const ProgramOptions options = read({"-platform", "offscreen", "-display", ":3", "--service",
                                         "h:1", "-reverse", "-style=Fusion", "-qwindowtitle", "x"});
    EXPECT_EQ(options.action, Action::Run) << options.error;
    EXPECT_EQ(options.service, "h:1");
}

TEST(ProgramOptions, HelpAndVersion) {
    EXPECT_EQ(read({"--help"}).action, Action::ShowHelp);
    EXPECT_EQ(read({"-h"}).action, Action::ShowHelp);
    EXPECT_EQ(read({"--version"}).action, Action::ShowVersion);
    // --help given after --version still yields help.
    EXPECT_EQ(read({"--version", "--help"}).action, Action::ShowHelp);
}

// An unknown option is named without its dashes, while value errors quote the option with its
// dashes. A bare word is an unexpected argument, and after "--" even a platform option counts as
// one.
TEST(ProgramOptions, MistakesAreRefusedWithOneLine) {
    const struct {
        std::vector<const char*> arguments;
        std::string error;
    } cases[] = {
        {{"--bogus"}, "Unknown option 'bogus'."},
        {{"-x"}, "Unknown option 'x'."},
        {{"--service"}, "Missing value after '--service'."},
        {{"--version=2"}, "Unexpected value after '--version'."},
        {{"song"}, "Unexpected argument 'song'."},
        {{"--service", "h:1", "--", "-platform"}, "Unexpected argument '-platform'."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const ProgramOptions options = read(c.arguments);
        EXPECT_EQ(options.action, Action::Refuse);
        EXPECT_EQ(options.error, c.error);
    }
}

// Every address gets the same message quoting it. A port of 0, a port above 65535, a signed or
// padded port, a scheme, a path, a user part, a space, a leading dash, an unbracketed IPv6 host,
// and brackets holding nothing or a host name are all refused.
TEST(ProgramOptions, MalformedServiceAddressesAreRefused) {
    for (const char* address :
         {"", "127.0.0.1", "127.0.0.1:", ":8707", "host:0", "host:65536", "host:99999999999",
          "host:+80", "host:80x", "host: 80", "ho st:80", "http://host:80", "host:80/path",
          "user@host:80", "-host:80", "::1:8707", "[::1]", "[]:80", "[host]:80"}) {
        SCOPED_TRACE(address);
        const ProgramOptions options = read({"--service", address});
        EXPECT_EQ(options.action, Action::Refuse);
        EXPECT_EQ(options.error, std::string("'").append(address).append(
                                     "' is no service address: expected HOST:PORT."));
    }
}
