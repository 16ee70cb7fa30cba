/*
 * Serves HTTP/1.1 on a loopback TCP port, using several epoll event loops on their own threads.
 * HttpServer binds the listener. Run starts one Loop per core, up to kMostLoops, all sharing the
 * listener, handler and logger; it then waits for a stop signal and wakes every loop through one
 * eventfd. Each Loop owns its connections, indexed by descriptor: it accepts, buffers received
 * bytes, finds complete heads with HeadScanner, parses them with ParseHead, calls the handler and
 * writes head and body with sendmsg, answering pipelined requests in order. Each connection has a
 * phase and a deadline, and a sweep every kSweepEvery closes those past their deadline.
 */
#include "http_server.h"

#include "http_wire.h"
#include "request_head.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace melvanto::music_service {

namespace {

using Clock = std::chrono::steady_clock;

// Bytes taken per recv call. It is also the capacity above which an emptied receive buffer is
// freed.
constexpr size_t kReadPiece = 16 * 1024;
// Largest slice of a generated body copied into memory for one send.
constexpr size_t kWritePiece = 256 * 1024;
constexpr auto kSweepEvery = std::chrono::milliseconds(100);
constexpr size_t kLoggedLine = 200;
// Descriptors kept free for the listener, the epoll and stop descriptors and the log.
constexpr rlim_t kSpareDescriptors = 32;
// Event loops, one a core up to this many.
constexpr unsigned kMostLoops = 4;

std::runtime_error systemError(const std::string& what) {
    return std::runtime_error(what + ": " + std::strerror(errno));
}

enum class Phase {
    Waiting, // for the next request; nothing of it received yet
    Head,    // part of a head received
    Writing, // a reply
    Stalled  // holding a stalled reply until its time is over
};

// One client connection. deadline always holds the limit of the current phase: kIdleLimit while
// waiting, kHeadLimit once a head has begun, kWriteLimit while writing (renewed on progress), and
// the stall time once stalled.
struct Connection {
    int fd = -1;
    std::string peer;
    Phase phase = Phase::Waiting;
    Clock::time_point deadline;
    // Bytes read but not yet consumed. After a head is taken off, it may hold the start of the
    // next pipelined request.
    std::string received;
    HeadScanner scanner;
    // Replies answered on this connection, checked against kMostRequests.
    int requests = 0;
    // Whether epoll currently watches this descriptor for writability instead of input.
    bool writeInterest = false;
    bool peerEnded = false; // the client sent all it will send

