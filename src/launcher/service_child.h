#pragma once
// The stand-in music service as a child that cannot outlive this process: it gets SIGTERM
// when the process ends in any way (exit, kill, crash), also after this process has
// replaced itself with another program.

#include <string>
#include <sys/types.h>

namespace melvanto::launcher {

struct ServiceChild {
    pid_t pid = 0;
    int port = 0;
};

// Starts `program --port 0` and reads the port it names on its first line. Throws
// std::runtime_error (the child then ended) when it cannot be started or names no port
// within timeoutMs.
ServiceChild StartServiceChild(const std::string& program, int timeoutMs);

} // namespace melvanto::launcher
