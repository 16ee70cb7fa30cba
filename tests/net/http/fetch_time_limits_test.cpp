// The bounds on a whole call beyond the wait of one read: a deadline, connecting
// included, and a least speed, so a server that sends a byte just before each read would
// time out cannot hold the window.

#include "base/errors.h"
#include "net/http/fetch_test_support.h"
#include "net/http/http_client.h"
#include "support/loopback_ports.h"
#include "support/scripted_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

using namespace melvanto;
using namespace melvanto::test;

namespace {

using std::chrono::milliseconds;

// After the request, the bytes one at a time with a pause after each.
void trickle(ScriptedServer& server, const std::string& bytes, milliseconds pause) {
    server.Accept().ReceiveUntil("\r\n\r\n");
    for (char byte : bytes)
        server.Send(std::string(1, byte)).Pause(pause);
    server.ReceiveUntilClose();
}

} // namespace

TEST(FetchTimeLimits, DefaultsAndSettings) {
    TNetHTTP http;
    EXPECT_EQ(http.TransferTimeout(), 120000);
    EXPECT_EQ(http.LowSpeedBytes(), 1024);
    EXPECT_EQ(http.LowSpeedTime(), 30000);
    http.SetTransferTimeout(5000);
    EXPECT_EQ(http.TransferTimeout(), 5000);
    http.SetTransferTimeout(0);
    EXPECT_EQ(http.TransferTimeout(), 120000);
    http.SetLowSpeedLimit(10, 2000);
    EXPECT_EQ(http.LowSpeedBytes(), 10);
    EXPECT_EQ(http.LowSpeedTime(), 2000);
}

// Each read sees data well within its own limit, yet the call ends: by the deadline, or
// by the speed rule, whichever is set to come first.
TEST(FetchTimeLimits, ATricklingServerIsCutOff) {
    const std::string reply =
        "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n" + std::string(100, 'x');
    struct Case {
        const char* name;
        int transferTimeoutMs;
        int64_t lowSpeedBytes; // 0: no speed rule
        int lowSpeedTimeMs;
        const char* message;
    } cases[] = {
        {"deadline", 1000, 0, 0, "Transfer timed out (over 1 s)."},
        {"speed", 60000, 100, 500, "Transfer too slow (under 100 bytes in 0.5 s)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server;
        trickle(server, reply, milliseconds(100));
        server.Start();
        TNetHTTP http;
        http.SetTransferTimeout(c.transferTimeoutMs);
        http.SetLowSpeedLimit(c.lowSpeedBytes, c.lowSpeedTimeMs);
        TMemoryStream body;
        auto failure = FailureOf<ENetReadTimeout>(
            [&] { http.FetchToStream(LocalUrl(server.Port(), "/a.jpg"), body); });
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->Message(), c.message);
        EXPECT_FALSE(http.LinkIsOpen());
    }
}

// A reply that keeps above the least speed, and a server that thinks before answering
// within the read limit, are not cut off.
TEST(FetchTimeLimits, ASlowButSteadyServerIsServed) {
    ScriptedServer server;
    server.Accept()
        .ReceiveUntil("\r\n\r\n")
        .Pause(milliseconds(300))
        .Send("HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\n");
    for (char byte : std::string("steady"))
        server.Send(std::string(1, byte)).Pause(milliseconds(20));
    server.ReceiveUntilClose();
    server.Start();
    {
        TNetHTTP http;
        http.SetLowSpeedLimit(1, 1000);
        TMemoryStream body;
        http.FetchToStream(LocalUrl(server.Port(), "/a.jpg"), body);
        EXPECT_EQ(Contents(body), "steady");
    }
    EXPECT_EQ(server.Finish(), "");
}

// The deadline also bounds connecting: a server that never answers the connect ends the
// call at the deadline, before the connect limit.
TEST(FetchTimeLimits, TheDeadlineBoundsConnecting) {
    UnansweredPort port;
    TNetHTTP http;
    http.SetConnectTimeout(60000);
    http.SetTransferTimeout(500);
    TMemoryStream body;
    auto failure = FailureOf<ENetReadTimeout>(
        [&] { http.FetchToStream(LocalUrl(port.Port(), "/a.jpg"), body); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Message(), "Transfer timed out (over 0.5 s).");
}
