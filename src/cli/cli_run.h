#pragma once
// One run of melvanto-cli: reads the arguments, asks the service, writes the rows to
// `out` and a failure's message (one line) to `err`, and gives the exit status.

#include <string>
#include <vector>

namespace melvanto {

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitDiffers = 3;

// arguments: argv[1..argc).
int RunCli(const std::vector<std::string>& arguments, std::string& out, std::string& err);

} // namespace melvanto
