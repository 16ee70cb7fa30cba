// The stand-in service against bad and many clients, on raw sockets: idle and slow
// connections starve nobody and are cut, request heads and bodies are bounded, one
// instance holds a port and a restart takes it back at once, and the small details of
// its HTTP.

#include "support/music_service_process.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using melvanto::testing::MusicServiceProcess;

namespace {

using Clock = std::chrono::steady_clock;

// Far above the service's answer time, far below the seconds a starved request waited.
constexpr int kAnswerLimitMs = 2000;
const std::string kChart =
    "/v1/restserver/ting?size=100&type=1&format=json&method=baidu.ting.billboard.billList";
const std::string kCover = "/data2/pic/cover0_150x150.jpg";

struct Reply {
    int status = 0;
    std::string head; // the status line and header lines
    std::string body;
    // The value of the first header line of that name (any case); "" when there is none.
    std::string header(const std::string& name) const {
        for (size_t start = head.find("\r\n"); start != std::string::npos;) {
            const size_t end = head.find("\r\n", start + 2);
            if (end == std::string::npos) break;
            const std::string line = head.substr(start + 2, end - start - 2);
            start = end;
            if (line.size() < name.size() + 2 || line.compare(name.size(), 2, ": ") != 0) continue;
            bool same = true;
            for (size_t i = 0; i < name.size(); ++i)
                same = same && std::tolower(static_cast<unsigned char>(line[i])) ==
                                   std::tolower(static_cast<unsigned char>(name[i]));
            if (same) return line.substr(name.size() + 2);
        }
        return {};
    }
};

// One client connection on raw bytes.
class Connection {
public:
    explicit Connection(int port) {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (m_fd < 0 || ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address))
            throw std::runtime_error("cannot connect");
    }
    ~Connection() { ::close(m_fd); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool Send(const std::string& bytes) {
        return ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(bytes.size());
    }

    void EndSending() { ::shutdown(m_fd, SHUT_WR); }

    // The next reply (status 0 when none came within the limit or the connection closed).
    // A HEAD reply has no body whatever its length line says.
    Reply Read(int limitMs = kAnswerLimitMs, bool headOnly = false) {
        Reply reply;
        const auto end = Clock::now() + std::chrono::milliseconds(limitMs);
        size_t headEnd = std::string::npos;
        while ((headEnd = m_received.find("\r\n\r\n")) == std::string::npos)
            if (!receive(end)) return reply;
        reply.head = m_received.substr(0, headEnd + 2);
        m_received.erase(0, headEnd + 4);
        reply.status = std::stoi(reply.head.substr(9, 3));
        const std::string length = reply.header("Content-Length");
        const size_t bodySize = headOnly || length.empty() ? 0 : std::stoul(length);
        while (m_received.size() < bodySize)
            if (!receive(end)) return Reply{};
        reply.body = m_received.substr(0, bodySize);
        m_received.erase(0, bodySize);
        return reply;
    }

    // Whether the service closes the connection within the limit (what it sends first is
    // dropped).
    bool ClosedWithin(int limitMs) {
        const auto end = Clock::now() + std::chrono::milliseconds(limitMs);
        while (receive(end)) {
        }
        return m_closed;
    }

private:
    // false at the limit or when the connection closed.
    bool receive(Clock::time_point end) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        pollfd readable{m_fd, POLLIN, 0};
        if (left <= 0 || ::poll(&readable, 1, static_cast<int>(left)) != 1) return false;
        char buffer[65536];
        const ssize_t got = ::recv(m_fd, buffer, sizeof buffer, 0);
        if (got <= 0) {
            m_closed = true;
            return false;
        }
        m_received.append(buffer, static_cast<size_t>(got));
        return true;
    }

    int m_fd = -1;
    std::string m_received;
    bool m_closed = false;
};

std::string get(const std::string& target, const std::string& extra = "") {
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extra + "\r\n";
}

// The service's exit status and everything it wrote; one that is still running after 10 s
// is ended (status 124).
std::pair<int, std::string> runService(const std::string& arguments) {
    const std::string command =
        "timeout 10 " + std::string(MUSIC_SERVICE_PATH) + " " + arguments + " 2>&1";
    FILE* output = ::popen(command.c_str(), "r");
    if (!output) throw std::runtime_error("popen failed");
    std::string text;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, output)) > 0)
        text.append(buffer, got);
    const int status = ::pclose(output);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

class MusicServiceClientsTest : public ::testing::Test {
protected:
    // Whatever the clients did, the service ends cleanly.
    void TearDown() override { EXPECT_EQ(m_service.Stop(), 0) << m_service.Log(); }

    MusicServiceProcess m_service{MUSIC_SERVICE_PATH, {}};
    int port() const { return m_service.Port(); }
};

