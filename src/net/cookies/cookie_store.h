#pragma once
// TNetCookies: the cookies of one manager, indexed by domain and, within a domain, by
// name, both in the order they arrived. Readers (building a "Cookie" line) share a lock;
// storing and dropping take it alone. Stored cookies are never changed: a newcomer of a
// name already present takes that cookie's place, so a reader's copy stays valid.
//
// The store stays small whatever the servers send: at most 50 cookies a domain and 3000
// in all, the oldest going first to make room, and a "Cookie" line that stays under
// 16 KiB.

#include "net/cookies/cookie.h"
#include "net/cookies/cookie_list.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

namespace melvanto {

class TNetCookies {
public:
    using CookieRef = std::shared_ptr<const TNetNetscapeCookie>;

    static constexpr size_t MaxCookiesPerDomain = 50;
    static constexpr size_t MaxCookies = 3000;
    // The longest "Cookie" value: with "Cookie: " before it and CR LF after it, the line
    // stays under 16 KiB.
    static constexpr size_t MaxHeaderValueSize = 16384 - 1 - 8 - 2;

    // Stores the cookie under its domain; a cookie of the same name in that domain (letter
    // case ignored, whatever its path) is replaced where it stands and keeps its age. A new
    // name in a full domain drops that domain's oldest cookie, one in a full store the
    // oldest of all.
    void AddCookie(std::unique_ptr<TNetNetscapeCookie> cookie);

    // Removes every cookie whose expiry date has come; a date that cannot be read counts
    // as long past.
    void DropExpiredCookies();

    // The fitting cookies as "name=value" texts joined by "; ", longest path first;
    // empty when none fits. Cookies that would take the text beyond MaxHeaderValueSize
    // are left out.
    std::string HeaderValue(std::string_view host, std::string_view path, bool secure) const;

    // The domains in the order they were first used, and one domain's cookies in the
    // order their names were first stored.
    std::vector<std::string> Domains() const;
    std::vector<CookieRef> CookiesOf(std::string_view domain) const;

private:
    struct StoredCookie {
        CookieRef cookie;
        // When its name was first stored: smaller is older.
        uint64_t arrival;
    };
    using NameList = TNetCookieList<StoredCookie>;

    void dropOldest();

    mutable std::shared_mutex m_lock;
    TNetCookieList<NameList> m_domains;
    size_t m_count = 0;
    uint64_t m_arrivals = 0;
};

} // namespace melvanto
