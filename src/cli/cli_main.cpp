// melvanto-cli: the windows' searches, charts and song links for scripts (--help).

#include "cli/cli_run.h"

#include <clocale>
#include <cstdio>

int main(int argc, char** argv) {
    // Takes the locale from the environment before any argument is read or converted.
    std::setlocale(LC_ALL, "");
    std::string out;
    std::string err;
    // The rows and the messages are gathered in strings and written only after RunCli returns,
    // stdout first.
    const int status = melvanto::RunCli(std::vector<std::string>(argv + 1, argv + argc), out, err);
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fwrite(err.data(), 1, err.size(), stderr);
    // A failed flush of stdout turns even a successful run into a failure.
    if (std::fflush(stdout) != 0) {
        std::fputs("melvanto-cli: cannot write the output\n", stderr);
        return melvanto::kExitFailure;
    }
    return status;
}