    // The reply being written: its head, then body bytes [bodyAt, bodyEnd).
    std::string head;
    size_t headSent = 0;
    std::shared_ptr<const Body> body;
    uint64_t bodyAt = 0;
    uint64_t bodyEnd = 0;
    std::string piece; // generated body bytes not yet sent
    size_t pieceSent = 0;
    Delivery delivery = Delivery::Whole;
    int64_t stallMs = 0;
    bool closeAfter = false;
};

std::string peerName(const sockaddr_in& address) {
    // "?" remains when inet_ntop fails.
    char text[INET_ADDRSTRLEN] = "?";
    inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    return std::string(text) + ":" + std::to_string(ntohs(address.sin_port));
}

// Whether the request declares a body; nullopt when its length line is unreadable.
std::optional<bool> declaresBody(const Request& request) {
    // Any Transfer-Encoding line counts as a body, whatever its value.
    if (request.HasHeader("Transfer-Encoding")) return true;
    const std::string length = request.Header("Content-Length");
    // length is read first but only judged when the line exists, so a line that is present but
    // empty counts as unreadable, not absent.
    if (!request.HasHeader("Content-Length")) return false;
    if (length.empty() || length.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    // Digits only, and a body only when some digit is not zero: "000" means none and "0012" means
    // one, while "", "12a" and "-1" give nullopt and so a 400.
    return length.find_first_not_of('0') != std::string::npos;
}

bool wantsClose(const Request& request) {
    const std::string connection = request.Header("Connection");
    // The whole value is compared, ignoring case. HTTP/1.0 closes unless it is exactly
    // "keep-alive", and HTTP/1.1 closes only for exactly "close", so a list such as "keep-alive,
    // Upgrade" counts as neither.
    if (request.version == "HTTP/1.0") return !SameName(connection, "keep-alive");
    return SameName(connection, "close");
}

// One event loop on one thread. It shares only the listener, the stop descriptor, the handler and
// the logger with the other loops. Its connection table, epoll and spare descriptor are its own
// and need no lock. The handler and logger, however, are called from several loops at once.
class Loop {
public:
    // stop: readable once the loop is to end. Loops share the listener and the handler;
    // each takes `mostConnections` at most.
    Loop(int listener, int stop, const HttpServer::Handler& handler,
         const HttpServer::Logger& logger, int localPort, size_t mostConnections)
        : m_listener(listener), m_stop(stop), m_handler(handler), m_logger(logger),
          m_localPort(localPort), m_mostConnections(mostConnections) {
        m_epoll = ::epoll_create1(EPOLL_CLOEXEC);
        // A descriptor held in reserve so that shedOne can free one when the process runs out.
        m_spare = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (m_epoll < 0 || m_spare < 0) throw systemError("cannot set up epoll");
        // One loop wakes for each new connection, not all of them.
        watch(m_listener, EPOLLIN | EPOLLEXCLUSIVE, EPOLL_CTL_ADD);
        // The stop eventfd is level-triggered and never read, so once written it stays readable
        // and ends every loop's wait.
        watch(m_stop, EPOLLIN, EPOLL_CTL_ADD);
    }

    ~Loop() {
        for (auto& connection : m_connections)
            if (connection) ::close(connection->fd);
        ::close(m_spare);
        ::close(m_epoll);
    }

    void Run() {
        std::vector<epoll_event> events(256);
        auto nextSweep = Clock::now() + kSweepEvery;
        for (;;) {
            // Waits until the next sweep is due. A due time already past gives a timeout of 0, and
            // the extra millisecond keeps the wait from ending just short of the due time.
            const int timeout = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(nextSweep - Clock::now())
                    .count());
            const int count = ::epoll_wait(m_epoll, events.data(), static_cast<int>(events.size()),
                                           timeout < 0 ? 0 : timeout + 1);
            // On EINTR count is negative, so no event is handled and the loop simply waits again.
            if (count < 0 && errno != EINTR) throw systemError("epoll_wait failed");
            for (int i = 0; i < count; ++i) {
                const int fd = events[static_cast<size_t>(i)].data.fd;
                // Returns at once without handling the remaining events; the destructor closes the
                // connections still open.
                if (fd == m_stop) return;
                if (fd == m_listener)
                    acceptAll();
                else if (Connection* connection = find(fd))
                    serve(*connection, events[static_cast<size_t>(i)].events);
            }
            // Checked after the events as well, so a busy loop still sweeps about every
            // kSweepEvery.
            if (Clock::now() >= nextSweep) {
                sweep();
                nextSweep = Clock::now() + kSweepEvery;
            }
        }
    }

private:
    void watch(int fd, uint32_t events, int operation) {
        epoll_event event{};
        event.events = events;
        event.data.fd = fd;
        ::epoll_ctl(m_epoll, operation, fd, &event);
    }

    Connection* find(int fd) {
        // The table grows in acceptAll, so a descriptor beyond its end has no connection.
        return static_cast<size_t>(fd) < m_connections.size()
                   ? m_connections[static_cast<size_t>(fd)].get()
                   : nullptr;
    }

    void acceptAll() {
        // Accepts until the queue is empty, since several connections may be waiting behind one
        // wake-up.
        for (;;) {
            sockaddr_in address{};
            socklen_t length = sizeof address;
            const int fd = ::accept4(m_listener, reinterpret_cast<sockaddr*>(&address), &length,
                                     SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) {
                if (errno == EMFILE || errno == ENFILE) {
                    shedOne();
                    continue;
                }
                return; // EAGAIN, or a connection that went before it was taken
            }
            // Over the per-loop limit, a connection is accepted and closed at once, so the client
            // sees a close instead of waiting in the queue.
            if (m_open >= m_mostConnections) {
                ::close(fd);
                continue;
            }
            const int yes = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
            if (m_connections.size() <= static_cast<size_t>(fd))
                m_connections.resize(static_cast<size_t>(fd) + 1);
            auto connection = std::make_unique<Connection>();
            connection->fd = fd;
            connection->peer = peerName(address);
            // A new connection starts Waiting, bounded by the idle limit until its first byte
            // arrives.
            connection->deadline = Clock::now() + kIdleLimit;
            m_connections[static_cast<size_t>(fd)] = std::move(connection);
            ++m_open;
            // Level-triggered input plus EPOLLRDHUP, so a peer that shuts its sending side wakes
            // the loop as readable.
            watch(fd, EPOLLIN | EPOLLRDHUP, EPOLL_CTL_ADD);
        }
    }

    // Out of descriptors: take the waiting connection with the spare one and close it, so
    // the listener does not stay readable for ever.
    void shedOne() {
        ::close(m_spare);
        // This accept uses the descriptor freed by closing the spare one.
        const int fd = ::accept(m_listener, nullptr, nullptr);
        if (fd >= 0) ::close(fd);
        m_spare = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    }

    void closeConnection(Connection& connection) {
        // After this the Connection is destroyed with its table entry, so every caller returns at
        // once and must not touch it again.
        const int fd = connection.fd;
        ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, fd, nullptr);
        ::close(fd);
        m_connections[static_cast<size_t>(fd)].reset();
        --m_open;
    }

