#include "net/cookies/cookie_manager.h"

#include "net/cookies/byte_text.h"
#include "platform/publicsuffix/public_suffix.h"

#include <memory>

namespace melvanto {

namespace {

// The default path of RFC 6265: the request path up to, not including, its last "/"; "/"
// when that leaves nothing or the path does not begin with "/".
std::string defaultPath(std::string_view requestPath) {
    const size_t lastSlash = requestPath.rfind('/');
    if (requestPath.empty() || requestPath.front() != '/' || lastSlash == 0) return "/";
    return std::string(requestPath.substr(0, lastSlash));
}

// A control byte other than HTAB has no place in a cookie, and a CR, LF or NUL sent back
// in the "Cookie" line would end that line early.
bool holdsControlByte(std::string_view text) {
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t') || byte == 0x7F) return true;
    }
    return false;
}

// Host names are compared without the trailing dot of a fully qualified name:
// "evil.test." is the host evil.test.
std::string_view withoutTrailingDot(std::string_view name) {
    if (!name.empty() && name.back() == '.') name.remove_suffix(1);
    return name;
}

} // namespace

void TNetCookieManager::TakeCookie(std::string_view text, std::string_view host,
                                   std::string_view requestPath) {
    auto cookie = std::make_unique<TNetCookieRFC2109>();
    cookie->ParseCookieText(text);
    takeParsedCookie(std::move(cookie), host, requestPath);
}

void TNetCookieManager::TakeCookie2(std::string_view text, std::string_view host,
                                    std::string_view requestPath) {
    auto cookie = std::make_unique<TNetCookieRFC2965>();
    cookie->ParseCookieText(text);
    takeParsedCookie(std::move(cookie), host, requestPath);
}

void TNetCookieManager::takeParsedCookie(std::unique_ptr<TNetNetscapeCookie> cookie,
                                         std::string_view host, std::string_view requestPath) {
    // A cookie larger than any server needs is left out, as browsers do.
    if (cookie->Name().size() + cookie->Value().size() > MaxCookieSize) return;
    if (holdsControlByte(cookie->Name()) || holdsControlByte(cookie->Value())) return;
    host = withoutTrailingDot(host);
    cookie->SetDomain(std::string(withoutTrailingDot(cookie->Domain())));
    // A public suffix (co.uk, or a single label) is no domain a host may set cookies for;
    // the host that is one may set them for itself alone.
    if (!cookie->Domain().empty()) {
        std::string_view domain = cookie->Domain();
        if (domain.front() == '.') domain.remove_prefix(1);
        if (IsPublicSuffix(domain)) {
            if (!SameText(domain, host)) return;
            cookie->SetDomain("");
        }
    }
    if (cookie->Domain().empty()) {
        cookie->SetDomain(std::string(host));
        cookie->SetHostOnly(true);
    }
    // Without a path the cookie would match no request at all.
    if (cookie->Path().empty()) cookie->SetPath(defaultPath(requestPath));
    if (!cookie->AcceptsHost(host)) return;
    if (OnNewCookie && !OnNewCookie(*cookie)) return;
    m_cookies.AddCookie(std::move(cookie));
}

std::string TNetCookieManager::CookieHeaderValue(std::string_view host, std::string_view path,
                                                 bool secure) {
    m_cookies.DropExpiredCookies();
    return m_cookies.HeaderValue(withoutTrailingDot(host), path, secure);
}

void TNetCookieManager::DropExpiredCookies() {
    m_cookies.DropExpiredCookies();
}

} // namespace melvanto
