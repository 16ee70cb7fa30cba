/*
 * Tests THttpRequest against local servers: LoopbackHttpServer serves a set reply per path and
 * records the request targets it gets, ScriptedServer plays a fixed sequence of accepts, sends,
 * pauses and closes to make broken exchanges, and RefusingPort and UnansweredPort give ports for
 * connect failures. The success tests cover the body whatever the status, redirects, UTF-8
 * decoding and percent-encoding. The failure tests check that the thrown EOleException carries
 * RequestResultCode of a libcurl error number, and that its message follows libcurl's wording and
 * ends in no period, blank or line break.
 */
#include "platform/httprequest/http_request.h"

#include "base/errors.h"
#include "support/loopback_http_server.h"
#include "support/loopback_ports.h"
#include "support/scripted_server.h"

#include <gtest/gtest.h>

using namespace melvanto;
using melvanto::test::LoopbackHttpServer;
using melvanto::test::RefusingPort;
using melvanto::test::ScriptedServer;
using melvanto::test::UnansweredPort;

namespace {

// libcurl error numbers the failures carry in their result code.
constexpr int kUnsupportedProtocol = 1;
constexpr int kCouldNotConnect = 7;
constexpr int kPartialFile = 18;
// The body-size limit is reported with this code.
constexpr int kWriteError = 23;
constexpr int kTimedOut = 28;

// Widens byte by byte, so only ASCII keeps its meaning; each byte of a multibyte character would
// become a code unit of its own.
std::u16string wide(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

class HttpRequest : public ::testing::Test {
protected:
    // Runs a GET within the limits and gives the failure it ends with.
    static EOleException failureOf(const std::string& url, const RequestLimits& limits = {}) {
        // If send returns normally, a test failure is recorded and an empty exception with code 0
        // is returned, so the callers' checks fail too.
        THttpRequest request(limits);
        request.open(wide(url));
        try {
            request.send();
        } catch (const EOleException& failure) {
            return failure;
        }
        ADD_FAILURE() << "the request to " << url << " did not fail";
        return EOleException("", 0);
    }

    // A message must be non-empty and must not end in a period, blank, carriage return or line
    // feed.
    static void expectCleanMessage(const std::string& message) {
        ASSERT_FALSE(message.empty());
        const char last = message.back();
        EXPECT_TRUE(last != '.' && last != ' ' && last != '\n' && last != '\r') << message;
    }

    LoopbackHttpServer m_server;
};

TEST_F(HttpRequest, GivesTheWholeBodyWhateverTheStatus) {
    struct Case {
        int status;
        std::string body;
        std::string contentType;
    } cases[] = {
        {200, R"({"data":{"song":[]}})", "application/json"},
        {404, "<html><body><h1>Not Found</h1></body></html>", "text/html"},
        {500, "Internal Server Error", "text/plain"},
        {200, "", "text/plain"},
    };
    // Neither 404 nor 500 makes send throw; the body comes back as text, and an empty body gives
    // empty text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        m_server.Reply("/reply", {c.status, c.body, c.contentType});
        THttpRequest request;
        request.open(wide(m_server.Url("/reply")));
        request.send();
        EXPECT_EQ(request.status(), c.status);
        EXPECT_EQ(request.responseText(), wide(c.body));
    }
}

TEST_F(HttpRequest, FollowsRedirects) {
    m_server.Reply("/old", {302, "moved", "text/plain", {{"Location", "/new?x=1"}}});
    m_server.Reply("/new", {200, "here"});
    THttpRequest request;
    request.open(wide(m_server.Url("/old")));
    request.send();
    EXPECT_EQ(request.responseText(), u"here");
    // The query string in Location is carried into the second request, and the targets are
    // recorded in the order asked.
    EXPECT_EQ(m_server.Targets(), (std::vector<std::string>{"/old", "/new?x=1"}));
}

TEST_F(HttpRequest, DecodesTheBodyAsUtf8) {
    struct Case {
        std::string body;
        std::u16string text;
    } cases[] = {
        {"\xE6\xAD\x8C\xE6\x9B\xB2 \xED\x95\x9C", u"歌曲 한"},
        {"\xEF\xBB\xBF{}", u"{}"}, // byte-order mark dropped
        {"a\xFF"
         "b\xE6\xAD",
         u"a\uFFFDb\uFFFD\uFFFD"}, // invalid bytes replaced
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        m_server.Reply("/text", {200, c.body, "text/plain"});
        THttpRequest request;
        request.open(wide(m_server.Url("/text")));
        request.send();
        // The expected texts are UTF-16, so the last case's one character is a surrogate pair of
        // two code units.
        EXPECT_EQ(request.responseText(), c.text);
    }
}

TEST_F(HttpRequest, SendsWhatAUrlCannotCarryPercentEncoded) {
    struct Case {
        std::u16string query;
        std::string sent;
    } cases[] = {
        {u"songIds=a b&c", "songIds=a%20b&c"}, {u"word=%E6%AD%8C+x", "word=%E6%AD%8C+x"},
        {u"word=歌", "word=%E6%AD%8C"},        {u"id=1\t2", "id=1%092"},
        {u"a=!$'()*-.@_~", "a=!$'()*-.@_~"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(m_server.Url("/q?") + c.sent);
        // Cleared for each case so Targets holds only this request: a blank becomes %20 and a tab
        // %09, existing %XX escapes and '+' pass unchanged, and the non-ASCII character goes out
        // as percent-encoded bytes.
        m_server.ClearTargets();
        THttpRequest request;
        // The query is appended after widening so it can hold characters that wide() would mangle.
        request.open(wide(m_server.Url("/q?")) + c.query);
        request.send();
        EXPECT_EQ(m_server.Targets(), std::vector<std::string>{"/q?" + c.sent});
    }
}

TEST_F(HttpRequest, RefusedConnectionFailsWithTheRequestsDescription) {
    RefusingPort refusing;
    const std::string port = std::to_string(refusing.Port());
    const EOleException failure = failureOf("http://127.0.0.1:" + port + "/x");
    EXPECT_EQ(failure.ErrorCode(), RequestResultCode(kCouldNotConnect));
    // The message starts with the refused port number, so the check is exact up to there.
    EXPECT_EQ(failure.Message().rfind("Failed to connect to 127.0.0.1 port " + port, 0), 0u)
        << failure.Message();
    expectCleanMessage(failure.Message());
}

TEST_F(HttpRequest, ServerThatStopsAnsweringFailsAfterTheStallLimit) {
    // The 1 s second limit trips long before the 5 s first one, which is why the message must
    // start "Operation too slow".
    const RequestLimits limits{std::chrono::milliseconds(5000), std::chrono::seconds(1)};
    struct Case {
        const char* name;
        std::string sent; // before the server falls silent
    } cases[] = {
        {"no answer at all", ""},
        {"half a reply", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"data\":"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server;
        // WaitForCue keeps the connection open and silent until Cue, which comes only after the
        // request has given up; the test expects Finish to give an empty string.
        server.Accept().ReceiveUntil("\r\n\r\n").Send(c.sent).WaitForCue().Close();
        server.Start();
        const EOleException failure =
            failureOf("http://127.0.0.1:" + std::to_string(server.Port()) + "/slow", limits);
        server.Cue();
        EXPECT_EQ(server.Finish(), "");
        EXPECT_EQ(failure.ErrorCode(), RequestResultCode(kTimedOut));
        EXPECT_EQ(failure.Message().rfind("Operation too slow", 0), 0u) << failure.Message();
        expectCleanMessage(failure.Message());
    }
}

// A server that sends a byte now and then never stalls for the stall limit, yet the
// request ends at the limit for the whole of it.
TEST_F(HttpRequest, ATricklingServerFailsAtTheWholeRequestLimit) {
    RequestLimits limits;
    limits.stall = std::chrono::seconds(1);
    limits.total = std::chrono::milliseconds(1500);
    ScriptedServer server;
    server.Accept().ReceiveUntil("\r\n\r\n").Send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n");
    // The 100 bytes would take about 10 s at one each 100 ms; a 100 ms gap never reaches the 1 s
    // stall limit, so at 1500 ms total the request ends after about 15 bytes.
    for (int i = 0; i < 100; ++i)
        server.Send("x").Pause(std::chrono::milliseconds(100));
    server.Start();
    const EOleException failure =
        failureOf("http://127.0.0.1:" + std::to_string(server.Port()) + "/trickle", limits);
    EXPECT_EQ(failure.ErrorCode(), RequestResultCode(kTimedOut));
    EXPECT_EQ(failure.Message().rfind("Operation timed out after", 0), 0u) << failure.Message();
    expectCleanMessage(failure.Message());
}

TEST_F(HttpRequest, ConnectionThatIsNeverAnsweredFailsAfterTheConnectLimit) {
    UnansweredPort unanswered;
    const std::string port = std::to_string(unanswered.Port());
    const EOleException failure =
        failureOf("http://127.0.0.1:" + port + "/",
                  {std::chrono::milliseconds(300), std::chrono::seconds(30)});
    EXPECT_EQ(failure.ErrorCode(), RequestResultCode(kTimedOut));
    // libcurl words it by the phase the limit hit in: "Failed to connect to 127.0.0.1 port N
    // after 300 ms: Timeout was reached" or "Connection timeout after 300 ms".
    const std::string& message = failure.Message();
    const bool connectWording =
        message.rfind("Failed to connect to 127.0.0.1 port " + port, 0) == 0 &&
        message.find("Timeout was reached") != std::string::npos;
    const bool timeoutWording = message.rfind("Connection timeout after ", 0) == 0;
    EXPECT_TRUE(connectWording || timeoutWording) << message;
    expectCleanMessage(failure.Message());
}

TEST_F(HttpRequest, ReplyCutShortFails) {
    ScriptedServer server;
    // Only 8 of the 100 promised body bytes arrive before the close, which gives kPartialFile.
    server.Accept()
        .ReceiveUntil("\r\n\r\n")
        .Send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"data\":")
        .Close();
    server.Start();
    const EOleException failure =
        failureOf("http://127.0.0.1:" + std::to_string(server.Port()) + "/");
    EXPECT_EQ(server.Finish(), "");
    EXPECT_EQ(failure.ErrorCode(), RequestResultCode(kPartialFile));
    expectCleanMessage(failure.Message());
}

TEST_F(HttpRequest, BodyOverTheSizeLimitFails) {
    RequestLimits limits;
    limits.maxBodyBytes = 1000;
    // Exactly 1000 bytes fits the limit; 1001 fails, and that message is compared whole.
    m_server.Reply("/big", {200, std::string(1000, 'a')});
    m_server.Reply("/bigger", {200, std::string(1001, 'a')});

    THttpRequest request(limits);
    request.open(wide(m_server.Url("/big")));
    request.send();
    EXPECT_EQ(request.responseText().size(), 1000u);

    const EOleException failure = failureOf(m_server.Url("/bigger"), limits);
    EXPECT_EQ(failure.ErrorCode(), RequestResultCode(kWriteError));
    EXPECT_EQ(failure.Message(), "The reply is larger than 1000 bytes");
}

TEST_F(HttpRequest, OnlyHttpIsFetched) {
    // All three non-HTTP schemes must fail with the same unsupported-protocol code.
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "gopher://127.0.0.1/"}) {
        SCOPED_TRACE(url);
        const EOleException failure = failureOf(url);
        EXPECT_EQ(failure.ErrorCode(), RequestResultCode(kUnsupportedProtocol));
        expectCleanMessage(failure.Message());
    }
}

} // namespace
