#pragma once
// Reading the body of a reply whose head has been read, framed as the head says.

#include "base/memory_stream.h"
#include "net/http/http_response.h"
#include "net/tcp/tcp_connection.h"

#include <cstdint>

namespace melvanto {

// Writes the body into the stream from its position, the stream ending where the body
// ends. Replies of status 1xx, 204 and 304 have no body, whatever their head says; else:
//  - with a "Transfer-Encoding" (coding names in any letter case), whatever
//    Content-Length says: the codings must end in "chunked" and hold no other coding but
//    "identity", else the call fails before reading; the chunks, up to the zero chunk and
//    the line after it; a size line that is not hexadecimal, or chunk data not followed
//    by a line end, fails with "Chunked reply body cannot be read.", a close by the
//    server inside a size line or chunk data with "Connection Closed Gracefully.";
//  - differing Content-Length values fail;
//  - a Content-Length above 0: that many bytes; a close by the server before all have
//    come fails with "Connection Closed Gracefully." (the stream keeps what came);
//  - else, without a Content-Length: everything until the server closes;
//  - a Content-Length of 0: nothing.
// A body beyond maxBodySize bytes fails with "Reply body too large (over 64 MiB)." (the
// limit in MiB), a declared length or chunk size beyond it before any of its bytes are
// read.
// Whether the reply gives both a transfer coding and a Content-Length: its framing was
// settled by the coding, but a box on the way may have read it the other way, so its
// connection carries no further request.
bool ReplyFramedTwice(const TNetHTTPResponse& response);

void ReadReplyBody(TNetTCPConnection& connection, const TNetHTTPResponse& response, TStream& stream,
                   int64_t maxBodySize);

} // namespace melvanto