    void setWriteInterest(Connection& connection, bool write) {
        if (connection.writeInterest == write) return;
        connection.writeInterest = write;
        // While writing, only EPOLLOUT is watched, so client input waits in the socket until the
        // reply is out. The input set is restored afterwards.
        watch(connection.fd, write ? EPOLLOUT : EPOLLIN | EPOLLRDHUP, EPOLL_CTL_MOD);
    }

    void sweep() {
        const auto now = Clock::now();
        // Any phase can time out here: an idle or slow client, a write that stopped making
        // progress, or a stalled reply whose stall time is over.
        for (auto& connection : m_connections)
            if (connection && now >= connection->deadline) closeConnection(*connection);
    }

    void serve(Connection& connection, uint32_t events) {
        if (connection.phase == Phase::Writing) {
            // An error or hang-up while writing ends the connection. Otherwise the rest of the
            // reply is written, and once it is out, requests already received are answered without
            // reading again.
            if (events & (EPOLLERR | EPOLLHUP)) return closeConnection(connection);
            if (!write(connection)) return;
            return readRequests(connection, false);
        }
        // Waiting, Head and Stalled connections always start with a read.
        return readRequests(connection, true);
    }

    // Reads what arrived (when `fresh`) and answers every complete request in it, until a
    // reply cannot be written at once.
    void readRequests(Connection& connection, bool fresh) {
        if (fresh) {
            const Received got = receive(connection);
            if (got == Received::Failed) return closeConnection(connection);
            // A client that ended its side after its requests still gets their replies.
            if (got == Received::Ended) connection.peerEnded = true;
        }
        if (connection.phase == Phase::Stalled) {
            // A stalled reply ends early once the client has ended its side.
            if (connection.peerEnded) return closeConnection(connection);
            // Whatever a client sends to a stalled reply is dropped, up to the head bound.
            if (connection.received.size() > kMostHeadBytes) closeConnection(connection);
            return;
        }
        while (connection.phase == Phase::Waiting || connection.phase == Phase::Head) {
            // Empty lines before a request line are let pass.
            const size_t start = connection.received.find_first_not_of("\r\n");
            // Only blank lines so far: they are discarded, and an ended peer with nothing pending
            // is closed.
            if (start == std::string::npos) {
                connection.received.clear();
                connection.scanner.Reset();
                if (connection.peerEnded) closeConnection(connection);
                return;
            }
            if (start > 0) {
                connection.received.erase(0, start);
                // After the shift, the scan starts over on the new text.
                connection.scanner.Reset();
            }
            if (connection.phase == Phase::Waiting) {
                connection.phase = Phase::Head;
                // The head limit runs from the first non-blank byte of the request.
                connection.deadline = Clock::now() + kHeadLimit;
            }
            switch (connection.scanner.Scan(connection.received)) {
            case HeadState::Incomplete:
                // An ended peer can never finish the head, so the connection goes.
                if (connection.peerEnded) closeConnection(connection);
                return;
            case HeadState::TooLarge:
                // answerUnread marks the reply to close, so the connection ends after it and this
                // branch always returns here.
                if (!answerUnread(connection, connection.received, 431)) return;
                break;
            case HeadState::Complete:
                // true only when the reply was written whole and the connection stays open. The
                // loop then tries the next pipelined request in received.
                if (!answer(connection)) return;
                break;
            }
        }
    }

