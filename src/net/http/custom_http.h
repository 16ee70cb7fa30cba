#pragma once
// The HTTP client: one GET of a plain http URL into a stream, over a TCP connection that
// stays open for the next request to the same host and port while the replies allow it.
// Cookies that replies set are kept in memory and sent back.

#include "net/cookies/cookie_manager.h"
#include "net/http/body_limit_stream.h"
#include "net/http/http_protocol.h"
#include "net/http/uri.h"
#include "net/tcp/tcp_client.h"

#include <cstdint>
#include <memory>
#include <string>

namespace melvanto {

class TNetCustomHTTP : public TNetTCPClient {
public:
    // How long the body of a failing reply may pause before the call gives up on it.
    static constexpr int ReplyFailureReadTimeoutMs = 2000;
    static constexpr int DefaultTransferTimeoutMs = 120000;
    static constexpr int64_t DefaultLowSpeedBytes = 1024;
    static constexpr int DefaultLowSpeedTimeMs = 30000;

    TNetCustomHTTP();

    // Sends "GET" for the URL and writes the reply body into the stream from its
    // position; the stream ends where the body ends and its position is left there. A
    // reply without a body leaves the stream as it was.
    //
    // Fails with ENetHTTPProtocolException (message: the status line as received) for
    // a status other than 2xx, for a redirect (3xx but 304, or any reply with a
    // "Location"), and for a status line that cannot be read (code -1); the caller's
    // stream is not touched then. Fails with ENetUnknownProtocol for a protocol other
    // than http and https, with ENetIOHandlerPropInvalid "IOHandler value is not valid"
    // for https, before anything is sent, and with EConvertError for a port that is not
    // decimal digits of 0 to 65535. A space or control byte of the target goes out
    // percent-encoded. A URL without a port goes to its protocol's default port.
    // Interim replies (1xx but
    // 101) are read past. A kept connection that fails before any byte of the reply came
    // gets the request once more on a fresh connection.
    void FetchToStream(const std::string& url, TStream& stream);

    const TNetHTTPRequest& Request() const { return m_protocol.Request(); }
    // The request record of the calls to come: a caller may set its "Range" there.
    TNetHTTPRequest& Request() { return m_protocol.Request(); }
    const TNetHTTPResponse& Response() const { return m_protocol.Response(); }
    int ResponseCode() const { return m_protocol.Response().ResponseCode(); }
    // The current address: the parts of the last URL, with the host and path of earlier
    // ones where the last left them out.
    const TNetURI& URL() const { return m_url; }
    // Made by the first reply head; null before.
    const TNetCookieManager* CookieManager() const { return m_cookieManager.get(); }

    // The largest reply body a call takes (64 MiB unless set; whole MiB); a longer one
    // fails the call with "Reply body too large (over 64 MiB).".
    int64_t MaxBodySize() const { return m_maxBodySize; }
    void SetMaxBodySize(int64_t bytes) { m_maxBodySize = bytes; }
    // Every byte read for a reply (head, framing, trailers and body) counts against one
    // limit: the body limit and 1 MiB for the rest. Beyond it the call fails with "Reply
    // too large (over 65 MiB).". A body limit within 1 MiB of the largest size leaves the
    // reply the largest size.
    int64_t MaxReplySize() const {
        constexpr auto head = static_cast<int64_t>(TNetHTTPProtocol::MaxHeadBytes);
        return m_maxBodySize > INT64_MAX - head ? INT64_MAX : m_maxBodySize + head;
    }

    // The longest a call may take, connecting included (120 s unless set; 0 or less
    // restores that); then it fails with "Transfer timed out (over 120 s).".
    int TransferTimeout() const { return m_transferTimeoutMs; }
    void SetTransferTimeout(int milliseconds) {
        m_transferTimeoutMs = milliseconds > 0 ? milliseconds : DefaultTransferTimeoutMs;
    }
    // A reply that brings fewer than `bytes` in any `milliseconds` fails with "Transfer too
    // slow (under 1024 bytes in 30 s)." (1024 bytes in 30 s unless set; 0 bytes: no rule).
    int64_t LowSpeedBytes() const { return m_lowSpeedBytes; }
    int LowSpeedTime() const { return m_lowSpeedTimeMs; }
    void SetLowSpeedLimit(int64_t bytes, int milliseconds) {
        m_lowSpeedBytes = bytes;
        m_lowSpeedTimeMs = milliseconds;
    }

    // Whether the connection stays open after the last reply: it is open and the reply
    // did not say "Connection: close" (or "Proxy-Connection: close"). Replies of
    // HTTP/1.0 servers are judged by the same rule.
    bool ReplyKeepsAlive();

private:
    void prepareRequest(const std::string& url);
    // Gives true when the connection of an earlier call is used again.
    bool connectOrReuse();
    void exchange(TStream& stream);
    void sendRequest();
    void readReplyHeads();
    void takeCookies();
    void judgeReply(TStream& stream);
    void takeChallenge();
    [[noreturn]] void failWithReply();
    std::string protectionSpace() const;

    TNetHTTPProtocol m_protocol;
    TNetURI m_url;
    std::unique_ptr<TNetCookieManager> m_cookieManager;
    int64_t m_maxBodySize = TNetBodyLimitStream::DefaultMaxBodySize;
    int m_transferTimeoutMs = DefaultTransferTimeoutMs;
    int64_t m_lowSpeedBytes = DefaultLowSpeedBytes;
    int m_lowSpeedTimeMs = DefaultLowSpeedTimeMs;
    // A request went out and its reply has not been read to its end: the connection
    // holds bytes of it and cannot carry another request.
    bool m_replyPending = false;
};

} // namespace melvanto