TEST_F(MusicServiceClientsTest, IdleConnectionsStarveNobody) {
    std::vector<std::unique_ptr<Connection>> idle;
    for (int i = 0; i < 300; ++i)
        idle.push_back(std::make_unique<Connection>(port()));
    // Some idle after a request of their own, kept alive.
    for (size_t i = 0; i < idle.size(); i += 3) {
        ASSERT_TRUE(idle[i]->Send(get(kCover)));
        ASSERT_EQ(idle[i]->Read().status, 200) << i;
    }
    Connection fresh(port());
    ASSERT_TRUE(fresh.Send(get(kChart)));
    EXPECT_EQ(fresh.Read().status, 200);
}

TEST_F(MusicServiceClientsTest, SlowClientsStarveNobodyAndAreCut) {
    std::vector<std::unique_ptr<Connection>> slow;
    for (int i = 0; i < 150; ++i) {
        slow.push_back(std::make_unique<Connection>(port()));
        ASSERT_TRUE(slow.back()->Send("GET / HTTP/1.1\r\nX-Slow: "));
    }
    // A header byte now and then, never the end of the head.
    const auto cutBy = Clock::now() + std::chrono::seconds(10 + 5);
    bool answered = false;
    while (Clock::now() < cutBy) {
        for (auto& client : slow)
            client->Send("x");
        if (!answered) {
            Connection fresh(port());
            ASSERT_TRUE(fresh.Send(get(kChart)));
            EXPECT_EQ(fresh.Read().status, 200);
            answered = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    // By now every slow head has run out of time.
    for (auto& client : slow)
        EXPECT_TRUE(client->ClosedWithin(100));
}

TEST_F(MusicServiceClientsTest, IdleConnectionsAreCutAndKeptAliveLongEnough) {
    Connection idle(port());
    Connection busy(port());
    // 150 requests on one connection: none of the first 100 is told to close.
    for (int i = 0; i < 150; ++i) {
        ASSERT_TRUE(busy.Send(get(i % 2 ? kCover : kChart)));
        const Reply reply = busy.Read();
        ASSERT_EQ(reply.status, 200) << i;
        if (i < 100) {
            ASSERT_EQ(reply.header("Connection"), "") << i;
        }
    }
    EXPECT_TRUE(idle.ClosedWithin(5000 + 2000));
}

TEST_F(MusicServiceClientsTest, RequestHeadsAreBounded) {
    const auto lines = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "X-Line-" + std::to_string(i) + ": 1\r\n";
        return text;
    };
    struct Case {
        const char* what;
        std::string extra;
        int status;
    } cases[] = {
        {"100 header lines", lines(99), 200}, // and Host
        {"101 header lines", lines(100), 431},
        {"100,000 header lines", lines(100000), 431},
        {"a 70 KB line", "X-Long: " + std::string(70000, 'a') + "\r\n", 431},
        {"a head of 60 KB", "X-Long: " + std::string(60000, 'a') + "\r\n", 200},
        {"a head just over 64 KiB", "X-Long: " + std::string(65536, 'a') + "\r\n", 431},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Connection client(port());
        client.Send(get(kCover, c.extra));
        const Reply reply = client.Read();
        EXPECT_EQ(reply.status, c.status);
        if (c.status != 200) {
            EXPECT_TRUE(client.ClosedWithin(kAnswerLimitMs));
        }
    }
    // The service still answers.
    Connection after(port());
    after.Send(get(kCover));
    EXPECT_EQ(after.Read().status, 200);
}

TEST_F(MusicServiceClientsTest, BodiesAreRefusedUnread) {
    // Only the head is sent: the answer must not wait for the 50 MB it announces.
    for (const char* method : {"POST", "PUT", "DELETE", "OPTIONS"}) {
        SCOPED_TRACE(method);
        Connection client(port());
        client.Send(
            std::string(method) +
            " /data/music/fmlink HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 52428800\r\n\r\n");
        const Reply reply = client.Read();
        EXPECT_EQ(reply.status, 405);
        EXPECT_EQ(reply.header("Allow"), "GET, HEAD");
        EXPECT_TRUE(client.ClosedWithin(kAnswerLimitMs));
    }
    // A GET with a body is answered, and its connection closed without reading it.
    Connection client(port());
    client.Send(get(kCover, "Transfer-Encoding: chunked\r\n") + "4\r\nGET \r\n");
    const Reply reply = client.Read();
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.header("Connection"), "close");
    EXPECT_TRUE(client.ClosedWithin(kAnswerLimitMs));
}

// "Sat, 12 Dec 2026 13:45:00 GMT"
bool isHttpDate(const std::string& text) {
    const std::string form = "Aaa, 00 Aaa 0000 00:00:00 GMT";
    if (text.size() != form.size()) return false;
    for (size_t i = 0; i < form.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (form[i] == '0'   ? !std::isdigit(c)
            : form[i] == 'A' ? !std::isupper(c)
            : form[i] == 'a' ? !std::islower(c)
                             : c != static_cast<unsigned char>(form[i]))
            return false;
    }
    return true;
}

