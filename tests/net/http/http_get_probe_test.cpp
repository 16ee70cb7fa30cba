// The http-get probe, run as a program: several URLs on one client, bodies to stdout,
// failures to stderr, exit codes.

#include "net/http/fetch_test_support.h"
#include "support/scripted_server.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace melvanto::test;

namespace {

// Result of one run of the probe: everything written to stdout, everything written to stderr, and
// the exit status; exitCode stays -1 when popen fails or the child does not exit normally.
struct ProbeRun {
    std::string out;
    std::string err;
    int exitCode = -1;
};

// Runs the probe through the shell with popen, so the shell splits the arguments on spaces and
// sends stderr to a file named after this process's pid; stdout is read through the pipe until end
// of file, and only then does pclose wait and the error file get read and removed.
ProbeRun runProbe(const std::string& arguments) {
    const auto errPath = std::filesystem::temp_directory_path() /
                         ("http_get_probe_" + std::to_string(::getpid()) + ".err");
    const std::string command =
        std::string(HTTP_GET_PATH) + " " + arguments + " 2>" + errPath.string();
    ProbeRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t read;
    // Reads in 4096-byte chunks; fread returns 0 both at end of file and on error, so either one
    // ends the loop.
    while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append(buffer, read);
    const int status = pclose(pipe);
    // WEXITSTATUS is only meaningful when WIFEXITED holds; a probe killed by a signal is reported
    // as -1, which none of the expectations accept.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ostringstream err;
    // The error file is read only after pclose, so the probe has finished writing it; a file with
    // nothing in it gives an empty string.
    err << std::ifstream(errPath).rdbuf();
    run.err = err.str();
    std::filesystem::remove(errPath);
    return run;
}

// Builds a full 200 reply whose Content-Length is the body's byte count, e.g. body "one " gives
// "Content-Length: 4"; each of extraLines must end in CRLF, since they are inserted verbatim
// before the length header.
std::string okReply(const std::string& extraLines, const std::string& body) {
    return "HTTP/1.1 200 OK\r\n" + extraLines + "Content-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

} // namespace

// The URLs go in turn over one connection, the cookies of earlier replies with them; a
// failure is told and the next URL fetched all the same.
TEST(HttpGetProbe, FetchesEachUrlOnOneClient) {
    ScriptedServer server;
    // One connection serves all three requests: each reply is sent only after a full request head
    // up to the blank line has arrived, and the server then waits for the client to close.
    server.Accept()
        .ReceiveUntil("\r\n\r\n")
        .Send(okReply("Set-Cookie: id=7; path=/\r\n", "one "))
        .ReceiveUntil("\r\n\r\n")
        .Send("HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\ngone")
        .ReceiveUntil("\r\n\r\n")
        .Send(okReply("", "three"))
        .ReceiveUntilClose();
    server.Start();
    const ProbeRun run =
        runProbe(LocalUrl(server.Port(), "/1.jpg") + " " + LocalUrl(server.Port(), "/2.jpg") + " " +
                 LocalUrl(server.Port(), "/3.jpg"));
    // The body of the 404, "gone", is not written; the two 200 bodies appear back to back with no
    // separator.
    EXPECT_EQ(run.out, "one three");
    EXPECT_EQ(run.err, "ENetHTTPProtocolException: HTTP/1.1 404 Not Found\n");
    // One failed URL among three is enough for exit code 1.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(server.Finish(), "");
    EXPECT_EQ(server.ConnectionCount(), 1u);
    const std::string host = HostText(server.Port());
    // All three heads arrive in order on connection 0; the cookie set by the first reply goes with
    // both later requests, including the one after the 404.
    EXPECT_EQ(server.Received(0), RequestHead("/1.jpg", host) +
                                      RequestHead("/2.jpg", host, "Cookie: id=7\r\n") +
                                      RequestHead("/3.jpg", host, "Cookie: id=7\r\n"));
}

// Covers the three exit codes: 0 when every URL succeeds, 1 when a fetch fails, and 2 when no URL
// is given.
TEST(HttpGetProbe, ExitCodes) {
    ScriptedServer server;
    server.Accept()
        .ReceiveUntil("\r\n\r\n")
        .Send(okReply("", "a"))
        .ReceiveUntil("\r\n\r\n")
        .Send(okReply("", "b"))
        .ReceiveUntilClose();
    server.Start();
    const ProbeRun ok =
        runProbe(LocalUrl(server.Port(), "/a") + " " + LocalUrl(server.Port(), "/b"));
    EXPECT_EQ(ok.out, "ab");
    EXPECT_EQ(ok.err, "");
    EXPECT_EQ(ok.exitCode, 0);
    EXPECT_EQ(server.Finish(), "");

    // An https URL fails with the IO-handler message and nothing on stdout; no server is scripted
    // for it.
    const ProbeRun failed = runProbe("https://127.0.0.1/x");
    EXPECT_EQ(failed.out, "");
    EXPECT_EQ(failed.err, "ENetIOHandlerPropInvalid: IOHandler value is not valid\n");
    EXPECT_EQ(failed.exitCode, 1);

    // runProbe("") builds a command with no URL arguments, which must give exit code 2 and the
    // usage line.
    const ProbeRun usage = runProbe("");
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_EQ(usage.err, "usage: http-get URL [URL...]\n");
}
