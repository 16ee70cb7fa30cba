// The two output formats of the command line, and its usage errors.

#include "cli/cli_run.h"
#include "cli/row_output.h"
#include "platform/codepage/codepage.h"
#include "json/json_parser.h"
#include "json/json_value.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace melvanto;

namespace {

// The name holds a tab, a newline, a backslash and a carriage return, so both output formats must
// escape them. The size is an integer, not a string.
const OutputRow kRow = {{u"id", std::u16string(u"207300")},
                        {u"name", std::u16string(u"时光\t微光\n\\x\r")},
                        {u"size", int64_t{14080000}}};

} // namespace

TEST(RowOutput, TabSeparatedFieldsStayOnOneLine) {
    SetAnsiCodePage("UTF-8");
    // The header is the row's keys, in row order, joined by tabs.
    EXPECT_EQ(TsvHeaderLine(kRow), "id\tname\tsize\n");
    EXPECT_EQ(TsvLine(kRow),
              "207300\t\xE6\x97\xB6\xE5\x85\x89\\t\xE5\xBE\xAE\xE5\x85\x89\\n\\\\x\\r\t"
              "14080000\n");
    SetAnsiCodePage("");
}

TEST(RowOutput, JsonLineReadsBackAsTheRow) {
    SetAnsiCodePage("UTF-8");
    const std::string line = JsonLine(kRow);
    ASSERT_EQ(line.back(), '\n');
    // The only newline is the final one; the escaped control characters add none inside the JSON.
    EXPECT_EQ(line.find('\n'), line.size() - 1);
    const IJsonValue object = ParseJson(Utf8ToWide(line));
    ASSERT_TRUE(object);
    EXPECT_EQ(object->Lookup(u"id")->StringValue(), u"207300");
    EXPECT_EQ(object->Lookup(u"name")->StringValue(), u"时光\t微光\n\\x\r");
    // The integer field stays a JSON integer rather than becoming a string.
    EXPECT_EQ(object->Lookup(u"size")->Kind(), JsonKind::Integer);
    EXPECT_EQ(object->Lookup(u"size")->IntegerValue(), 14080000);
    SetAnsiCodePage("");
}

// Each line covers a different usage error: a missing or extra argument, a value out of range, a
// flag given without its value or with a command that does not take it, a conflicting pair of
// flags, or a bad service address.
TEST(CliUsage, BadCommandLinesExitWithTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"play", "x"},
        {"search"},
        {"search", ""},
        {"search", "a", "b"},
        {"chart", "99"},
        {"chart", "热门"},
        {"link"},
        {"link", "1", "--rate", "256"},
        {"link", "1", "--type", "wav"},
        {"link", "1", "--rate"},
        {"search", "a", "--check"},
        {"chart", "1", "--rate", "128"},
        {"search", "a", "--json", "--header"},
        {"search", "a", "--service", "localhost"},
        {"search", "a", "--service", "host:0"},
        {"search", "a", "--verbose"},
    };
    for (const auto& arguments : cases) {
        std::string joined;
        // The joined arguments only label a failing case in the trace.
        for (const std::string& argument : arguments)
            joined += argument + " ";
        SCOPED_TRACE(joined);
        std::string out;
        std::string err;
        EXPECT_EQ(RunCli(arguments, out, err), kExitUsage);
        EXPECT_EQ(out, "");
        // Usage errors print one line on err that starts with the program name, and nothing on
        // out.
        EXPECT_EQ(err.rfind("melvanto-cli: ", 0), 0u) << err;
        EXPECT_EQ(err.find('\n'), err.size() - 1);
    }
}

TEST(CliUsage, HelpNamesEveryCommandWithAnExample) {
    // All three ways of asking for help exit with kExitDone and print to out only.
    for (const char* asked : {"--help", "-h", "help"}) {
        std::string out;
        std::string err;
        EXPECT_EQ(RunCli({asked}, out, err), kExitDone);
        EXPECT_EQ(err, "");
        for (const char* example :
             {"melvanto-cli search ", "melvanto-cli chart ", "melvanto-cli link ",
              "melvanto-cli get ", "--check", "--any-quality", "-o, --output FILE", "--json",
              "--header", "--service HOST:PORT", "127.0.0.1:8707"})
            EXPECT_NE(out.find(example), std::string::npos) << example;
    }
}
