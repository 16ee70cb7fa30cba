#include "net/http/custom_http.h"

#include "base/ascii_text.h"
#include "base/errors.h"
#include "net/http/reply_body.h"
#include "net/tcp/decimal_digits.h"

#include <string_view>

namespace melvanto {

namespace {

// A space or control byte in the target would reshape the request line, so it goes out
// percent-encoded; every other byte goes as the URL gives it.
std::string cleanTarget(std::string_view target) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string clean;
    clean.reserve(target.size());
    for (char c : target) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) {
            clean += '%';
            clean += hex[byte >> 4];
            clean += hex[byte & 0xF];
        } else {
            clean += c;
        }
    }
    return clean;
}

bool saysClose(std::string_view value) {
    return SameText(TrimBlanks(value), "close");
}

// Gives the connection's read limit back when a scope ends, by a failure too.
class ReadTimeoutScope {
public:
    ReadTimeoutScope(TNetTCPConnection& connection, int milliseconds)
        : m_connection(connection), m_saved(connection.ReadTimeout()) {
        connection.SetReadTimeout(milliseconds);
    }
    ~ReadTimeoutScope() { m_connection.SetReadTimeout(m_saved); }
    ReadTimeoutScope(const ReadTimeoutScope&) = delete;
    ReadTimeoutScope& operator=(const ReadTimeoutScope&) = delete;

private:
    TNetTCPConnection& m_connection;
    int m_saved;
};

// Holds a connection to the limits of one call while the call runs.
class TransferScope {
public:
    TransferScope(TNetTCPConnection& connection, const TNetTransferLimits& limits)
        : m_connection(connection) {
        connection.StartTransfer(limits);
    }
    ~TransferScope() { m_connection.EndTransfer(); }
    TransferScope(const TransferScope&) = delete;
    TransferScope& operator=(const TransferScope&) = delete;

private:
    TNetTCPConnection& m_connection;
};

} // namespace

TNetCustomHTTP::TNetCustomHTTP() : m_protocol(*this) {
    SetPort(80);
    m_url.SetPort("80");
}

void TNetCustomHTTP::FetchToStream(const std::string& url, TStream& stream) {
    TransferScope transfer(
        *this, {m_transferTimeoutMs, m_lowSpeedBytes, m_lowSpeedTimeMs, MaxReplySize()});
    // A connection is kept only when its last reply allows it and was read to its end.
    auto closeUnlessKept = [this] {
        if (m_replyPending || !ReplyKeepsAlive()) CloseLink();
    };
    try {
        prepareRequest(url);
        const bool reused = connectOrReuse();
        // A kept connection that the server (or a box between) dropped while it was idle
        // fails before any byte of the reply comes; the request then goes once more on a
        // fresh connection, as a GET may. Any other failure is the call's.
        auto retryUnlessAnswered = [&] {
            if (!reused || TransferReceived() != 0) throw;
            CloseLink();
            OpenLink(Host(), Port(), 0);
            exchange(stream);
        };
        try {
            exchange(stream);
        } catch (const ENetConnClosedGracefully&) {
            retryUnlessAnswered();
        } catch (const ENetSocketError&) {
            retryUnlessAnswered();
        }
    } catch (...) {
        closeUnlessKept();
        throw;
    }
    closeUnlessKept();
}

void TNetCustomHTTP::exchange(TStream& stream) {
    sendRequest();
    readReplyHeads();
    judgeReply(stream);
}

bool TNetCustomHTTP::ReplyKeepsAlive() {
    if (!LinkIsOpen()) return false;
    const TNetHTTPResponse& response = m_protocol.Response();
    return !saysClose(response.Connection()) && !saysClose(response.ProxyConnection());
}

void TNetCustomHTTP::prepareRequest(const std::string& url) {
    // The URL comes from a service reply: a line break in it would end the request line
    // and let the rest pass for header lines of the URL's choosing.
    if (url.find_first_of("\r\n") != std::string::npos)
        throw ENetException("URL contains a line break.");

    const TNetURI parts(url);
    // Only plain http is fetched; https fails below for want of a secure handler. Any
    // other scheme (file, ftp) would be sent to an http server as if it were http.
    if (!parts.Protocol().empty() && !SameText(parts.Protocol(), "http") &&
        !SameText(parts.Protocol(), "https"))
        throw ENetUnknownProtocol("Only http addresses can be fetched, not \"" + parts.Protocol() +
                                  "\".");
    TNetHTTPRequest& request = m_protocol.Request();
    request.SetURL(url);
    if (!parts.Username().empty()) {
        request.SetUsername(parts.Username());
        request.SetPassword(parts.Password());
    }
    m_url.SetUsername(request.Username());
    m_url.SetPassword(request.Password());
    m_url.SetPath(TNetURI::MergePath(m_url.Path(), parts.Path()));
    m_url.SetDocument(parts.Document());
    m_url.SetParams(parts.Params());
    if (!parts.Host().empty()) m_url.SetHost(parts.Host());
    m_url.SetProtocol(parts.Protocol().empty() ? "http" : parts.Protocol());

    // Without a port the protocol's own, also after a request to another port.
    if (!parts.Port().empty())
        m_url.SetPort(parts.Port());
    else
        m_url.SetPort(SameText(m_url.Protocol(), "https") ? "443" : "80");

    request.SetTarget(cleanTarget(m_url.Path() + m_url.Document() + m_url.Params()));
    request.SetContentLength(-1);
    request.SetHost(m_url.Port() == "80" ? m_url.Host() : m_url.Host() + ":" + m_url.Port());
}

