// The program links the windowing layer but none of its test driver (testing.h), which
// lives in a library of its own for tests, benchmarks and tools; and neither program nor
// any library of ours they link holds an entry point made for tests.

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The demangled names of the symbols of the file, as nm lists them: those it defines, or
// all it names.
std::vector<std::string> symbolsOf(const std::string& path, bool definedOnly = true) {
    const std::string command =
        std::string("nm -C ") + (definedOnly ? "--defined-only '" : "'") + path + "' 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return {};
    std::string output;
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        output.append(buffer, got);
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(ProgramBinaryTest, TheProgramAndItsGuiLibraryHoldNoTestDriver) {
    for (const std::string path : {MELVANTO_PROGRAM_PATH, MELVANTO_GUI_LIBRARY_PATH}) {
        SCOPED_TRACE(path);
        const std::vector<std::string> symbols = symbolsOf(path);
        bool hasWindowingLayer = false;
        for (const std::string& symbol : symbols) {
            if (symbol.find("melvanto::gui::ShowFailureBox") != std::string::npos)
                hasWindowingLayer = true;
            EXPECT_EQ(symbol.find("melvanto::gui::test::"), std::string::npos) << symbol;
        }
        // nm read the file: the layer the program does need is there.
        EXPECT_TRUE(hasWindowingLayer) << (symbols.empty() ? "no output" : symbols.front());
    }
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, separator);)
        parts.push_back(part);
    return parts;
}

// Tests build their own platform context and count sends themselves: the programs carry no
// setter, substitute or counter for them, neither defined nor called.
TEST(ProgramBinaryTest, TheProgramsAndTheirLibrariesHoldNoEntryPointForTests) {
    const std::vector<std::string> libraries = split(MELVANTO_PROGRAM_LIBRARY_PATHS, '|');
    // The walk over the links reached the platform layers.
    for (const char* layer :
         {"libmelvanto_platform_codepage.a", "libmelvanto_platform_socket.a",
          "libmelvanto_platform_browser.a", "libmelvanto_platform_httprequest.a"})
        EXPECT_TRUE(std::any_of(libraries.begin(), libraries.end(),
                                [layer](const std::string& path) { return path.ends_with(layer); }))
            << layer;
    std::vector<std::string> paths = {MELVANTO_PROGRAM_PATH, MELVANTO_CLI_PATH};
    paths.insert(paths.end(), libraries.begin(), libraries.end());
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const std::vector<std::string> symbols = symbolsOf(path, false);
        bool hasOurCode = false;
        for (const std::string& symbol : symbols) {
            if (symbol.find(" melvanto::") != std::string::npos) hasOurCode = true;
            EXPECT_EQ(symbol.find("ForTesting"), std::string::npos) << symbol;
        }
        EXPECT_TRUE(hasOurCode) << (symbols.empty() ? "no output" : symbols.front());
    }
}

} // namespace
