#include "platform/httprequest/http_request.h"

#include "base/errors.h"
#include "platform/codepage/codepage.h"
#include "platform/httprequest/request_failure_text.h"

#include <curl/curl.h>
#include <mutex>

namespace melvanto {

namespace {

constexpr int32_t kOutOfMemory = static_cast<int32_t>(0x8007000Eu);
constexpr long kMaxRedirects = 20;
constexpr long kReceiveBufferBytes = 128 * 1024;

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Messages end without the trailing spaces, line breaks and full stops; the failure box
// adds its own full stop.
std::string trimMessage(std::string message) {
    while (!message.empty()) {
        char last = message.back();
        if (last != ' ' && last != '\r' && last != '\n' && last != '.') break;
        message.pop_back();
    }
    return message;
}

// A browser sends spaces, control characters and non-ASCII bytes percent-encoded; libcurl
// refuses a URL holding a space, so do the same here.
std::string escapeForWire(const std::string& url) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(url.size());
    for (const char byte : url) {
        const auto c = static_cast<unsigned char>(byte);
        if (c <= 0x20 || c >= 0x7F) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

struct BodySink {
    std::string* body;
    std::size_t limit;
    bool overflowed = false;
};

size_t writeBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    const size_t bytes = size * count;
    if (sink->body->size() + bytes > sink->limit) {
        sink->overflowed = true;
        return 0;
    }
    sink->body->append(data, bytes);
    return bytes;
}

// The libcurl handle behind this thread's request objects. Each request is a fresh object,
// but they share one handle, so the connection a request leaves open and the handle's
// set-up serve the next request to the same server, as the platform's own request object
// keeps its connections. libcurl checks a kept connection before it uses it and opens a
// fresh one when the server has closed it, also when that shows only once the request
// went out on it and nothing came back. A request to another server starts a new handle:
// the connections kept are only ever those to the server of the last request.
class ThreadHandle {
public:
    ThreadHandle() = default;
    ~ThreadHandle() { reset(); }
    ThreadHandle(const ThreadHandle&) = delete;
    ThreadHandle& operator=(const ThreadHandle&) = delete;

    // The handle, made on first use; nullptr when none can be made.
    CURL* Get() {
        if (!m_curl) m_curl = curl_easy_init();
        return m_curl;
    }
    // The handle for a request to the server; a new one unless the last request went there.
    CURL* For(std::string_view server) {
        if (server != m_server) {
            reset();
            m_server = server;
        }
        return Get();
    }

private:
    void reset() {
        if (m_curl) curl_easy_cleanup(m_curl);
        m_curl = nullptr;
    }

    CURL* m_curl = nullptr;
    std::string m_server;
};

ThreadHandle& threadHandle() {
    initialiseCurlOnce();
    thread_local ThreadHandle handle;
    return handle;
}

CURL* orFail(CURL* curl) {
    if (!curl)
        throw EOleSysError("Not enough memory resources are available to complete this operation",
                           kOutOfMemory);
    return curl;
}

// The server a URL names: its scheme and authority ("http://127.0.0.1:8707"), or the whole
// URL when it has no "//" authority.
std::string_view serverOf(std::string_view url) {
    const size_t authority = url.find("://");
    if (authority == std::string_view::npos) return url;
    return url.substr(0, url.find_first_of("/?#", authority + 3));
}

} // namespace

THttpRequest::THttpRequest(const RequestLimits& limits) : m_limits(limits) {
    orFail(threadHandle().Get());
}

THttpRequest::~THttpRequest() = default;

void THttpRequest::open(std::u16string_view url) {
    m_url = escapeForWire(WideToUtf8(url));
    m_body.clear();
    m_status = 0;
}

void THttpRequest::send() {
    CURL* curl = orFail(threadHandle().For(serverOf(m_url)));
    const RequestLimits& limits = m_limits;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::string body;
    BodySink sink{&body, limits.maxBodyBytes};

    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_URL, m_url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    // Nothing is configured: no proxy from the environment.
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect.count()));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.stall.count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.total.count()));
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Melvanto");
    // A reply is taken in pieces of up to 128 KiB rather than libcurl's 16 KiB, so a chart
    // reply arrives in one or two reads. The larger buffer also keeps the allocator from
    // handing the heap back and faulting it in again on every request (a chart click
    // then meets a sixteenth of the page faults).
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);

    const CURLcode result = curl_easy_perform(curl);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    if (result != CURLE_OK) {
        std::string message;
        if (sink.overflowed)
            message = BodyTooLargeText(limits.maxBodyBytes);
        else
            message = RequestFailureText(
                result, errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(result));
        throw EOleException(trimMessage(std::move(message)), RequestResultCode(result));
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    m_status = static_cast<int>(status);
    m_body = std::move(body);
}

std::u16string THttpRequest::responseText() const {
    std::string_view body = m_body;
    if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
    return Utf8ToWide(body);
}

} // namespace melvanto
