#include "service_child.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace melvanto::launcher {

namespace {

long long nowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

// Reads up to the first line break; empty when the pipe closed or time ran out first.
std::string readFirstLine(int fd, int timeoutMs) {
    const long long deadline = nowMs() + timeoutMs;
    std::string line;
    while (line.size() < 16) {
        const long long left = deadline - nowMs();
        if (left <= 0) return {};
        pollfd waiting{fd, POLLIN, 0};
        const int ready = poll(&waiting, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return {};
        char c = 0;
        const ssize_t got = read(fd, &c, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return {};
        if (c == '\n') return line;
        line += c;
    }
    return {};
}

int portOf(const std::string& line) {
    if (line.empty() || line.size() > 5) return 0;
    int port = 0;
    for (char c : line) {
        if (c < '0' || c > '9') return 0;
        port = port * 10 + (c - '0');
    }
    return port <= 65535 ? port : 0;
}

void endChild(pid_t pid) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

} // namespace

ServiceChild StartServiceChild(const std::string& program, int timeoutMs) {
    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        const int error = errno;
        close(output[0]);
        close(output[1]);
        throw std::runtime_error(std::string("cannot start a process: ") + std::strerror(error));
    }
    if (pid == 0) {
        // Only async-signal-safe calls from here to the exec.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(1); // the parent ended before the line above
        // The service names its port once; later writes to the closed pipe must not kill it.
        signal(SIGPIPE, SIG_IGN);
        dup2(output[1], STDOUT_FILENO);
        const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (quiet >= 0) dup2(quiet, STDERR_FILENO); // its log of every request
        execl(program.c_str(), program.c_str(), "--port", "0", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(output[1]);
    const int port = portOf(readFirstLine(output[0], timeoutMs));
    close(output[0]);
    if (port == 0) {
        endChild(pid);
        throw std::runtime_error(program + " named no port");
    }
    return {pid, port};
}

} // namespace melvanto::launcher
