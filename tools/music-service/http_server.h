#pragma once
// The service's HTTP/1.1 server: an event loop a core (non-blocking sockets and epoll), so
// idle and slow clients hold no thread and cost only their socket and a bounded buffer.
// The handler and the logger are called from every loop at once.
//
// What a connection may take:
//   - a request head of at most 64 KiB and 100 header lines (431 beyond, then a close);
//   - kHeadLimit to send a whole head once it has begun, kIdleLimit between requests,
//     kWriteLimit without taking any of a reply: past these the connection is cut;
//   - kMostRequests requests; the last reply says "Connection: close".
// Request bodies are never read: a request that declares one gets its reply, then the
// connection is closed.

#include "http_message.h"

#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace melvanto::music_service {

inline constexpr auto kHeadLimit = std::chrono::seconds(10);
inline constexpr auto kIdleLimit = std::chrono::seconds(5);
inline constexpr auto kWriteLimit = std::chrono::seconds(10);
inline constexpr int kMostRequests = 1000;
inline constexpr int kListenQueue = 1024;

// The port is taken by another socket.
class PortInUse : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class HttpServer {
public:
    using Handler = std::function<Reply(const Request&)>;
    // Called with each request and the reply it gets; for a request that could not be
    // read the request has an empty method, and the start of its first line as target.
    using Logger = std::function<void(const Request&, const Reply&)>;

    // Listens on 127.0.0.1:port (0: a free port). Throws PortInUse, or std::runtime_error
    // for other failures.
    HttpServer(int port, Handler handler, Logger logger);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    int Port() const { return m_port; }
    // Serves until one of the signals (blocked by the caller) arrives.
    void Run(const sigset_t& stopSignals);

private:
    int m_listener = -1;
    int m_port = 0;
    Handler m_handler;
    Logger m_logger;
};

} // namespace melvanto::music_service
