// What one host sets stays with it: cookies and credentials across the hosts a client
// talks to (loopback addresses stand in for the hosts), and nothing a reply sets can put
// a line of its own into a later request head.

#include "base/errors.h"
#include "net/http/fetch_test_support.h"
#include "net/http/http_client.h"
#include "support/scripted_server.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace melvanto;
using namespace melvanto::test;
using namespace std::string_literals;

namespace {

const std::string kOk = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";

// A host that answers one request on one connection with reply and then waits for the
// client to close.
std::unique_ptr<ScriptedServer> oneReplyHost(const char* address, const std::string& reply) {
    auto server = std::make_unique<ScriptedServer>(address);
    server->Accept().ReceiveUntil("\r\n\r\n").Send(reply).ReceiveUntilClose();
    server->Start();
    return server;
}

std::string url(const char* host, const ScriptedServer& server, const char* path) {
    return "http://" + std::string(host) + ":" + std::to_string(server.Port()) + path;
}

std::string hostText(const char* host, const ScriptedServer& server) {
    return std::string(host) + ":" + std::to_string(server.Port());
}

} // namespace

// A cookie whose name or value holds a control byte other than HTAB is not stored, so
// none comes back to break the "Cookie" line; the others come back as they were set.
TEST(FetchHosts, CookiesWithControlBytesAreDropped) {
    ScriptedServer server;
    server.Accept()
        .ReceiveUntil("\r\n\r\n")
        .Send("HTTP/1.1 200 OK\r\n"
              "Set-Cookie: a=1\rX-Injected: yes; path=/\r\n"
              "Set-Cookie: b=2\0evil; path=/\r\n"
              "Set-Cookie: c=3\x0b\x1b[31m\x7f; path=/\r\n"
              "Set-Cookie: d\r=4; path=/\r\n"
              "Set-Cookie: e=5\x01x; path=/\r\n"
              "Set-Cookie: tab=a\tb; path=/\r\n"
              "Set-Cookie: ok=1; path=/\r\n"
              "Content-Length: 2\r\n\r\nok"s)
        .ReceiveUntil("\r\n\r\n")
        .Send(kOk)
        .ReceiveUntilClose();
    server.Start();
    {
        TNetHTTP http;
        TMemoryStream body;
        http.FetchToStream(LocalUrl(server.Port(), "/a.jpg"), body);
        http.FetchToStream(LocalUrl(server.Port(), "/b.jpg"), body);
    }
    EXPECT_EQ(server.Finish(), "");
    const std::string host = HostText(server.Port());
    EXPECT_EQ(server.Received(0), RequestHead("/a.jpg", host) +
                                      RequestHead("/b.jpg", host, "Cookie: ok=1; tab=a\tb\r\n"));
}

// Whatever field it would come from, a head line with a NUL, CR or LF is not sent: here a
// host name that holds a NUL.
TEST(FetchHosts, AHeadLineWithANulIsNotSent) {
    ScriptedServer server;
    server.Accept().ReceiveUntilClose();
    server.Start();
    TNetHTTP http;
    TMemoryStream body;
    const std::string nulHost =
        std::string("http://127.0.0.1\0x:", 19) + std::to_string(server.Port()) + "/a.jpg";
    auto failure = FailureOf<ENetException>([&] { http.FetchToStream(nulHost, body); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Message(), "Request head line holds a line break or NUL.");
    http.CloseLink();
    EXPECT_EQ(server.Finish(), "");
    EXPECT_EQ(server.Received(0), "");
}

// An address host matches only itself: a cookie from 127.0.1 (127.0.0.1 written short),
// host-only or for the "domain" .0.1, reaches neither 127.127.0.1 nor 127.5.0.1, and
// comes back to 127.0.1 itself.
TEST(FetchHosts, CookiesOfAnAddressStayWithIt) {
    ScriptedServer setter;
    setter.Accept()
        .ReceiveUntil("\r\n\r\n")
        .Send("HTTP/1.1 200 OK\r\n"
              "Set-Cookie: hostonly=H1; path=/\r\n"
              "Set-Cookie: ipdom=D1; domain=.0.1; path=/\r\n"
              "Set-Cookie: ipself=S1; domain=127.0.1; path=/\r\n"
              "Content-Length: 2\r\n\r\nok")
        .ReceiveUntilClose()
        .Accept()
        .ReceiveUntil("\r\n\r\n")
        .Send(kOk)
        .ReceiveUntilClose();
    setter.Start();
    const auto other = oneReplyHost("127.127.0.1", kOk);
    const auto third = oneReplyHost("127.5.0.1", kOk);
    {
        TNetHTTP http;
        TMemoryStream body;
        http.FetchToStream(url("127.0.1", setter, "/a.jpg"), body);
        http.FetchToStream(url("127.127.0.1", *other, "/a.jpg"), body);
        http.FetchToStream(url("127.5.0.1", *third, "/a.jpg"), body);
        http.FetchToStream(url("127.0.1", setter, "/b.jpg"), body);
    }
    for (ScriptedServer* server : {&setter, other.get(), third.get()})
        EXPECT_EQ(server->Finish(), "");
    EXPECT_EQ(other->Received(0), RequestHead("/a.jpg", hostText("127.127.0.1", *other)));
    EXPECT_EQ(third->Received(0), RequestHead("/a.jpg", hostText("127.5.0.1", *third)));
    EXPECT_EQ(setter.Received(1), RequestHead("/b.jpg", hostText("127.0.1", setter),
                                              "Cookie: ipself=S1; hostonly=H1\r\n"));
}

// The credentials a Basic challenge leaves go only to the scheme, host and port that
// challenged: not to another host, not to another port of the same host.
TEST(FetchHosts, AuthorizationStaysWithTheHostAndPortThatChallenged) {
    ScriptedServer challenger;
    challenger.Accept()
        .ReceiveUntil("\r\n\r\n")
        .Send("HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"covers\"\r\n"
              "Content-Length: 4\r\n\r\nwho?")
        .ReceiveUntilClose()
        .Accept()
        .ReceiveUntil("\r\n\r\n")
        .Send(kOk)
        .ReceiveUntilClose();
    challenger.Start();
    const auto otherHost = oneReplyHost("127.0.0.2", kOk);
    const auto otherPort = oneReplyHost("127.0.0.1", kOk);
    {
        TNetHTTP http;
        TMemoryStream body;
        EXPECT_TRUE(FailureOf<ENetHTTPProtocolException>(
            [&] { http.FetchToStream(url("127.0.0.1", challenger, "/a.jpg"), body); }));
        http.FetchToStream(url("127.0.0.2", *otherHost, "/b.jpg"), body);
        http.FetchToStream(url("127.0.0.1", *otherPort, "/c.jpg"), body);
        http.FetchToStream(url("127.0.0.1", challenger, "/d.jpg"), body);
    }
    for (ScriptedServer* server : {&challenger, otherHost.get(), otherPort.get()})
        EXPECT_EQ(server->Finish(), "");
    EXPECT_EQ(otherHost->Received(0), RequestHead("/b.jpg", hostText("127.0.0.2", *otherHost)));
    EXPECT_EQ(otherPort->Received(0), RequestHead("/c.jpg", hostText("127.0.0.1", *otherPort)));
    EXPECT_EQ(challenger.Received(1), RequestHead("/d.jpg", hostText("127.0.0.1", challenger),
                                                  "Authorization: Basic Og==\r\n"));
}
