#include "net/cookies/cookie_store.h"

#include "net/cookies/address_host.h"
#include "net/cookies/byte_text.h"
#include "net/cookies/internet_date.h"
#include "platform/clock/local_clock.h"

#include <algorithm>
#include <mutex>

namespace melvanto {

namespace {

bool endsWithText(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && SameText(text.substr(text.size() - tail.size()), tail);
}

// The cookie's domain is the host itself or one of the domains above it: "img.x.y" and
// ".x.y" both fit the host img.x.y (and a.img.x.y), while neither fits
// img.x.y.example.net, where the text merely occurs. An address fits itself only.
bool domainFitsHost(std::string_view domain, std::string_view host) {
    if (SameText(domain, host)) return true;
    // An address is no domain and has none above it.
    if (DenotesIpv4Address(host)) return false;
    if (domain.empty()) return false;
    if (domain.front() == '.') return endsWithText(host, domain);
    return host.size() > domain.size() && endsWithText(host, domain) &&
           host[host.size() - domain.size() - 1] == '.';
}

// The cookie's path is the request path or a run of whole segments at its start: "/pics"
// and "/pics/" fit "/pics/a/", while "/pics" does not fit "/picsother/".
bool pathFitsRequest(std::string_view cookiePath, std::string_view requestPath) {
    if (!requestPath.starts_with(cookiePath)) return false;
    return cookiePath.size() == requestPath.size() ||
           (!cookiePath.empty() && cookiePath.back() == '/') ||
           requestPath[cookiePath.size()] == '/';
}

} // namespace

void TNetCookies::AddCookie(std::unique_ptr<TNetNetscapeCookie> cookie) {
    std::unique_lock lock(m_lock);
    size_t domainIndex = m_domains.IndexOf(cookie->Domain());
    if (domainIndex == m_domains.NotFound)
        domainIndex = m_domains.Add(cookie->Domain(), NameList());
    NameList& names = m_domains.Object(domainIndex);
    std::string name = cookie->Name();
    const size_t nameIndex = names.IndexOf(name);
    if (nameIndex != names.NotFound) {
        names.Object(nameIndex).cookie = std::move(cookie);
        return;
    }
    // Names are kept in the order they came, so a domain's oldest cookie is its first.
    if (names.Count() >= MaxCookiesPerDomain) {
        names.Delete(0);
        --m_count;
    }
    if (m_count >= MaxCookies) dropOldest();
    names.Add(std::move(name), {std::move(cookie), m_arrivals++});
    ++m_count;
}

void TNetCookies::dropOldest() {
    size_t oldestDomain = m_domains.NotFound;
    for (size_t d = 0; d < m_domains.Count(); ++d) {
        const NameList& names = m_domains.Object(d);
        if (names.Count() == 0) continue;
        if (oldestDomain == m_domains.NotFound ||
            names.Object(0).arrival < m_domains.Object(oldestDomain).Object(0).arrival)
            oldestDomain = d;
    }
    if (oldestDomain == m_domains.NotFound) return;
    m_domains.Object(oldestDomain).Delete(0);
    --m_count;
}

void TNetCookies::DropExpiredCookies() {
    // Compared in UTC, so that a change to or from daylight time cannot move an expiry.
    const TDateTime now = UtcNow();
    std::unique_lock lock(m_lock);
    for (size_t d = 0; d < m_domains.Count(); ++d) {
        NameList& names = m_domains.Object(d);
        for (size_t i = names.Count(); i-- > 0;) {
            const std::string& expires = names.Object(i).cookie->Expires();
            // A cookie whose expiry is this very moment is gone: a max-age of 0 means at once.
            if (!expires.empty() && ReadInternetDateUtc(expires) <= now) {
                names.Delete(i);
                --m_count;
            }
        }
    }
}

std::string TNetCookies::HeaderValue(std::string_view host, std::string_view path,
                                     bool secure) const {
    std::shared_lock lock(m_lock);
    // In the order they are visited: domains in order, each from its last cookie to its
    // first.
    std::vector<const TNetNetscapeCookie*> candidates;
    for (size_t d = 0; d < m_domains.Count(); ++d) {
        if (!domainFitsHost(m_domains.Text(d), host)) continue;
        const NameList& names = m_domains.Object(d);
        for (size_t i = names.Count(); i-- > 0;) {
            const TNetNetscapeCookie& cookie = *names.Object(i).cookie;
            if (cookie.HostOnly() && !SameText(cookie.Domain(), host)) continue;
            if (!pathFitsRequest(cookie.Path(), path)) continue;
            if (cookie.Secure() && !secure) continue;
            if (cookie.Value().empty()) continue;
            candidates.push_back(&cookie);
        }
    }
    // Longest path first; equal paths keep the order of the visit.
    std::stable_sort(candidates.begin(), candidates.end(), [](const auto* a, const auto* b) {
        return CompareText(a->Path(), b->Path()) > 0;
    });

    std::string result;
    for (const TNetNetscapeCookie* cookie : candidates) {
        const std::string text = cookie->ClientCookie();
        const size_t separator = result.empty() ? 0 : 2;
        if (result.size() + separator + text.size() > MaxHeaderValueSize) continue;
        if (separator != 0) result += "; ";
        result += text;
    }
    return result;
}

std::vector<std::string> TNetCookies::Domains() const {
    std::shared_lock lock(m_lock);
    std::vector<std::string> domains;
    for (size_t d = 0; d < m_domains.Count(); ++d)
        domains.push_back(m_domains.Text(d));
    return domains;
}

std::vector<TNetCookies::CookieRef> TNetCookies::CookiesOf(std::string_view domain) const {
    std::shared_lock lock(m_lock);
    std::vector<CookieRef> cookies;
    const size_t d = m_domains.IndexOf(domain);
    if (d == m_domains.NotFound) return cookies;
    const NameList& names = m_domains.Object(d);
    for (size_t i = 0; i < names.Count(); ++i)
        cookies.push_back(names.Object(i).cookie);
    return cookies;
}

} // namespace melvanto
