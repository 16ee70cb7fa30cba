#pragma once
// Finding and reading a request head in the bytes a connection received. A head is
// bounded: at most kMostHeadBytes bytes and kMostHeaderLines header lines, so no client
// can make the service hold more than that for it.

#include "http_message.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace melvanto::music_service {

inline constexpr size_t kMostHeadBytes = 64 * 1024;
inline constexpr size_t kMostHeaderLines = 100;

enum class HeadState { Incomplete, Complete, TooLarge };

// Scans the received bytes for the end of the head, a little more on each call, so a head
// that arrives byte by byte is still read once.
class HeadScanner {
public:
    HeadState Scan(std::string_view received);
    // With Complete: the length of the head, its empty last line included.
    size_t Length() const { return m_length; }
    void Reset() { *this = HeadScanner(); }

private:
    size_t m_scanned = 0;
    size_t m_lines = 0;
    size_t m_length = 0;
};

// The request line and header lines of a complete head; nullopt when malformed.
std::optional<Request> ParseHead(std::string_view head);

} // namespace melvanto::music_service
