#pragma once
// Starting a program without waiting for it.

#include <string>
#include <sys/types.h>

namespace melvanto {

struct SpawnResult {
    // The child's process id, or -1 when it could not be started.
    pid_t pid = -1;
    // Why it could not be started (an errno value: ENOENT when the program is not in PATH,
    // EACCES when it cannot be run), 0 when it was.
    int error = 0;
};

// Starts the program (looked up in PATH) with one argument, no shell. A background thread
// waits for the child, so the caller never blocks and no zombie remains; what the child
// does after it started is not looked at.
SpawnResult SpawnDetached(const std::string& program, const std::string& argument);

} // namespace melvanto
