// music-service --faults: every fault kind shows on the wire as what it claims to be, the
// sequence of faults follows the seed, and without --faults no reply is faulty.

#include "support/music_service_process.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <map>
#include <netinet/in.h>
#include <poll.h>
#include <set>
#include <sys/socket.h>
#include <unistd.h>

using melvanto::testing::MusicServiceProcess;

namespace {

// Each poll in rawGet waits at most this long for more bytes; if nothing arrives in time, rawGet
// throws instead of returning a partial reply.
constexpr int kReplyLimitMs = 20000;
// The cap on requests in the every-fault test, whose loop stops sooner once both fault sets are
// complete.
constexpr int kMostRequests = 600;

// The only fault names checkReply accepts in an "X-Fault" line for JSON targets; the every-fault
// test also requires each of them to be seen.
const std::set<std::string> kJsonFaults = {"server-error",   "empty-body", "truncated-json",
                                           "array-body",     "wrong-kind", "stall",
                                           "closed-part-way"};
const std::set<std::string> kCoverFaults = {"server-error",   "stall",          "closed-part-way",
                                            "png-cover",      "truncated-jpeg", "empty-cover",
                                            "cover-redirect", "bad-chunk-size", "cookie-storm"};

// A reply as raw bytes; headers is a multimap so repeated lines, such as the 1000 "Set-Cookie"
// lines of cookie-storm, are all kept and can be counted.
struct RawReply {
    int status = 0;
    std::multimap<std::string, std::string> headers; // names in lower case
    std::string body;                                // every byte after the head, as sent
    // Looks the name up as given, so callers pass it in lower case; gives "" when the name is
    // absent.
    std::string header(const std::string& name) const {
        const auto found = headers.find(name);
        return found == headers.end() ? std::string() : found->second;
    }
    // -1 when there is no length line, which differs from a declared 0: empty-body expects 0 and
    // bad-chunk-size expects -1.
    long contentLength() const {
        const std::string text = header("content-length");
        return text.empty() ? -1 : std::stol(text);
    }
};

// One GET on a fresh connection, read until the server closes it.
RawReply rawGet(int port, const std::string& target) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        throw std::runtime_error("connect failed");
    }
    // "Connection: close" makes the server end the connection after one reply, so reading to the
    // close yields exactly that reply.
    const std::string request = "GET " + target +
                                " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                                "\r\nConnection: close\r\n\r\n";
    if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(request.size())) {
        ::close(fd);
        throw std::runtime_error("send failed");
    }
    std::string bytes;
    char buffer[65536];
    pollfd readable{fd, POLLIN, 0};
    for (;;) {
        // A poll timeout or error throws; a reply that stays silent longer than kReplyLimitMs
        // fails the test here.
        if (::poll(&readable, 1, kReplyLimitMs) != 1) {
            ::close(fd);
            throw std::runtime_error("no reply to " + target);
        }
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        // End of stream and a receive error both end the read; the bytes gathered so far are
        // parsed.
        if (got <= 0) break;
        bytes.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);

    RawReply reply;
    const size_t headEnd = bytes.find("\r\n\r\n");
    if (headEnd == std::string::npos) throw std::runtime_error("no reply head for " + target);
    // The body keeps chunk framing and short or missing bytes exactly as sent, which is what the
    // fault checks inspect.
    reply.body = bytes.substr(headEnd + 4);
    // Header parsing starts after the status line.
    size_t lineStart = bytes.find("\r\n") + 2;
    // For "HTTP/1.1 302 Found" the three characters after the first space give 302.
    reply.status = std::stoi(bytes.substr(bytes.find(' ') + 1, 3));
    while (lineStart < headEnd) {
        const size_t lineEnd = bytes.find("\r\n", lineStart);
        const std::string line = bytes.substr(lineStart, lineEnd - lineStart);
        const size_t colon = line.find(':');
        std::string name = line.substr(0, colon);
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Names are lower-cased and spaces after the colon are skipped, so "Content-Type:
        // text/html" is stored as "content-type" with the value "text/html".
        reply.headers.emplace(name, line.substr(line.find_first_not_of(' ', colon + 1)));
        lineStart = lineEnd + 2;
    }
    return reply;
}

