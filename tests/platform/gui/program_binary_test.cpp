// The program links the windowing layer but none of its test driver (testing.h), which
// lives in a library of its own for tests, benchmarks and tools.

#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The demangled names of the symbols the file defines, as nm lists them.
std::vector<std::string> definedSymbols(const std::string& path) {
    const std::string command = "nm -C --defined-only '" + path + "' 2>&1";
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
        const std::vector<std::string> symbols = definedSymbols(path);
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

} // namespace
