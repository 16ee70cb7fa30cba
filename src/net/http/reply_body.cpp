#include "net/http/reply_body.h"

#include "base/ascii_text.h"
#include "base/errors.h"
#include "net/http/body_limit_stream.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace melvanto {

namespace {

[[noreturn]] void failChunked() {
    throw ENetException("Chunked reply body cannot be read.");
}

// The size on a chunk size line: hexadecimal digits, then perhaps blanks and a chunk
// extension after ";", which carries nothing for us. A size too large for 64 bits comes
// back as the largest 64-bit number, which no body limit admits.
std::optional<int64_t> chunkSize(std::string_view line) {
    std::string_view digits = TrimBlanks(line.substr(0, line.find(';')));
    if (digits.empty()) return std::nullopt;
    int64_t size = 0;
    for (char c : digits) {
        const int digit = HexDigitValue(c);
        if (digit < 0) return std::nullopt;
        size = size > (INT64_MAX >> 4) ? INT64_MAX : size * 16 + digit;
    }
    return size;
}

void readChunks(TNetTCPConnection& connection, TNetBodyLimitStream& body) {
    for (;;) {
        const std::string line = connection.ReceiveLine();
        // An empty line is what a close by the server in the middle of the size line
        // leaves: the body was cut short, as by a close inside chunk data.
        if (line.empty() && !connection.LinkIsOpen())
            throw ENetConnClosedGracefully("Connection Closed Gracefully.");
        const std::optional<int64_t> size = chunkSize(line);
        if (!size) failChunked();
        if (*size == 0) break;
        body.CheckRoom(*size);
        connection.ReceiveIntoStream(body, *size);
        if (!connection.ReceiveLine().empty()) failChunked();
    }
    // The line after the zero chunk: the end of the body, or its first trailer line. Any
    // further trailer lines stay unread; the connection is not used again with bytes
    // waiting in it.
    connection.ReceiveLine();
}

// The codings of every "Transfer-Encoding" line in the order they were applied, each
// name in lower case without its parameters; empty list members are skipped.
std::vector<std::string> transferCodings(const TNetHTTPResponse& response) {
    std::vector<std::string> codings;
    for (std::string_view list : response.RawHeaders().CollectValues("Transfer-Encoding")) {
        for (;;) {
            const size_t comma = list.find(',');
            std::string_view member = list.substr(0, comma);
            member = TrimBlanks(member.substr(0, member.find(';')));
            if (!member.empty()) codings.push_back(LowerCase(member));
            if (comma == std::string_view::npos) break;
            list.remove_prefix(comma + 1);
        }
    }
    return codings;
}

// A transfer-coded body is read only when chunked framing, once and last, is all there
// is to undo; anything else would hand the caller encoded bytes as if they were the body.
void checkCodings(const std::vector<std::string>& codings) {
    size_t chunked = 0;
    for (const std::string& coding : codings) {
        if (coding == "chunked")
            ++chunked;
        else if (coding != "identity")
            throw ENetException("Reply body in a transfer coding that cannot be read: " + coding +
                                ".");
    }
    if (chunked != 1 || codings.back() != "chunked")
        throw ENetException(
            "Reply body in a transfer coding that cannot be read: chunked must come once, last.");
}

} // namespace

bool ReplyFramedTwice(const TNetHTTPResponse& response) {
    return !transferCodings(response).empty() &&
           !response.RawHeaders().CollectValues("Content-Length").empty();
}

void ReadReplyBody(TNetTCPConnection& connection, const TNetHTTPResponse& response, TStream& stream,
                   int64_t maxBodySize) {
    const int code = response.ResponseCode();
    if (code / 100 == 1 || code == 204 || code == 304) return;
    TNetBodyLimitStream body(stream, maxBodySize);
    // Transfer-Encoding decides the framing, whatever Content-Length says.
    const std::vector<std::string> codings = transferCodings(response);
    if (!codings.empty()) {
        checkCodings(codings);
        readChunks(connection, body);
    } else if (response.ContentLengthsDiffer()) {
        throw ENetException("Reply gives differing Content-Length values.");
    } else if (response.ContentLength() > 0) {
        body.CheckRoom(response.ContentLength());
        connection.ReceiveIntoStream(body, response.ContentLength());
    } else if (!response.HasContentLength()) {
        connection.ReceiveIntoStream(body, UntilPeerClose);
    }
}

} // namespace melvanto
