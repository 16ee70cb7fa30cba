// The connections that request objects of one thread leave open: the next request to the
// same server goes out on them, and one the server has closed is replaced by a fresh one
// without the caller seeing a failure.

#include "platform/httprequest/http_request.h"

#include "base/errors.h"
#include "support/scripted_server.h"

#include <gtest/gtest.h>

#include <string>

using namespace melvanto;
using melvanto::test::ScriptedServer;

namespace {

constexpr char kHeadEnd[] = "\r\n\r\n";
constexpr int kGotNothing = 52;

std::string okReply(const std::string& body) {
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// A GET through a fresh request object, as every service request makes one.
std::u16string get(const ScriptedServer& server, const std::string& target) {
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + target;
    THttpRequest request;
    request.open(std::u16string(url.begin(), url.end()));
    request.send();
    return request.responseText();
}

TEST(KeptConnection, RequestsToOneServerShareOneConnection) {
    ScriptedServer server;
    server.Accept();
    for (const char* body : {"one", "two", "three"})
        server.ReceiveUntil(kHeadEnd).Send(okReply(body));
    server.Close();
    server.Start();
    EXPECT_EQ(get(server, "/1"), u"one");
    EXPECT_EQ(get(server, "/2"), u"two");
    EXPECT_EQ(get(server, "/3"), u"three");
    EXPECT_EQ(server.Finish(), "");
    EXPECT_EQ(server.ConnectionCount(), 1u);
}

TEST(KeptConnection, OneTheServerClosedMeanwhileIsReplaced) {
    ScriptedServer server;
    server.Accept().ReceiveUntil(kHeadEnd).Send(okReply("one")).Close().Signal();
    server.Accept().ReceiveUntil(kHeadEnd).Send(okReply("two")).Close();
    server.Start();
    EXPECT_EQ(get(server, "/1"), u"one");
    ASSERT_TRUE(server.WaitForSignal());
    EXPECT_EQ(get(server, "/2"), u"two");
    EXPECT_EQ(server.Finish(), "");
    EXPECT_EQ(server.ConnectionCount(), 2u);
}

// The server ends the kept connection just as the next request arrives on it (its idle
// limit ran out at that moment): the request goes again on a fresh connection.
TEST(KeptConnection, OneEndedUnderANewRequestIsRetriedOnAFreshOne) {
    for (const bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "reset" : "closed");
        ScriptedServer server;
        server.Accept().ReceiveUntil(kHeadEnd).Send(okReply("one")).ReceiveUntil(kHeadEnd);
        if (reset)
            server.Reset();
        else
            server.Close();
        server.Accept().ReceiveUntil(kHeadEnd).Send(okReply("two")).Close();
        server.Start();
        EXPECT_EQ(get(server, "/1"), u"one");
        EXPECT_EQ(get(server, "/2"), u"two");
        EXPECT_EQ(server.Finish(), "");
        EXPECT_EQ(server.ConnectionCount(), 2u);
        EXPECT_EQ(server.Received(1).rfind("GET /2 HTTP/1.1\r\n", 0), 0u) << server.Received(1);
    }
}

// When the fresh connection fails as well, the request fails as one that never had a
// kept connection does.
TEST(KeptConnection, AFreshConnectionThatFailsTooIsReported) {
    ScriptedServer server;
    server.Accept().ReceiveUntil(kHeadEnd).Send(okReply("one")).ReceiveUntil(kHeadEnd).Close();
    server.Accept().ReceiveUntil(kHeadEnd).Close();
    server.Start();
    EXPECT_EQ(get(server, "/1"), u"one");
    try {
        get(server, "/2");
        ADD_FAILURE() << "the second request did not fail";
    } catch (const EOleException& failure) {
        EXPECT_EQ(failure.ErrorCode(), RequestResultCode(kGotNothing));
        EXPECT_EQ(failure.Message(), "Empty reply from server");
    }
    EXPECT_EQ(server.Finish(), "");
}

} // namespace
