/*
 * Drives the IPv4 socket wrapper against a scripted loopback server. It covers address text, host
 * lookup, a full connect, send, receive and close, and the results for a wait that ends by its
 * limit, a refused connect, an unanswered connect, a reset peer and a socket never opened. Each
 * call returns a result with an error number and, for waiting calls, a timed-out flag, and the
 * tests check both.
 */
#include "platform/socket/ipv4_socket.h"

#include "platform/socket/socket_errors.h"
#include "support/loopback_ports.h"
#include "support/scripted_server.h"
#include "support/send_count.h"
#include "support/unresolvable_host.h"

#include <gtest/gtest.h>

#include <string>

using namespace melvanto;
using melvanto::test::RefusingPort;
using melvanto::test::ScriptedServer;
using melvanto::test::SendCallsOnThisThread;
using melvanto::test::UnansweredPort;

namespace {

const Ipv4Address kLoopback{{127, 0, 0, 1}};

// An open, bound socket connected to the port, or a test failure.
void connectTo(Ipv4Socket& socket, uint16_t port) {
    // ASSERT failures here return only from this helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    ASSERT_EQ(socket.Open(), 0);
    ASSERT_EQ(socket.BindAny(), 0);
    // A connect reports its error and its time-out separately; both must be clear before the
    // socket can be used.
    SocketResult connected = socket.Connect(kLoopback, port, 5000);
    ASSERT_EQ(connected.error, 0);
    ASSERT_FALSE(connected.timedOut);
}

} // namespace

TEST(Ipv4Address, WritesDottedDecimalText) {
    EXPECT_EQ(kLoopback.ToString(), "127.0.0.1");
    EXPECT_EQ((Ipv4Address{{255, 0, 10, 99}}).ToString(), "255.0.10.99");
}

TEST(LookUpIpv4, FindsLocalhostAndTellsAnUnknownHost) {
    Ipv4LookupResult local = LookUpIpv4("localhost");
    EXPECT_EQ(local.error, 0);
    EXPECT_EQ(local.address.octets[0], 127);

    Ipv4LookupResult unknown = LookUpIpv4(melvanto::test::UnresolvableHost());
    EXPECT_EQ(unknown.error, kSocketErrorHostNotFound);
}

TEST(Ipv4Socket, ConnectsSendsAndReceivesOverLoopback) {
    ScriptedServer server;
    server.Accept().ReceiveUntil("ping\n").Send("pong\n").Close();
    server.Start();

    Ipv4Socket socket;
    EXPECT_FALSE(socket.IsOpen());
    ASSERT_NO_FATAL_FAILURE(connectTo(socket, server.Port()));
    EXPECT_TRUE(socket.IsOpen());
    EXPECT_NE(socket.LocalPort(), 0);

    // The counter is per thread, so the difference shows that the five bytes went out in exactly
    // one send call.
    const uint64_t sendsBefore = SendCallsOnThisThread();
    SocketResult sent = socket.Send("ping\n", 5);
    EXPECT_EQ(sent.error, 0);
    EXPECT_EQ(sent.bytes, 5u);
    EXPECT_EQ(SendCallsOnThisThread() - sendsBefore, 1u);

    std::string received;
    char buffer[64];
    // Reads until the server's close shows as a zero-byte receive. Each wait has a limit, so a
    // lost reply fails the test instead of hanging it.
    for (;;) {
        SocketResult ready = socket.WaitReadable(5000);
        ASSERT_EQ(ready.error, 0);
        ASSERT_FALSE(ready.timedOut);
        SocketResult got = socket.Receive(buffer, sizeof buffer);
        ASSERT_EQ(got.error, 0);
        if (got.bytes == 0) break; // the server closed
        received.append(buffer, got.bytes);
    }
    EXPECT_EQ(received, "pong\n");
    EXPECT_EQ(server.Finish(), "");
    EXPECT_EQ(server.Received(0), "ping\n");

    // After Close the wrapper reports itself closed and its local port as 0.
    socket.ShutdownSend();
    socket.Close();
    EXPECT_FALSE(socket.IsOpen());
    EXPECT_EQ(socket.LocalPort(), 0);
}

TEST(Ipv4Socket, WaitReadableEndsByItsLimitWhenNothingComes) {
    ScriptedServer server;
    // The server keeps the connection open without writing until it is cued. The 20 ms wait must
    // therefore end by its limit with no error, and the cue afterwards lets the server script
    // finish.
    server.Accept().WaitForCue().Close();
    server.Start();

    Ipv4Socket socket;
    ASSERT_NO_FATAL_FAILURE(connectTo(socket, server.Port()));
    SocketResult ready = socket.WaitReadable(20);
    EXPECT_EQ(ready.error, 0);
    EXPECT_TRUE(ready.timedOut);
    server.Cue();
    EXPECT_EQ(server.Finish(), "");
}

TEST(Ipv4Socket, ARefusedConnectGivesConnectionRefused) {
    RefusingPort refusing;
    Ipv4Socket socket;
    ASSERT_EQ(socket.Open(), 0);
    SocketResult connected = socket.Connect(kLoopback, refusing.Port(), 5000);
    // A refusal gives an error number with the time-out flag clear, the reverse of the unanswered
    // case below.
    EXPECT_EQ(connected.error, 10061);
    EXPECT_FALSE(connected.timedOut);
}

TEST(Ipv4Socket, AConnectThatIsNeverAnsweredEndsByItsLimit) {
    UnansweredPort unanswered;
    Ipv4Socket socket;
    ASSERT_EQ(socket.Open(), 0);
    // The short 100 ms limit keeps the test quick, and a connect that ends by its limit leaves the
    // error number at 0.
    SocketResult connected = socket.Connect(kLoopback, unanswered.Port(), 100);
    EXPECT_TRUE(connected.timedOut);
    EXPECT_EQ(connected.error, 0);
}

// Writing to a peer that reset the connection fails with a number; the process gets no
// SIGPIPE (which would end this test program).
TEST(Ipv4Socket, SendingToAResetPeerFailsWithoutASignal) {
    ScriptedServer server;
    // The reset waits for the cue: one before the connect has completed would fail
    // the connect itself.
    server.Accept().WaitForCue().Reset();
    server.Start();

    Ipv4Socket socket;
    ASSERT_NO_FATAL_FAILURE(connectTo(socket, server.Port()));
    server.Cue();
    ASSERT_EQ(server.Finish(), "");
    // The reset shows up as readability. The receive then reports it with one number, and the
    // following send fails with another number while the test process keeps running.
    ASSERT_FALSE(socket.WaitReadable(5000).timedOut);
    char buffer[8];
    EXPECT_EQ(socket.Receive(buffer, sizeof buffer).error, 10054);
    SocketResult sent = socket.Send("x", 1);
    EXPECT_EQ(sent.error, 10053);
}

TEST(Ipv4Socket, CallsWithoutASocketFailWithBadFileNumber) {
    Ipv4Socket socket;
    char buffer[4];
    // A socket that was never opened fails every call with the same number, and even a zero-length
    // wait reports it.
    EXPECT_EQ(socket.Receive(buffer, sizeof buffer).error, 10009);
    EXPECT_EQ(socket.Send("x", 1).error, 10009);
    EXPECT_EQ(socket.WaitReadable(0).error, 10009);
}