    enum class Received { Open, Ended, Failed };

    // Reads until the socket has nothing more, the client ends, or the buffer passes the head
    // bound.
    Received receive(Connection& connection) {
        char buffer[kReadPiece];
        for (;;) {
            const ssize_t got = ::recv(connection.fd, buffer, sizeof buffer, 0);
            if (got > 0) {
                connection.received.append(buffer, static_cast<size_t>(got));
                // The head scan refuses more than the bound; no need to take more now.
                if (connection.received.size() > kMostHeadBytes) return Received::Open;
                // A read shorter than the buffer is taken as the socket being drained for now; a
                // full read may have more behind it.
                if (static_cast<size_t>(got) < sizeof buffer) return Received::Open;
                continue;
            }
            // recv returning 0 means the client shut its sending side.
            if (got == 0) return Received::Ended;
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) return Received::Open;
            return Received::Failed;
        }
    }

    // A reply to a head that cannot be read; the connection closes after it. The log gets
    // the start of its first line.
    bool answerUnread(Connection& connection, std::string_view head, int status) {
        Reply reply = ErrorPage(status);
        reply.close = true;
        Request request;
        // Logs at most the first line and at most kLoggedLine bytes. A 10,000-byte head without a
        // newline logs its first 200 bytes, because std::min cuts npos to 200.
        request.target = head.substr(0, std::min(head.find('\n'), kLoggedLine));
        request.peer = connection.peer;
        request.localPort = m_localPort;
        m_logger(request, reply);
        // reply.close is set, so the connection ends once this reply is out.
        return start(connection, reply, false);
    }

    bool answer(Connection& connection) {
        const size_t length = connection.scanner.Length();
        const std::string head = connection.received.substr(0, length);
        // Only the head is consumed; any bytes after it stay for the next request.
        connection.received.erase(0, length);
        connection.scanner.Reset();
        std::optional<Request> request = ParseHead(head);
        if (!request) return answerUnread(connection, head, 400);
        request->peer = connection.peer;
        request->localPort = m_localPort;

        const std::optional<bool> body = declaresBody(*request);
        // An unreadable Content-Length is answered like a head that does not parse.
        if (!body) return answerUnread(connection, head, 400);
        Reply reply = replyTo(*request);
        // A body is never read, so what follows it on the connection cannot be found.
        if (*body || wantsClose(*request) || connection.peerEnded ||
            ++connection.requests >= kMostRequests)
            reply.close = true;
        m_logger(*request, reply);
        // A HEAD reply keeps its headers and declared length but sends no body.
        return start(connection, reply, request->method == "HEAD");
    }

    Reply replyTo(const Request& request) {
        try {
            // A handler that throws gets a 500 and a line on stderr, and the connection carries
            // on.
            return m_handler(request);
        } catch (const std::exception& failure) {
            std::fprintf(stderr, "music-service: %s failed: %s\n", request.path.c_str(),
                         failure.what());
            return ErrorPage(500);
        }
    }

    // Starts writing a reply; false when the connection was closed meanwhile.
    bool start(Connection& connection, const Reply& reply, bool headOnly) {
        const uint64_t first = reply.part ? reply.part->first : 0;
        // SentSize honours part, so Content-Length is the size of the range when one is set.
        const uint64_t size = reply.SentSize();
        std::string& head = connection.head;
        head.clear();
        head += "HTTP/1.1 ";
        head += std::to_string(reply.status);
        head += ' ';
        head += ReasonPhrase(reply.status);
        head += "\r\nDate: ";
        head += date();
        head += "\r\n";
        for (const auto& [name, value] : reply.headers) {
            head += name;
            head += ": ";
            head += value;
            head += "\r\n";
        }
        const bool framed = reply.delivery != Delivery::AsIsThenClose;
        // Content-Length stays at the full size even for Stall and CutHalfway, so the client gets
        // fewer bytes than declared; only AsIsThenClose omits it.
        if (framed) {
            head += "Content-Length: ";
            head += std::to_string(size);
            head += "\r\n";
        }
        // Any delivery other than Whole ends the connection after the reply.
        const bool close = reply.close || !framed || reply.delivery != Delivery::Whole;
        if (close) head += "Connection: close\r\n";
        head += "\r\n";

        connection.headSent = 0;
        connection.body = reply.body;
        connection.bodyAt = first;
        uint64_t sent = size;
        // Body bytes to send: the whole range, none for HEAD or a stall, and half for CutHalfway
        // (a 1,001-byte body sends 500).
        if (headOnly || reply.delivery == Delivery::Stall) sent = 0;
        if (reply.delivery == Delivery::CutHalfway) sent = size / 2;
        connection.bodyEnd = first + sent;
        connection.piece.clear();
        connection.pieceSent = 0;
        // A HEAD request is never stalled, but close still follows reply.delivery, so its
        // connection ends anyway.
        connection.delivery = headOnly ? Delivery::Whole : reply.delivery;
        connection.stallMs = reply.stallMs;
        connection.closeAfter = close;
        connection.phase = Phase::Writing;
        // Writing has its own limit, renewed by every send that makes progress.
        connection.deadline = Clock::now() + kWriteLimit;
        return write(connection);
    }

    // Writes what the socket takes; when the reply is out, goes on to what follows it.
    // false when the connection was closed or is waiting to be writable.
    bool write(Connection& connection) {
        for (;;) {
            iovec pieces[2];
            int count = 0;
            // At most two pieces per send: what is left of the head, then body bytes.
            if (connection.headSent < connection.head.size())
                pieces[count++] = {connection.head.data() + connection.headSent,
                                   connection.head.size() - connection.headSent};
            if (connection.bodyAt < connection.bodyEnd) {
                const auto whole = connection.body->Whole();
                // An in-memory body is sent straight from its own bytes, which the shared body
                // pointer keeps alive.
                if (whole) {
                    pieces[count++] = {const_cast<char*>(whole->data()) + connection.bodyAt,
                                       static_cast<size_t>(connection.bodyEnd - connection.bodyAt)};
                } else {
                    // A generated body is copied into piece one kWritePiece slice at a time. The
                    // next slice is read only after the previous one is fully sent.
                    if (connection.pieceSent == connection.piece.size()) {
                        const size_t length = static_cast<size_t>(std::min<uint64_t>(
                            kWritePiece, connection.bodyEnd - connection.bodyAt));
                        connection.piece.resize(length);
                        connection.body->Read(connection.bodyAt, length, connection.piece.data());
                        connection.pieceSent = 0;
                    }
                    pieces[count++] = {connection.piece.data() + connection.pieceSent,
                                       connection.piece.size() - connection.pieceSent};
                }
            }
            if (count == 0) return finish(connection);
            msghdr message{};
            message.msg_iov = pieces;
            message.msg_iovlen = static_cast<size_t>(count);
            // MSG_NOSIGNAL turns a write to a closed socket into an error instead of a SIGPIPE.
            const ssize_t sent = ::sendmsg(connection.fd, &message, MSG_NOSIGNAL);
            if (sent < 0) {
                if (errno == EINTR) continue;
                if (errno == EAGAIN || errno == EWOULDBLOCK) {
                    // Waits for writability; serve comes back here on EPOLLOUT.
                    setWriteInterest(connection, true);
                    return false;
                }
                closeConnection(connection);
                return false;
            }
            connection.deadline = Clock::now() + kWriteLimit;
            size_t left = static_cast<size_t>(sent);
            // Sent bytes count towards the head first and the rest towards the body. With 120 head
            // bytes pending and 200 sent, the head is finished and bodyAt moves on by 80.
            const size_t ofHead = std::min(left, connection.head.size() - connection.headSent);
            connection.headSent += ofHead;
            left -= ofHead;
            if (left > 0 && connection.body) {
                connection.bodyAt += left;
                // For a generated body, the same count also advances the position within piece.
                if (!connection.body->Whole()) connection.pieceSent += left;
            }
        }
    }

    bool finish(Connection& connection) {
        connection.body.reset();
        // Assigning a fresh string frees the slice buffer instead of keeping its capacity.
        connection.piece = std::string();
        connection.pieceSent = 0;
        if (connection.delivery == Delivery::Stall) {
            connection.phase = Phase::Stalled;
            // The stalled connection watches input until the sweep closes it at this deadline, or
            // until readRequests closes it sooner.
            connection.deadline = Clock::now() + std::chrono::milliseconds(connection.stallMs);
            setWriteInterest(connection, false);
            return false;
        }
        if (connection.closeAfter) {
            closeConnection(connection);
            return false;
        }
        connection.phase = Phase::Waiting;
        connection.deadline = Clock::now() + kIdleLimit;
        setWriteInterest(connection, false);
        // A buffer that grew beyond one read piece is freed once it is empty.
        if (connection.received.capacity() > kReadPiece && connection.received.empty())
            connection.received = std::string();
        // true lets the caller go on to the requests already received.
        return true;
    }

    // HttpDate runs at most once a second per loop, and its text is cached against the second it
    // was made for.
    const std::string& date() {
        const std::time_t now = std::time(nullptr);
        if (now != m_dateOf) {
            m_dateOf = now;
            m_date = HttpDate(now);
        }
        return m_date;
    }

    int m_listener;
    int m_stop;
    // References into HttpServer, which outlives the loops because Run joins and destroys them
    // before returning.
    const HttpServer::Handler& m_handler;
    const HttpServer::Logger& m_logger;
    int m_localPort;
    size_t m_mostConnections;
    int m_epoll = -1;
    int m_spare = -1;
    size_t m_open = 0;
    // Null for descriptors this loop does not serve.
    std::vector<std::unique_ptr<Connection>> m_connections;
    std::time_t m_dateOf = 0;
    std::string m_date;
};

} // namespace

