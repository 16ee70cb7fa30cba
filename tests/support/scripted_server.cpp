/*
 * Implements the scripted loopback TCP server. Each builder call appends a closure to m_steps, and
 * Start runs them in order on one thread until the first StepFailed, which is stored for Finish.
 * Connection records, cue and signal counters, and the stop and done flags are shared between
 * threads under m_mutex, with m_changed waking whichever side waits. Waiting steps poll in short
 * slices against a deadline and the stop flag, so the thread is never left blocked.
 */
#include "support/scripted_server.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace melvanto::test {

namespace {

// This is the only exception run catches; a failing step turns into the recorded failure, and the
// remaining steps are skipped.
struct StepFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// It reads errno, so call it before anything else that may change errno.
std::string systemError(const char* call) {
    return std::string(call) + ": " + std::strerror(errno);
}

} // namespace

ScriptedServer::ScriptedServer(const char* address) {
    m_listenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0) throw std::runtime_error(systemError("socket"));
    int on = 1;
    setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in bound{};
    bound.sin_family = AF_INET;
    if (inet_pton(AF_INET, address, &bound.sin_addr) != 1) {
        close(m_listenFd);
        throw std::runtime_error(std::string("not an IPv4 address: ") + address);
    }
    socklen_t length = sizeof bound;
    // The port stays zero from the value-initialised address, so bind lets the system choose one
    // and getsockname reads it back.
    if (bind(m_listenFd, reinterpret_cast<sockaddr*>(&bound), sizeof bound) != 0 ||
        listen(m_listenFd, 16) != 0 ||
        getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&bound), &length) != 0) {
        // The message is taken before close, which may overwrite errno.
        std::string what = systemError("bind/listen");
        close(m_listenFd);
        throw std::runtime_error(what);
    }
    m_port = ntohs(bound.sin_port);
}

ScriptedServer::~ScriptedServer() {
    {
        std::lock_guard lock(m_mutex);
        // Setting m_stop under the lock and notifying wakes WaitForCue and Pause; waitFor notices
        // it within one poll slice.
        m_stop = true;
    }
    m_changed.notify_all();
    // The thread is joined before the sockets close, so it never touches a closed descriptor.
    if (m_thread.joinable()) m_thread.join();
    for (Connection& connection : m_connections)
        if (connection.fd >= 0) close(connection.fd);
    close(m_listenFd);
}

ScriptedServer& ScriptedServer::Accept() {
    m_steps.push_back([this] {
        waitFor(m_listenFd, POLLIN, "Accept");
        int fd = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) throw StepFailed(systemError("accept"));
        // Connections are added under the lock because Received and ConnectionCount read them from
        // the test thread.
        std::lock_guard lock(m_mutex);
        m_connections.push_back(Connection{fd, {}, 0});
    });
    return *this;
}

ScriptedServer& ScriptedServer::Send(std::string bytes) {
    m_steps.push_back([this, bytes = std::move(bytes)] {
        size_t sent = 0;
        while (sent < bytes.size()) {
            waitFor(current().fd, POLLOUT, "Send");
            // send may write only part of the bytes, and the loop resumes at the offset.
            // MSG_NOSIGNAL turns a write to a departed peer into an error instead of SIGPIPE.
            ssize_t n = send(current().fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n < 0) {
                if (errno == EINTR) continue;
                throw StepFailed(systemError("send"));
            }
            sent += static_cast<size_t>(n);
        }
    });
    return *this;
}

ScriptedServer& ScriptedServer::ReceiveUntil(std::string marker) {
    m_steps.push_back([this, marker = std::move(marker)] {
        for (;;) {
            {
                std::lock_guard lock(m_mutex);
                Connection& connection = current();
                // The search starts at consumed, so bytes an earlier step consumed cannot match
                // again: a four-byte marker found at 26 leaves consumed at 30.
                size_t at = connection.received.find(marker, connection.consumed);
                if (at != std::string::npos) {
                    connection.consumed = at + marker.size();
                    return;
                }
            }
            // The lock is dropped before reading, which can wait up to the step limit, so the test
            // thread can still call Received meanwhile.
            if (!receiveSome("ReceiveUntil"))
                throw StepFailed("ReceiveUntil: the client closed before \"" + marker + "\"");
        }
    });
    return *this;
}

ScriptedServer& ScriptedServer::ReceiveBytes(size_t count) {
    m_steps.push_back([this, count] {
        for (;;) {
            {
                std::lock_guard lock(m_mutex);
                Connection& connection = current();
                // Only unconsumed bytes count: with 15 received, 10 consumed and count 8, one more
                // read is needed.
                if (connection.received.size() - connection.consumed >= count) {
                    connection.consumed += count;
                    return;
                }
            }
            if (!receiveSome("ReceiveBytes"))
                throw StepFailed("ReceiveBytes: the client closed before " + std::to_string(count) +
                                 " bytes");
        }
    });
    return *this;
}

ScriptedServer& ScriptedServer::ReceiveUntilClose() {
    m_steps.push_back([this] {
        while (receiveSome("ReceiveUntilClose")) {
        }
        std::lock_guard lock(m_mutex);
        current().consumed = current().received.size();
    });
    return *this;
}

