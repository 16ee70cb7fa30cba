/*
 * Decides, reply by reply, whether a successful JSON or cover reply is spoiled, and rewrites that
 * reply in place. Apply filters by status and path, asks next for a fault under a lock shared by
 * concurrent callers, stamps the fault's name into X-Fault, and then reshapes the body, the
 * headers or the delivery mode. Delivery faults only set Reply fields that the HTTP server acts on
 * when it writes the reply. Body faults replace the content but keep its Content-Type.
 */
#include "faults.h"

#include "http_wire.h"

#include <array>
#include <string>

namespace melvanto::music_service {

namespace {

// One reply in two fails.
constexpr unsigned kFaultShareDivisor = 2;
constexpr int kStormCookies = 1000;

// JSON endpoints draw among these seven faults and covers among the nine below. The kind draw is
// reduced modulo the array's size, so reordering an array changes which fault a given seed
// produces.
constexpr std::array kJsonFaults = {Fault::ServerError,  Fault::EmptyBody, Fault::TruncatedJson,
                                    Fault::ArrayBody,    Fault::WrongKind, Fault::Stall,
                                    Fault::ClosedPartWay};
constexpr std::array kCoverFaults = {
    Fault::ServerError,   Fault::Stall,         Fault::ClosedPartWay,
    Fault::PngCover,      Fault::TruncatedJpeg, Fault::EmptyCover,
    Fault::CoverRedirect, Fault::BadChunkSize,  Fault::CookieStorm};

// A complete 1x1 white PNG file.
constexpr unsigned char kPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
    0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00,
    0x00, 0x90, 0x77, 0x53, 0xde, 0x00, 0x00, 0x00, 0x0c, 0x49, 0x44, 0x41, 0x54, 0x08,
    0xd7, 0x63, 0xf8, 0xff, 0xff, 0x3f, 0x00, 0x05, 0xfe, 0x02, 0xfe, 0xa7, 0x35, 0x81,
    0x84, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// Exact comparison with Request::path, which already stops before "?", so a query string does not
// prevent a match.
bool isJsonEndpoint(const std::string& path) {
    return path == "/info/suggestion" || path == "/v1/restserver/ting" ||
           path == "/data/music/fmlink";
}

bool isCover(const std::string& path) {
    // rfind with a start position of 0 only checks for the prefix at the very start.
    return path.rfind("/data2/pic/", 0) == 0;
}

// A well-formed reply whose list (the member the client walks) is of the wrong kind.
std::string wrongKindBody(const std::string& path) {
    // Each body keeps the path's success code but makes the list a number, an object or a string;
    // any path not named here gets the third.
    if (path == "/info/suggestion") return R"({"data":{"song":17},"error_code":22000})";
    if (path == "/v1/restserver/ting") return R"({"song_list":{"rank":"1"},"error_code":22000})";
    return R"({"errorCode":22000,"data":{"songList":"none"}})";
}

} // namespace

std::string_view FaultName(Fault fault) {
    switch (fault) {
    case Fault::ServerError:
        return "server-error";
    case Fault::EmptyBody:
        return "empty-body";
    case Fault::TruncatedJson:
        return "truncated-json";
    case Fault::ArrayBody:
        return "array-body";
    case Fault::WrongKind:
        return "wrong-kind";
    case Fault::Stall:
        return "stall";
    case Fault::ClosedPartWay:
        return "closed-part-way";
    case Fault::PngCover:
        return "png-cover";
    case Fault::TruncatedJpeg:
        return "truncated-jpeg";
    case Fault::EmptyCover:
        return "empty-cover";
    case Fault::CoverRedirect:
        return "cover-redirect";
    case Fault::BadChunkSize:
        return "bad-chunk-size";
    case Fault::CookieStorm:
        break;
    }
    // CookieStorm leaves the switch so that this return also covers a value outside the enum,
    // which then reads as cookie-storm.
    return "cookie-storm";
}

FaultPlan::FaultPlan(std::uint64_t seed, std::chrono::milliseconds stall)
    : m_random(seed), m_stall(stall) {}

std::optional<Fault> FaultPlan::next(bool cover) {
    // Two draws per reply whatever the outcome, so the sequence depends only on the seed
    // and the order of the replies.
    const std::lock_guard<std::mutex> guard(m_lock);
    const std::uint64_t share = m_random();
    const std::uint64_t kind = m_random();
    // An even share draw means a fault, so about half the eligible replies fail. For example,
    // share 6 with kind 11 picks kJsonFaults[11 % 7], index 4, WrongKind.
    if (share % kFaultShareDivisor != 0) return std::nullopt;
    return cover ? kCoverFaults[kind % kCoverFaults.size()]
                 : kJsonFaults[kind % kJsonFaults.size()];
}

void FaultPlan::Apply(const Request& request, Reply& reply) {
    // Non-200 replies and paths that are neither JSON nor cover pass through without any draw, so
    // they do not shift the seeded sequence.
    if (reply.status != 200) return;
    const bool cover = isCover(request.path);
    if (!cover && !isJsonEndpoint(request.path)) return;
    const auto fault = next(cover);
    if (!fault) return;

    const std::string type = reply.Header("Content-Type");
    // A body not held in memory (Whole() empty) counts as "" here, so the truncating, wrapping and
    // chunking faults then work on nothing.
    const std::string body(reply.body->Whole().value_or(""));
    // Set before the switch so that every fault, including a 500 or a stall, carries its name.
    reply.SetHeader("X-Fault", std::string(FaultName(*fault)));
    switch (*fault) {
    case Fault::ServerError: {
        // Only the error page's body is taken. The header lines already on the reply, including
        // X-Fault, stay.
        const Reply page = ErrorPage(500);
        reply.status = 500;
        reply.SetContent(page.body, "text/html");
        return;
    }
    case Fault::EmptyBody:
    case Fault::EmptyCover:
        reply.SetContent(TextBody(""), type);
        return;
    case Fault::TruncatedJson:
    case Fault::TruncatedJpeg:
        // Half, rounded down: a 101-byte body keeps its first 50 bytes. The Content-Length the
        // server writes follows the new size.
        reply.SetContent(TextBody(body.substr(0, body.size() / 2)), type);
        return;
    case Fault::ArrayBody:
        reply.SetContent(TextBody("[" + body + "]"), type);
        return;
    case Fault::WrongKind:
        reply.SetContent(TextBody(wrongKindBody(request.path)), type);
        return;
    case Fault::Stall:
        // Bounded: the connection is given up once the stall time is over, or earlier
        // when the client has gone.
        reply.delivery = Delivery::Stall;
        // The body stays as it was. The server declares its full length but sends only the head.
        reply.stallMs = m_stall.count();
        return;
    case Fault::ClosedPartWay:
        // Content and headers are left unchanged; the server sends half of the declared body, then
        // closes.
        reply.delivery = Delivery::CutHalfway;
        return;
    case Fault::PngCover:
        reply.SetContent(TextBody(std::string(reinterpret_cast<const char*>(kPng), sizeof kPng)),
                         "image/png");
        return;
    case Fault::CoverRedirect:
        reply.status = 302;
        reply.SetHeader("Location", "http://" + request.Header("Host") + request.path);
        reply.SetContent(TextBody(""), "text/html");
        return;
    case Fault::BadChunkSize: {
        // The framing is written by hand: one good chunk, then a size that is not hex.
        const std::string framed =
            "10\r\n" + body.substr(0, 16) + "\r\nzz\r\n" + body.substr(16) + "\r\n0\r\n\r\n";
        reply.SetContent(TextBody(framed), type);
        reply.SetHeader("Transfer-Encoding", "chunked");
        // AsIsThenClose makes the server omit Content-Length and close after sending, so the
        // hand-made framing is all the client gets.
        reply.delivery = Delivery::AsIsThenClose;
        return;
    }
    case Fault::CookieStorm:
        // emplace_back, unlike SetHeader, keeps every line. The names run from storm0 to storm999,
        // all distinct.
        for (int i = 0; i < kStormCookies; ++i)
            reply.headers.emplace_back("Set-Cookie", "storm" + std::to_string(i) + "=" +
                                                         std::to_string(i * 7919) + "; Path=/");
        return;
    }
}

} // namespace melvanto::music_service