TEST_F(MusicServiceClientsTest, RepliesCarryTheirDetails) {
    Connection client(port());

    client.Send(get(kCover));
    const Reply cover = client.Read();
    EXPECT_EQ(cover.header("Accept-Ranges"), "bytes");
    EXPECT_TRUE(isHttpDate(cover.header("Date"))) << cover.head;

    client.Send(get(kCover, "Range: bytes=999999-1000000\r\n"));
    const Reply pastTheEnd = client.Read();
    EXPECT_EQ(pastTheEnd.status, 416);
    EXPECT_EQ(pastTheEnd.header("Content-Range"), "bytes */" + std::to_string(cover.body.size()));

    client.Send("HEAD " + kCover + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    const Reply head = client.Read(kAnswerLimitMs, true);
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.header("Content-Length"), std::to_string(cover.body.size()));
    EXPECT_EQ(head.header("Accept-Ranges"), "bytes");

    for (const std::string& target : {kChart, std::string("/nowhere")}) {
        client.Send(get(target));
        EXPECT_TRUE(isHttpDate(client.Read().header("Date"))) << target;
    }
}

TEST_F(MusicServiceClientsTest, PipelinedRequestsBeforeTheClientsEndAreAllAnswered) {
    Connection client(port());
    client.Send(get(kCover) + get(kChart) + get("/nowhere"));
    client.EndSending();
    EXPECT_EQ(client.Read().status, 200);
    EXPECT_EQ(client.Read().status, 200);
    EXPECT_EQ(client.Read().status, 404);
    EXPECT_TRUE(client.ClosedWithin(kAnswerLimitMs));
}

bool wellFormedUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80    ? 1
                              : lead >= 0xF0 ? 4
                              : lead >= 0xE0 ? 3
                              : lead >= 0xC2 ? 2
                                             : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

TEST_F(MusicServiceClientsTest, ErrorTextsAndLogLinesCarryNoRawBytes) {
    Connection client(port());
    // Query values that are not UTF-8, echoed in the error message.
    for (const char* target :
         {"/data/music/fmlink?songIds=1&rate=%FF%FE&format=json&type=flac",
          "/data/music/fmlink?songIds=1&rate=320&format=json&type=%E4%BD",
          "/v1/restserver/"
          "ting?size=100&type=%C0%AF&format=json&method=baidu.ting.billboard.billList"}) {
        SCOPED_TRACE(target);
        client.Send(get(target));
        const Reply reply = client.Read();
        EXPECT_EQ(reply.status, 400);
        EXPECT_EQ(reply.header("Content-Type"), "application/json; charset=utf-8");
        EXPECT_TRUE(wellFormedUtf8(reply.body)) << reply.body;
        EXPECT_NE(reply.body.find("\xEF\xBF\xBD"), std::string::npos) << reply.body;
    }
    // Control bytes and bytes of other encodings in a request line.
    Connection raw(port());
    raw.Send("GET /caf\xE9\x1B[2J HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    EXPECT_NE(raw.Read().status, 0);
    Connection raw2(port());
    raw2.Send("GET /\xE9t\xE9 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    EXPECT_EQ(raw2.Read().status, 404);
    const std::string log = m_service.Log();
    EXPECT_EQ(log.find('\x1B'), std::string::npos);
    EXPECT_EQ(log.find('\xE9'), std::string::npos);
    EXPECT_NE(log.find("/\\xe9t\\xe9"), std::string::npos) << log;
}

TEST(MusicServicePortTest, OneInstancePerPortAndARestartBindsAtOnce) {
    int port = 0;
    {
        MusicServiceProcess first(MUSIC_SERVICE_PATH, {});
        port = first.Port();
    }
    const std::vector<std::string> onPort = {"--port", std::to_string(port)};
    auto service = std::make_unique<MusicServiceProcess>(MUSIC_SERVICE_PATH, onPort);
    // A second instance is refused, and says why.
    const auto [status, output] = runService("--port " + std::to_string(port));
    EXPECT_EQ(status, 1);
    EXPECT_NE(output.find("port " + std::to_string(port) + " is in use"), std::string::npos)
        << output;
    // Connections the service closed leave the port in TIME-WAIT: a restart binds all the same.
    for (int i = 0; i < 5; ++i) {
        Connection client(port);
        client.Send(get(kCover, "Connection: close\r\n"));
        EXPECT_EQ(client.Read().status, 200);
        EXPECT_TRUE(client.ClosedWithin(kAnswerLimitMs));
    }
    EXPECT_EQ(service->Stop(), 0);
    service.reset();
    EXPECT_NO_THROW(service = std::make_unique<MusicServiceProcess>(MUSIC_SERVICE_PATH, onPort));
}

TEST(MusicServiceHelpTest, HelpNamesEveryOptionAndSucceeds) {
    const auto [status, text] = runService("--help");
    EXPECT_EQ(status, 0);
    for (const char* option : {"--port", "--faults", "--seed", "--stall-ms", "--help"})
        EXPECT_NE(text.find(option), std::string::npos) << option;
    EXPECT_NE(runService("--bogus").first, 0);
}

} // namespace
