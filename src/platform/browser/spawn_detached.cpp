#include "platform/browser/spawn_detached.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace melvanto {

SpawnResult SpawnDetached(const std::string& program, const std::string& argument) {
    std::string programArg = program;
    std::string textArg = argument;
    char* argv[] = {programArg.data(), textArg.data(), nullptr};
    SpawnResult result;
    result.error = posix_spawnp(&result.pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (result.error != 0) {
        result.pid = -1;
        return result;
    }
    // The only way to reap a child without blocking the GUI thread and without taking over
    // SIGCHLD for the whole process.
    std::thread([pid = result.pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) == -1 && errno == EINTR) {
        }
    }).detach();
    return result;
}

} // namespace melvanto