HttpServer::HttpServer(int port, Handler handler, Logger logger)
    : m_handler(std::move(handler)), m_logger(std::move(logger)) {
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_listener < 0) throw systemError("cannot open a socket");
    // A restart may bind while connections of the last run are in TIME-WAIT; a port that
    // another socket listens on stays refused (no SO_REUSEPORT).
    const int yes = 1;
    ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    // Only the loopback address is bound, so only local clients can connect.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        // errno is saved because close may change it before systemError reads it.
        const int error = errno;
        ::close(m_listener);
        if (error == EADDRINUSE) throw PortInUse("port " + std::to_string(port) + " is in use");
        errno = error;
        throw systemError("cannot listen on 127.0.0.1:" + std::to_string(port));
    }
    if (::listen(m_listener, kListenQueue) != 0) {
        const int error = errno;
        ::close(m_listener);
        errno = error;
        throw systemError("cannot listen on 127.0.0.1:" + std::to_string(port));
    }
    socklen_t length = sizeof address;
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    // Port 0 asks the system for a free port; getsockname reports the one it chose, and the loops
    // pass that on as localPort.
    m_port = ntohs(address.sin_port);
}

HttpServer::~HttpServer() {
    ::close(m_listener);
}

void HttpServer::Run(const sigset_t& stopSignals) {
    const int stop = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (stop < 0) throw systemError("cannot set up the stop event");
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    // hardware_concurrency may return 0, and the clamp makes that one loop.
    const size_t loops = std::clamp(std::thread::hardware_concurrency(), 1u, kMostLoops);
    // Descriptors left after the spare ones are split between the loops. A limit of 1024 with four
    // loops gives (1024 - 32) / 4 = 248 connections each, and a limit of 64 or less gives 32 each.
    const size_t mostConnections =
        files.rlim_cur > kSpareDescriptors * 2
            ? static_cast<size_t>(files.rlim_cur - kSpareDescriptors) / loops
            : kSpareDescriptors;

    std::vector<std::unique_ptr<Loop>> made;
    for (size_t i = 0; i < loops; ++i)
        made.push_back(
            std::make_unique<Loop>(m_listener, stop, m_handler, m_logger, m_port, mostConnections));
    std::vector<std::thread> threads;
    for (auto& loop : made)
        threads.emplace_back([&loop] { loop->Run(); });
    int signal = 0;
    // The stop signals must be blocked in every thread for sigwait to receive them here.
    sigwait(&stopSignals, &signal);
    const uint64_t one = 1;
    // A single write makes the eventfd readable for good, which wakes all loops at once.
    [[maybe_unused]] const ssize_t written = ::write(stop, &one, sizeof one);
    for (std::thread& thread : threads)
        thread.join();
    // The loops are destroyed, closing their connections, only after their threads have ended.
    made.clear();
    ::close(stop);
}

} // namespace melvanto::music_service
