/*
 * Finds where a request head ends and splits a complete head into its request line and header
 * lines. HeadScanner::Scan is called again as the received bytes grow and resumes at m_scanned,
 * counting lines as it goes, so each byte is looked at once. When it reports Complete, the first
 * Length() bytes are handed to ParseHead, which relies on that head ending in its empty line.
 */
#include "request_head.h"

namespace melvanto::music_service {

namespace {

// A method or header-name character is printable ASCII other than space and the listed separators,
// so control bytes, DEL and bytes of 0x80 and above are refused.
bool isTokenChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7F) return false;
    return std::string_view("()<>@,;:\\\"/[]?={}").find(c) == std::string_view::npos;
}

bool isToken(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!isTokenChar(c)) return false;
    return true;
}

// Any byte above space except DEL passes, so bytes of 0x80 and above are allowed in a target.
bool isTargetChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u > 0x20 && u != 0x7F;
}

// Strips spaces and tabs at both ends, and a value of blanks only gives an empty view.
std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string_view withoutCr(std::string_view line) {
    return !line.empty() && line.back() == '\r' ? line.substr(0, line.size() - 1) : line;
}

} // namespace

// Example: "GET / HTTP/1.1\r\n\r\n" finds the request line at its first '\n' (m_lines becomes 1),
// then at index 17 a line of "\r" alone that withoutCr empties, so the length is 18.
HeadState HeadScanner::Scan(std::string_view received) {
    // The head ends with an empty line: "\n\r\n" or "\n\n" (bare line feeds are let pass).
    for (; m_scanned < received.size(); ++m_scanned) {
        if (received[m_scanned] != '\n') continue;
        const size_t lineStart = received.rfind('\n', m_scanned == 0 ? 0 : m_scanned - 1);
        const size_t begin = lineStart == std::string_view::npos ? 0 : lineStart + 1;
        const std::string_view line = withoutCr(received.substr(begin, m_scanned - begin));
        // An empty line at the very start (begin 0) does not end the head and is counted as a line
        // like any other.
        if (line.empty() && begin > 0) {
            m_length = m_scanned + 1;
            return m_length > kMostHeadBytes ? HeadState::TooLarge : HeadState::Complete;
        }
        // The request line and at most kMostHeaderLines header lines.
        if (++m_lines > kMostHeaderLines + 1) return HeadState::TooLarge;
    }
    // With no end found yet, more than kMostHeadBytes already received means the head can never
    // fit.
    return received.size() > kMostHeadBytes ? HeadState::TooLarge : HeadState::Incomplete;
}

std::optional<Request> ParseHead(std::string_view head) {
    size_t lineEnd = head.find('\n');
    const std::string_view requestLine = withoutCr(head.substr(0, lineEnd));
    // The target lies between the first and the last space, so the line needs at least two spaces,
    // and a space inside the target then fails the target character check.
    const size_t firstSpace = requestLine.find(' ');
    const size_t lastSpace = requestLine.rfind(' ');
    if (firstSpace == std::string_view::npos || firstSpace == lastSpace) return std::nullopt;

    Request request;
    request.method = requestLine.substr(0, firstSpace);
    request.target = requestLine.substr(firstSpace + 1, lastSpace - firstSpace - 1);
    request.version = requestLine.substr(lastSpace + 1);
    if (!isToken(request.method)) return std::nullopt;
    if (request.target.empty() || request.target.front() != '/') return std::nullopt;
    for (char c : request.target)
        if (!isTargetChar(c)) return std::nullopt;
    // Only these two exact version strings are accepted, and the comparison is case-sensitive.
    if (request.version != "HTTP/1.1" && request.version != "HTTP/1.0") return std::nullopt;
    // The path stops at the first '?', so "/search?q=a" gives "/search", and without a '?' it is
    // the whole target.
    request.path = request.target.substr(0, request.target.find('?'));

    for (size_t start = lineEnd + 1; start < head.size(); start = lineEnd + 1) {
        lineEnd = head.find('\n', start);
        const std::string_view line = withoutCr(head.substr(start, lineEnd - start));
        // The empty line ends the headers, and anything after it is ignored.
        if (line.empty()) break;
        const size_t colon = line.find(':');
        // A line without a name, or folded onto the one before, is refused.
        if (colon == std::string_view::npos || !isToken(line.substr(0, colon))) return std::nullopt;
        // Values are trimmed of spaces and tabs, and repeated names are all kept in order.
        request.headers.emplace_back(line.substr(0, colon), trimmed(line.substr(colon + 1)));
    }
    return request;
}

} // namespace melvanto::music_service