bool TNetCustomHTTP::connectOrReuse() {
    const int port = ReadPortText(m_url.Port());
    if (!SameText(m_url.Host(), Host()) || port != Port()) {
        CloseLink();
        SetHost(m_url.Host());
        SetPort(port);
    }
    if (SameText(m_url.Protocol(), "https"))
        throw ENetIOHandlerPropInvalid("IOHandler value is not valid");

    if (!ReplyKeepsAlive()) CloseLink();
    // PollPeerClose gives an idle connection a millisecond to show its close; a close that
    // has come already makes the socket readable at once, so only then is there anything
    // to poll for, and a reused connection costs no wait.
    if (socketIsReadableNow()) PollPeerClose();
    // Bytes on an idle connection answer no request of ours; the next reply could not be
    // told from them.
    if (LinkIsOpen() && !InputBuffer().Empty()) CloseLink();
    if (LinkIsOpen()) return true;
    OpenLink(Host(), Port(), 0);
    return false;
}

void TNetCustomHTTP::sendRequest() {
    TNetHTTPRequest& request = m_protocol.Request();
    request.SetTargetSpace(protectionSpace());
    request.WriteHeaderLines();
    if (m_cookieManager)
        request.RawHeaders().SetValue(
            "Cookie", m_cookieManager->CookieHeaderValue(m_url.Host(), m_url.Path(), false));
    m_replyPending = true;
    StartTransferReply();
    m_protocol.SendRequest();
}

void TNetCustomHTTP::readReplyHeads() {
    // Interim replies (1xx) announce the final reply of the same request; it follows on
    // the same connection and must be read here, not left for the next request to take.
    // A 101 is the last HTTP on its connection and fails the call.
    auto isInterim = [](int code) { return code / 100 == 1 && code != 101; };
    m_protocol.ReadReplyHead();
    takeCookies();
    while (isInterim(ResponseCode())) {
        m_protocol.ReadReplyHead();
        takeCookies();
    }
}

void TNetCustomHTTP::takeCookies() {
    if (!m_cookieManager) m_cookieManager = std::make_unique<TNetCookieManager>();
    const TNetHeaderList& lines = m_protocol.Response().RawHeaders();
    const std::string requestPath = m_url.Path() + m_url.Document();
    for (const std::string& text : lines.CollectValues("Set-cookie"))
        m_cookieManager->TakeCookie(text, m_url.Host(), requestPath);
    for (const std::string& text : lines.CollectValues("Set-cookie2"))
        m_cookieManager->TakeCookie2(text, m_url.Host(), requestPath);
}

void TNetCustomHTTP::judgeReply(TStream& stream) {
    const TNetHTTPResponse& response = m_protocol.Response();
    const int code = response.ResponseCode();
    // Redirects are not followed.
    if ((code / 100 == 3 && code != 304) || !response.Location().empty()) failWithReply();
    if (code / 100 != 2) {
        if (code == 401) takeChallenge();
        failWithReply();
    }
    if (!LinkIsOpen()) throw ENetException("Undefined situation");
    ReadReplyBody(*this, response, stream, m_maxBodySize);
    m_replyPending = ReplyFramedTwice(response);
}

// Nothing can supply credentials, so a challenge is never answered within the call; the
// state it leaves makes every later request to the same scheme, host and port carry
// "Authorization", also after the connection closes.
void TNetCustomHTTP::takeChallenge() {
    TNetHTTPRequest& request = m_protocol.Request();
    const std::string space = protectionSpace();
    if (request.Authentication() && request.AuthenticationSpace() == space) return;
    for (const std::string& challenge : m_protocol.Response().WWWAuthenticate()) {
        const std::string_view scheme = std::string_view(challenge).substr(0, challenge.find(' '));
        if (SameText(scheme, "Basic")) {
            request.SetAuthentication(TNetBasicAuthentication(), space);
            return;
        }
    }
}

// Scheme, host and port of the connection: the bounds within which credentials hold.
std::string TNetCustomHTTP::protectionSpace() const {
    return LowerCase("http://" + Host() + ":" + std::to_string(Port()));
}

void TNetCustomHTTP::failWithReply() {
    const TNetHTTPResponse& response = m_protocol.Response();
    TMemoryStream body;
    {
        ReadTimeoutScope limit(*this, ReplyFailureReadTimeoutMs);
        try {
            ReadReplyBody(*this, response, body, m_maxBodySize);
            // After a 101 the connection speaks another protocol: it cannot carry a request.
            m_replyPending = response.ResponseCode() == 101 || ReplyFramedTwice(response);
        } catch (const ENetReadTimeout&) {
            throw;
        } catch (const ENetException&) {
            // The status already failed the call and tells the user what went wrong; a
            // body cut short or badly framed must not hide it. The connection, with the
            // rest of that body in it, is closed.
        }
    }
    std::string text(reinterpret_cast<const char*>(body.Data()), static_cast<size_t>(body.Size()));
    throw ENetHTTPProtocolException(response.ResponseText(), response.ResponseCode(),
                                    std::move(text));
}

} // namespace melvanto
