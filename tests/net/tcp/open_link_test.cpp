/*
 * Tests opening, closing and reopening a TCP link through TestConnection, against scripted local
 * servers and special ports. Host resolution is checked first on its own: localhost in any letter
 * case and strict dotted quads become addresses without a look-up, and anything else is left for
 * name resolution. The other tests drive OpenLink and check the state it leaves (LinkIsOpen,
 * IOHandler, Host, Port) and, for each failure, the exception type, error number and message, with
 * the link closed afterwards. The last tests cover reopening after CloseLink and a compile-time
 * check that a derived client cannot reach the connection's private members.
 */
#include "base/errors.h"
#include "net/tcp/host_address.h"
#include "net/tcp/test_connection.h"
#include "support/loopback_ports.h"
#include "support/scripted_server.h"
#include "support/unresolvable_host.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace melvanto;
using melvanto::test::RefusingPort;
using melvanto::test::ScriptedServer;
using melvanto::test::TestConnection;
using melvanto::test::UnansweredPort;

TEST(HostAddress, LocalhostAndDottedAddressesNeedNoLookUp) {
    struct Case {
        const char* host;
        std::optional<Ipv4Address> address;
    } cases[] = {
        {"LOCALHOST", Ipv4Address{{127, 0, 0, 1}}},
        {"localhost", Ipv4Address{{127, 0, 0, 1}}},
        {"LocalHost", Ipv4Address{{127, 0, 0, 1}}},
        {"127.0.0.1", Ipv4Address{{127, 0, 0, 1}}},
        {"10.20.30.40", Ipv4Address{{10, 20, 30, 40}}},
        {"255.255.255.255", Ipv4Address{{255, 255, 255, 255}}},
        {"0.0.0.0", Ipv4Address{{0, 0, 0, 0}}},
        {"127.000.0.001", Ipv4Address{{127, 0, 0, 1}}},
        // Anything else is a name to look up.
        {"1.2.3.4.5", std::nullopt},
        {"256.1.1.1", std::nullopt},
        {"1.2.3.256", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1..2.3", std::nullopt},
        {"1.2.3.", std::nullopt},
        {" 1.2.3.4", std::nullopt},
        {"+1.2.3.4", std::nullopt},
        {"0x7f.0.0.1", std::nullopt},
        {"localhost.", std::nullopt},
        {"example.com", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        EXPECT_EQ(HostAddressWithoutLookUp(c.host), c.address);
    }
}

TEST(OpenLink, ConnectsToLocalhostAndDottedAddresses) {
    for (const char* host : {"LOCALHOST", "localhost", "127.0.0.1", "127.000.000.001"}) {
        SCOPED_TRACE(host);
        ScriptedServer server;
        server.Accept().Send("hello\n").ReceiveUntilClose();
        server.Start();
        TestConnection connection;
        EXPECT_FALSE(connection.LinkIsOpen());
        EXPECT_EQ(connection.IOHandler(), nullptr);
        connection.OpenLink(host, server.Port(), 0);
        EXPECT_TRUE(connection.LinkIsOpen());
        EXPECT_EQ(connection.Host(), host);
        EXPECT_EQ(connection.Port(), server.Port());
        ASSERT_NE(connection.IOHandler(), nullptr);
        EXPECT_EQ(connection.IOHandler()->PeerIP(), "127.0.0.1");
        EXPECT_EQ(connection.IOHandler()->PeerPort(), server.Port());
        // A connected socket has a non-zero local port.
        EXPECT_NE(connection.IOHandler()->Socket().LocalPort(), 0);
        EXPECT_EQ(connection.ReceiveLine(), "hello");
        connection.CloseLink();
        EXPECT_EQ(server.Finish(), "");
    }
}

namespace {

// Opens and expects ENetSocketError with the number and message; the socket is closed.
void expectSocketError(TestConnection& connection, const std::string& host, int port, int timeoutMs,
                       int number, const std::string& message) {
    // ADD_FAILURE, unlike FAIL, lets the function go on to the LinkIsOpen check; any other
    // exception type escapes and fails the test.
    try {
        connection.OpenLink(host, port, timeoutMs);
        ADD_FAILURE() << "no failure";
    } catch (const ENetSocketError& e) {
        EXPECT_EQ(e.ErrorCode(), number);
        EXPECT_EQ(e.Message(), message);
    }
    EXPECT_FALSE(connection.LinkIsOpen());
}

} // namespace

TEST(OpenLink, AnUnresolvableHostFailsWithHostNotFound) {
    TestConnection connection;
    // A name that cannot be resolved must be reported as error 11001 with its message.
    expectSocketError(connection, melvanto::test::UnresolvableHost(), 80, 0, 11001,
                      "Socket Error # 11001\r\nHost not found.");
}

TEST(OpenLink, ARefusedPortFailsWithConnectionRefused) {
    RefusingPort refusing;
    TestConnection connection;
    // Time-outs of 0 and -1 both report a refusal as ENetSocketError 10061.
    expectSocketError(connection, "127.0.0.1", refusing.Port(), 0, 10061,
                      "Socket Error # 10061\r\nConnection refused.");
    expectSocketError(connection, "127.0.0.1", refusing.Port(), -1, 10061,
                      "Socket Error # 10061\r\nConnection refused.");
    // With a time-out of its own, the failed attempt is told as a connect failure.
    try {
        // Only the message is checked here; it is the same 10061 text as in the socket error.
        connection.OpenLink("127.0.0.1", refusing.Port(), 2000);
        ADD_FAILURE() << "no failure";
    } catch (const ENetConnectException& e) {
        EXPECT_EQ(e.Message(), "Socket Error # 10061\r\nConnection refused.");
    }
    EXPECT_FALSE(connection.LinkIsOpen());
}

// A port outside 0..65535 would otherwise wrap round to some other port.
TEST(OpenLink, APortOutsideTheRangeFails) {
    TestConnection connection;
    // 65536 + 80 shows the value is not reduced modulo 65536 to port 80, and -1 checks the lower
    // end; each gives 10049 and leaves the link closed.
    for (int port : {65536, 65536 + 80, -1}) {
        SCOPED_TRACE(port);
        expectSocketError(connection, "127.0.0.1", port, 0, 10049,
                          "Socket Error # 10049\r\nCannot assign requested address.");
    }
}

TEST(OpenLink, AConnectThatIsNotAnsweredTimesOut) {
    UnansweredPort unanswered;
    TestConnection connection;
    // 15000 ms is the default connect time-out; setting 0 later restores it rather than meaning no
    // wait.
    EXPECT_EQ(connection.ConnectTimeout(), 15000);
    connection.SetConnectTimeout(100);
    // A time-out argument of 0 falls back to ConnectTimeout (100 here), and 100 is passed
    // directly; both must end in ENetConnectTimeout rather than hang.
    for (int timeoutMs : {0, 100}) {
        SCOPED_TRACE(timeoutMs);
        try {
            connection.OpenLink("127.0.0.1", unanswered.Port(), timeoutMs);
            ADD_FAILURE() << "no failure";
        } catch (const ENetConnectTimeout& e) {
            EXPECT_EQ(e.Message(), "Connect timed out.");
        }
        EXPECT_FALSE(connection.LinkIsOpen());
    }
    connection.SetConnectTimeout(0);
    EXPECT_EQ(connection.ConnectTimeout(), 15000);
}

TEST(OpenLink, AnOpenConnectionCannotBeOpenedAgain) {
    ScriptedServer server;
    server.Accept().ReceiveUntilClose();
    server.Start();
    TestConnection connection;
    connection.OpenTo(server.Port());
    try {
        // A second open throws ENetAlreadyConnected and leaves the first link in place, so the
        // server sees one connection.
        connection.OpenTo(server.Port());
        ADD_FAILURE() << "no failure";
    } catch (const ENetAlreadyConnected& e) {
        EXPECT_EQ(e.Message(), "Already connected.");
    }
    EXPECT_TRUE(connection.LinkIsOpen());
    connection.CloseLink();
    EXPECT_EQ(server.Finish(), "");
    EXPECT_EQ(server.ConnectionCount(), 1u);
}

// Closing drops the handler and runs the hook; reading or sending then fails with "Not
// Connected"; opening again starts with an empty input buffer.
TEST(OpenLink, ACloseThenAReopenStartsAfresh) {
    ScriptedServer server;
    server.Accept()
        .Send("left\nover")
        .ReceiveUntilClose()
        .Accept()
        .Send("fresh\n")
        .ReceiveUntilClose();
    server.Start();
    TestConnection connection;
    connection.OpenTo(server.Port());
    EXPECT_EQ(connection.ReceiveLine(), "left");
    // BufferAtLeast(4) pulls "over" into the input buffer, so the test can see what survives the
    // close.
    connection.BufferAtLeast(4);

    connection.CloseLink();
    EXPECT_EQ(connection.Disconnects(), 1);
    EXPECT_EQ(connection.IOHandler(), nullptr);
    EXPECT_FALSE(connection.LinkIsOpen());
    // CloseLink keeps the buffered bytes; they are dropped only when the link is opened again.
    EXPECT_EQ(connection.InputBuffer().View(), "over");
    // A second CloseLink on a closed link still runs the disconnect hook, so Disconnects counts
    // calls, not open links.
    connection.CloseLink();
    EXPECT_EQ(connection.Disconnects(), 2);
    try {
        connection.ReceiveLine();
        ADD_FAILURE() << "no failure";
    } catch (const ENetNotConnected& e) {
        EXPECT_EQ(e.Message(), "Not Connected");
    }
    EXPECT_THROW(connection.SendLine("x"), ENetNotConnected);

    connection.OpenTo(server.Port());
    // Had "over" been kept, ReceiveLine would have returned it in front of "fresh".
    EXPECT_EQ(connection.ReceiveLine(), "fresh");
    connection.CloseLink();
    EXPECT_EQ(server.Finish(), "");
    EXPECT_EQ(server.ConnectionCount(), 2u);
}

// The connection keeps its socket handler, input buffer and close flag to itself: a
// derived class (the client, the HTTP layer) goes through its operations.
template <class Connection> struct Heir : Connection {
    // Each requires-expression is true only if the member is accessible from a derived class,
    // which turns access control into a value the test can check.
    static constexpr bool reachesHandler = requires(Heir & heir) { heir.m_ioHandler; };
    static constexpr bool reachesInput = requires(Heir & heir) { heir.m_input; };
    static constexpr bool reachesPeerClosed = requires(Heir & heir) { heir.m_peerClosed; };
};

TEST(OpenLink, DerivedClassesReachNoDataOfTheConnection) {
    // Heir adds one more level of derivation to TNetTCPClient; all three checks must be false.
    EXPECT_FALSE(Heir<TNetTCPClient>::reachesHandler);
    EXPECT_FALSE(Heir<TNetTCPClient>::reachesInput);
    EXPECT_FALSE(Heir<TNetTCPClient>::reachesPeerClosed);
}
