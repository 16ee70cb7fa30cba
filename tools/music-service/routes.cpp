/*
 * Answers each request: methods other than GET and HEAD get 405, and the rest go through made,
 * which builds or reuses the base reply. File replies then get byte ranges, and 200 replies get
 * any fault last. JSON and lyric replies are cached in m_made under the Host header and target,
 * guarded by m_madeLock and bounded by kMostMadeBytes. The lock is not held while a reply is
 * built, so concurrent requests for one key may each build it, and only the first stored is kept.
 */
#include "routes.h"

#include "byte_ranges.h"
#include "endpoints.h"
#include "file_routes.h"
#include "http_wire.h"

namespace melvanto::music_service {

namespace {

// Bytes of made replies (and their keys) kept at most; the store starts over beyond
// (searches for ever new words). A key longer than kLongestKey is not kept.
constexpr size_t kMostMadeBytes = 16 * 1024 * 1024;
constexpr size_t kLongestKey = 2048;

// A file reply as a range of its bytes, when one was asked for.
void applyRange(const Request& request, Reply& reply) {
    // This is set on every file reply that reaches here, ranged or not.
    reply.SetHeader("Accept-Ranges", "bytes");
    // Without validators a conditional range never matches: the whole file goes.
    if (!request.HasHeader("Range") || request.HasHeader("If-Range")) return;
    const uint64_t size = reply.BodySize();
    const ByteRange range = ReadByteRange(request.Header("Range"), size);
    switch (range.kind) {
    case ByteRange::Kind::Whole:
        return;
    case ByteRange::Kind::Unsatisfiable: {
        Reply refused = ErrorPage(416);
        refused.SetHeader("Content-Range", "bytes */" + std::to_string(size));
        reply = std::move(refused);
        return;
    }
    case ByteRange::Kind::Part:
        reply.status = 206;
        // part is half-open, [first, end): first 0 and end 500 of a 1000-byte file give "bytes
        // 0-499/1000".
        reply.part = std::pair{range.first, range.end};
        reply.SetHeader("Content-Range", "bytes " + std::to_string(range.first) + "-" +
                                             std::to_string(range.end - 1) + "/" +
                                             std::to_string(size));
        return;
    }
}

} // namespace

Routes::Routes(const ServiceData& data, FaultPlan* faults, bool cutFiles)
    : m_data(data), m_faults(faults), m_cutFiles(cutFiles) {}

Reply Routes::operator()(const Request& request) {
    if (request.method != "GET" && request.method != "HEAD") {
        Reply refused = ErrorPage(405);
        refused.SetHeader("Allow", "GET, HEAD");
        return refused;
    }
    Reply reply = find(request);
    // Only 200 replies are faulted, so a 206 range, a 416 or a 404 is sent as made.
    if (m_faults && reply.status == 200) m_faults->Apply(request, reply);
    // A ranged song file is already 206 here and so is never cut.
    if (m_cutFiles && reply.status == 200 && IsSongFilePath(request.path)) {
        reply.delivery = Delivery::CutHalfway;
        reply.SetHeader("X-Fault", "CutFile");
    }
    return reply;
}

Reply Routes::find(const Request& request) {
    Reply reply = made(request);
    if (IsFilePath(request.path) && reply.status == 200) applyRange(request, reply);
    return reply;
}

Reply Routes::made(const Request& request) {
    // Files other than lyrics are not cached, and FileReply is called for each such request.
    if (IsFilePath(request.path) && !IsLyricPath(request.path))
        return FileReply(m_data, request.path).value_or(ErrorPage(404));
    const std::string key = request.Header("Host") + " " + request.target;
    {
        const std::lock_guard<std::mutex> guard(m_madeLock);
        // A hit returns a copy of the stored Reply.
        if (const auto made = m_made.find(key); made != m_made.end()) return made->second;
    }
    std::optional<Reply> reply = EndpointReply(m_data, request);
    // Endpoints are tried before files, so lyric paths reach FileReply here, and a resulting 404
    // is cached too.
    if (!reply) reply = FileReply(m_data, request.path);
    if (!reply) reply = ErrorPage(404);
    // A reply under too long a key is answered but not stored.
    if (key.size() > kLongestKey) return *std::move(reply);
    const size_t bytes = key.size() + reply->BodySize();
    const std::lock_guard<std::mutex> guard(m_madeLock);
    // Past the budget the whole store is dropped rather than single entries: with 10 bytes left
    // and 100 new ones, everything goes and the count starts again at 100.
    if (m_madeBytes + bytes > kMostMadeBytes) {
        m_made.clear();
        m_madeBytes = 0;
    }
    // emplace keeps an entry that another thread stored while the lock was free, and bytes are
    // counted only for an inserted one.
    if (m_made.emplace(key, *reply).second) m_madeBytes += bytes;
    return *std::move(reply);
}

} // namespace melvanto::music_service