// Whether every "{" and "[" outside strings is closed, in order.
bool balancedJson(const std::string& text) {
    // A stack of the brackets still open, innermost last.
    std::string open;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // A backslash skips the next character, so an escaped quote does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            open += c;
        } else if (c == '}' || c == ']') {
            // A closer that does not match the innermost open bracket, or that has nothing to
            // close, fails at once.
            if (open.empty() || open.back() != (c == '}' ? '{' : '[')) return false;
            open.pop_back();
        }
    }
    // For example, "{\"a\":[1" leaves "{[" open and returns false; a body cut inside a string also
    // returns false.
    return !inString && open.empty();
}

// Whole means more than 4 bytes that start with the JPEG start marker FF D8 and end with the end
// marker FF D9.
bool isWholeJpeg(const std::string& body) {
    return body.size() > 4 && body.compare(0, 2, "\xff\xd8") == 0 &&
           body.compare(body.size() - 2, 2, "\xff\xd9") == 0;
}

// Checks that a reply is what its "X-Fault" line says; gives the fault's name ("" for none).
std::string checkReply(const RawReply& reply, const std::string& target, bool cover) {
    const std::string fault = reply.header("x-fault");
    SCOPED_TRACE(target + " fault '" + fault + "'");
    // A fault name is accepted only if it is in the set that matches the kind of target.
    EXPECT_TRUE(fault.empty() || (cover ? kCoverFaults : kJsonFaults).count(fault));
    // True only when the declared length equals the bytes received; a missing length (-1) never
    // matches.
    const bool declaredWhole = reply.contentLength() == static_cast<long>(reply.body.size());
    if (fault.empty()) {
        EXPECT_EQ(reply.status, 200);
        EXPECT_TRUE(declaredWhole);
        if (cover) {
            EXPECT_TRUE(isWholeJpeg(reply.body));
        } else {
            EXPECT_EQ(reply.body.front(), '{');
            EXPECT_TRUE(balancedJson(reply.body));
        }
    } else if (fault == "server-error") {
        EXPECT_EQ(reply.status, 500);
        EXPECT_EQ(reply.header("content-type"), "text/html");
        EXPECT_EQ(reply.body.rfind("<html>", 0), 0u);
    } else if (fault == "empty-body" || fault == "empty-cover") {
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.contentLength(), 0);
        EXPECT_EQ(reply.body, "");
    } else if (fault == "truncated-json") {
        EXPECT_TRUE(declaredWhole);
        EXPECT_EQ(reply.body.front(), '{');
        EXPECT_FALSE(balancedJson(reply.body));
    } else if (fault == "array-body") {
        EXPECT_TRUE(declaredWhole);
        EXPECT_EQ(reply.body.rfind("[{", 0), 0u);
        EXPECT_TRUE(balancedJson(reply.body));
    } else if (fault == "wrong-kind") {
        EXPECT_TRUE(declaredWhole);
        EXPECT_EQ(reply.body.front(), '{');
        EXPECT_TRUE(balancedJson(reply.body));
        // wrong-kind passes only when the body contains no '[' at all.
        EXPECT_EQ(reply.body.find('['), std::string::npos) << reply.body;
    } else if (fault == "stall") {
        EXPECT_EQ(reply.status, 200);
        EXPECT_GT(reply.contentLength(), 0);
        // stall sends a head that announces a positive length, then no body bytes before the
        // connection closes.
        EXPECT_EQ(reply.body, "");
    } else if (fault == "closed-part-way") {
        EXPECT_GT(reply.body.size(), 0u);
        // closed-part-way sends some of the body, but fewer bytes than it declares.
        EXPECT_LT(static_cast<long>(reply.body.size()), reply.contentLength());
    } else if (fault == "png-cover") {
        EXPECT_EQ(reply.header("content-type"), "image/png");
        EXPECT_EQ(reply.body.rfind("\x89PNG\r\n\x1a\n", 0), 0u);
    } else if (fault == "truncated-jpeg") {
        EXPECT_TRUE(declaredWhole);
        EXPECT_EQ(reply.body.rfind("\xff\xd8", 0), 0u);
        EXPECT_FALSE(isWholeJpeg(reply.body));
    } else if (fault == "cover-redirect") {
        EXPECT_EQ(reply.status, 302);
        const std::string location = reply.header("location");
        // The redirect target must end with the path that was requested.
        EXPECT_EQ(location.substr(location.size() - target.size()), target);
    } else if (fault == "bad-chunk-size") {
        EXPECT_EQ(reply.header("transfer-encoding"), "chunked");
        EXPECT_EQ(reply.contentLength(), -1);
        EXPECT_EQ(reply.body.rfind("10\r\n", 0), 0u);
        // "10\r\n" declares a chunk of 0x10 = 16 bytes; the six bytes after those 4 + 16 must be
        // "\r\nzz\r\n", so the next size line reads "zz", which is not hex.
        EXPECT_EQ(reply.body.substr(4 + 16, 6), "\r\nzz\r\n");
    } else if (fault == "cookie-storm") {
        // multimap::count sees every repeated line, and there must be exactly 1000.
        EXPECT_EQ(reply.headers.count("set-cookie"), 1000u);
        EXPECT_TRUE(isWholeJpeg(reply.body));
    }
    return fault;
}

