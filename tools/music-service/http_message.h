#pragma once
// One request as the server read it, and the reply a handler builds for it. The server
// writes the status line, Date, Content-Length and Connection itself.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace melvanto::music_service {

using HeaderLines = std::vector<std::pair<std::string, std::string>>;

struct Request {
    std::string method;
    std::string target;  // as sent: "/path?query"
    std::string path;    // the target up to "?"
    std::string version; // "HTTP/1.1" or "HTTP/1.0"
    HeaderLines headers; // names as sent
    std::string peer;    // "address:port" of the client
    int localPort = 0;

    // The first header line of that name (any case); "" when there is none.
    std::string Header(std::string_view name) const;
    bool HasHeader(std::string_view name) const;
};

// The bytes of a reply body. A body is never changed once made, so replies can share it.
class Body {
public:
    virtual ~Body() = default;
    virtual uint64_t Size() const = 0;
    // The whole body when it is held in memory; empty for generated bodies.
    virtual std::optional<std::string_view> Whole() const { return std::nullopt; }
    // Copies `count` bytes from `offset` (within Size()) to `out`.
    virtual void Read(uint64_t offset, size_t count, char* out) const = 0;
};

// A body held in memory, owned by the body.
std::shared_ptr<const Body> TextBody(std::string text);
// A body held in memory by someone who outlives every reply that uses it.
std::shared_ptr<const Body> ViewBody(std::string_view text);

// How the body leaves, besides whole: the faults a client must survive.
enum class Delivery {
    Whole,
    Stall,        // the head only, then nothing until the stall time is over, then a close
    CutHalfway,   // the head and the first half of the body, then a close
    AsIsThenClose // the body bytes carry their own framing: no length line, then a close
};

struct Reply {
    int status = 200;
    HeaderLines headers;              // Content-Type and the like, in order
    std::shared_ptr<const Body> body; // null: none
    // The part of the body sent (a byte range asked for); the whole body when not set.
    std::optional<std::pair<uint64_t, uint64_t>> part; // [first, end)
    Delivery delivery = Delivery::Whole;
    int64_t stallMs = 0;
    bool close = false; // end the connection after this reply

    void SetHeader(std::string name, std::string value);
    void RemoveHeader(std::string_view name);
    std::string Header(std::string_view name) const;
    void SetContent(std::shared_ptr<const Body> content, std::string type);
    uint64_t BodySize() const { return body ? body->Size() : 0; }
    // Bytes of the body this reply sends, after `part`.
    uint64_t SentSize() const { return part ? part->second - part->first : BodySize(); }
};

bool SameName(std::string_view a, std::string_view b);

} // namespace melvanto::music_service