ScriptedServer& ScriptedServer::WaitForCue() {
    m_steps.push_back([this] {
        std::unique_lock lock(m_mutex);
        // Counts are used rather than a flag, so a Cue given before this step is reached is kept,
        // and each WaitForCue takes exactly one.
        bool cued = m_changed.wait_for(lock, m_stepLimit,
                                       [this] { return m_stop || m_cues > m_cuesTaken; });
        // Stop wins over a cue that is also pending.
        if (m_stop) throw StepFailed("WaitForCue: stopped");
        if (!cued) throw StepFailed("WaitForCue: no cue within the step limit");
        ++m_cuesTaken;
    });
    return *this;
}

ScriptedServer& ScriptedServer::Pause(std::chrono::milliseconds duration) {
    m_steps.push_back([this, duration] {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, duration, [this] { return m_stop; });
        if (m_stop) throw StepFailed("Pause: stopped");
    });
    return *this;
}

ScriptedServer& ScriptedServer::Signal() {
    m_steps.push_back([this] {
        {
            std::lock_guard lock(m_mutex);
            ++m_signals;
        }
        m_changed.notify_all();
    });
    return *this;
}

ScriptedServer& ScriptedServer::Close() {
    m_steps.push_back([this] {
        std::lock_guard lock(m_mutex);
        Connection& connection = current();
        // Shutting the sending side first lets the client see an orderly end of stream; setting fd
        // to -1 makes current() reject later steps and keeps the destructor from closing it again.
        shutdown(connection.fd, SHUT_WR);
        close(connection.fd);
        connection.fd = -1;
    });
    return *this;
}

ScriptedServer& ScriptedServer::Reset() {
    m_steps.push_back([this] {
        std::lock_guard lock(m_mutex);
        Connection& connection = current();
        // Linger on with a zero timeout makes close discard unsent data and send a reset.
        linger abort{1, 0};
        setsockopt(connection.fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        close(connection.fd);
        connection.fd = -1;
    });
    return *this;
}

void ScriptedServer::Start() {
    m_thread = std::thread([this] { run(); });
}

void ScriptedServer::Cue() {
    {
        std::lock_guard lock(m_mutex);
        ++m_cues;
    }
    m_changed.notify_all();
}

bool ScriptedServer::WaitForSignal() {
    std::unique_lock lock(m_mutex);
    bool signalled = m_changed.wait_for(lock, m_stepLimit,
                                        [this] { return m_signals > m_signalsSeen || m_done; });
    // A signal already given still counts even if the script has since ended; the result is false
    // only when none is pending.
    if (!signalled || m_signals <= m_signalsSeen) return false;
    ++m_signalsSeen;
    return true;
}

std::string ScriptedServer::Finish() {
    if (m_thread.joinable()) m_thread.join();
    std::lock_guard lock(m_mutex);
    return m_failure;
}

std::string ScriptedServer::Received(size_t index) const {
    std::lock_guard lock(m_mutex);
    return index < m_connections.size() ? m_connections[index].received : std::string();
}

size_t ScriptedServer::ConnectionCount() const {
    std::lock_guard lock(m_mutex);
    return m_connections.size();
}

void ScriptedServer::run() {
    try {
        for (Step& step : m_steps)
            step();
    } catch (const StepFailed& failure) {
        fail(failure.what());
    }
    {
        std::lock_guard lock(m_mutex);
        // This is set after success and failure alike, so WaitForSignal stops waiting once the
        // script is over.
        m_done = true;
    }
    m_changed.notify_all();
}

void ScriptedServer::fail(const std::string& what) {
    std::lock_guard lock(m_mutex);
    m_failure = what;
}

ScriptedServer::Connection& ScriptedServer::current() {
    // Steps work only on the newest connection; before any Accept, or once Close or Reset cleared
    // its fd, this fails the step.
    if (m_connections.empty() || m_connections.back().fd < 0)
        throw StepFailed("no open connection: the script needs an Accept() first");
    return m_connections.back();
}

void ScriptedServer::waitFor(int fd, short events, const char* step) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + m_stepLimit;
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stop) throw StepFailed(std::string(step) + ": stopped");
        }
        if (Clock::now() >= deadline)
            throw StepFailed(std::string(step) + ": nothing happened within the step limit");
        pollfd entry{fd, events, 0};
        // Polling in 20 ms slices rechecks the stop flag and the deadline; any returned event,
        // hangup or error included, ends the wait, and the next call reports it.
        int rc = poll(&entry, 1, 20);
        if (rc < 0 && errno != EINTR) throw StepFailed(systemError("poll"));
        if (rc > 0) return;
    }
}

bool ScriptedServer::receiveSome(const char* step) {
    int fd;
    {
        std::lock_guard lock(m_mutex);
        fd = current().fd;
    }
    waitFor(fd, POLLIN, step);
    char buffer[65536];
    ssize_t n;
    do {
        n = recv(fd, buffer, sizeof buffer, 0);
    } while (n < 0 && errno == EINTR);
    if (n < 0) throw StepFailed(systemError("recv"));
    if (n == 0) return false;
    std::lock_guard lock(m_mutex);
    current().received.append(buffer, static_cast<size_t>(n));
    return true;
}

} // namespace melvanto::test