const std::string kCover = "/data2/pic/cover0_150x150.jpg";
const std::vector<std::string> kJsonTargets = {
    "/info/suggestion?word=%E7%88%B1&format=json&version=2&from=0",
    "/v1/restserver/ting?size=100&type=1&format=json&method=baidu.ting.billboard.billList",
    "/data/music/fmlink?songIds=200000&rate=320&format=json&type=flac"};

// The fault names of a run of requests, JSON endpoints and the cover taken in turn.
std::vector<std::string> faultSequence(int port, int requests) {
    // Each request uses its own connection; the names come back in request order, so two runs can
    // be compared item by item.
    std::vector<std::string> names;
    for (int i = 0; i < requests; ++i) {
        // Even indices cycle through the JSON targets and odd ones take the cover: i=0 is JSON 0,
        // i=1 the cover, i=2 JSON 1, i=4 JSON 2, and i=6 JSON 0 again.
        const bool cover = i % 2 == 1;
        const std::string& target =
            cover ? kCover : kJsonTargets[static_cast<size_t>(i / 2) % kJsonTargets.size()];
        names.push_back(checkReply(rawGet(port, target), target, cover));
    }
    return names;
}

TEST(MusicServiceFaultsTest, EveryFaultKindShowsOnTheWireAsItClaims) {
    MusicServiceProcess service(MUSIC_SERVICE_PATH,
                                {"--faults", "--seed", "7", "--stall-ms", "200"});
    std::set<std::string> jsonSeen;
    std::set<std::string> coverSeen;
    int clean = 0;
    // The loop stops once both sets are complete, or after kMostRequests requests if they never
    // fill.
    for (int i = 0; i < kMostRequests && (jsonSeen != kJsonFaults || coverSeen != kCoverFaults);
         ++i) {
        const bool cover = i % 2 == 1;
        const std::string& target =
            cover ? kCover : kJsonTargets[static_cast<size_t>(i / 2) % kJsonTargets.size()];
        const std::string fault = checkReply(rawGet(service.Port(), target), target, cover);
        if (fault.empty())
            ++clean;
        else
            (cover ? coverSeen : jsonSeen).insert(fault);
    }
    EXPECT_EQ(jsonSeen, kJsonFaults);
    EXPECT_EQ(coverSeen, kCoverFaults);
    // At least one reply in the run must carry no fault.
    EXPECT_GT(clean, 0) << "only a share of the replies fails";
    EXPECT_EQ(service.Stop(), 0) << service.Log();
}

TEST(MusicServiceFaultsTest, TheSeedFixesTheSequence) {
    constexpr int kRequests = 60;
    auto run = [](const std::string& seed) {
        MusicServiceProcess service(MUSIC_SERVICE_PATH,
                                    {"--faults", "--seed", seed, "--stall-ms", "200"});
        return faultSequence(service.Port(), kRequests);
    };
    // The same seed must give the same 60 names, and a different seed a different sequence.
    const auto first = run("11");
    EXPECT_EQ(run("11"), first);
    EXPECT_NE(run("12"), first);
}

TEST(MusicServiceFaultsTest, WithoutFaultsEveryReplyIsWhole) {
    MusicServiceProcess service(MUSIC_SERVICE_PATH, {});
    // Without --faults no reply may carry "X-Fault", and each reply is checked as whole.
    const auto names = faultSequence(service.Port(), 40);
    EXPECT_EQ(names, std::vector<std::string>(40, ""));
}

TEST(MusicServiceFaultsTest, BadArgumentsAreRefused) {
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"--seed"}, {"--faults", "--seed", "x"}, {"--stall-ms", "-1"}, {"--fault"}}) {
        SCOPED_TRACE(arguments.front());
        // Each of these argument lists must make the service process's constructor throw.
        EXPECT_THROW(MusicServiceProcess(MUSIC_SERVICE_PATH, arguments), std::runtime_error);
    }
}

} // namespace
