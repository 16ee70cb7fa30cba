/*
 * Tests TNetCookieManager end to end: cookies go in through TakeCookie or TakeCookie2 with the
 * replying host and request path, and come out through CookieHeaderValue for a host, a path and a
 * secure flag, while storeContents lists the whole store through CookieCollection. The cases cover
 * which domains a host may set, host cookies against domain cookies, path matching and header
 * order, expiry, public suffixes, the OnNewCookie hook, a failing Set-Cookie2 port list,
 * concurrent use, and the limits on count, size and header length. Each test builds its own
 * manager, and the fixture pins the local time zone around it.
 */
#include "base/errors.h"
#include "net/cookies/cookie_manager.h"
#include "net/cookies/internet_date.h"
#include "platform/clock/local_clock.h"
#include "platform/clock/pinned_zone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

using namespace melvanto;
using melvanto::testzone::PinnedZone;

namespace {

// Every stored cookie as "domain: name=value path", domains and cookies in store order.
std::vector<std::string> storeContents(const TNetCookieManager& manager) {
    // Domains() gives the domain order; CookiesOf each domain gives its cookies in store order,
    // and ClientCookie renders name=value.
    std::vector<std::string> lines;
    for (const std::string& domain : manager.CookieCollection().Domains())
        for (const auto& cookie : manager.CookieCollection().CookiesOf(domain))
            lines.push_back(domain + ": " + cookie->ClientCookie() + " " + cookie->Path());
    return lines;
}

// A reply defaults to a host cookie from img.x.y for /pics/a.jpg; version2 sends it through
// TakeCookie2.
struct Reply {
    const char* text;
    const char* host = "img.x.y";
    const char* requestPath = "/pics/a.jpg";
    bool version2 = false;
};

void take(TNetCookieManager& manager, const Reply& reply) {
    if (reply.version2)
        manager.TakeCookie2(reply.text, reply.host, reply.requestPath);
    else
        manager.TakeCookie(reply.text, reply.host, reply.requestPath);
}

// As a fixture member, the pinned zone is in place for the whole body of every TEST_F below.
class CookieManagerTest : public ::testing::Test {
protected:
    // Dates are written and read with a zone eight hours from UTC.
    PinnedZone m_zone{testzone::China};
};

} // namespace

TEST_F(CookieManagerTest, StoresWhatTheHostMaySetAndSendsItBack) {
    struct Case {
        const char* title;
        std::vector<Reply> replies;
        const char* host;
        const char* path;
        const char* header;
        std::vector<std::string> store;
    };
    // In store lines a host cookie and a cookie whose domain names the host both show the bare
    // host, while a leading dot marks a parent-domain cookie; the header lists longer paths first,
    // and for equal paths follows domain order with the later cookie of a domain first.
    const Case cases[] = {
        {"a parent domain one level up",
         {{"id=42; path=/; domain=.x.y"}},
         "img.x.y",
         "/pics/",
         "id=42",
         {".x.y: id=42 /"}},
        {"the parent domain reaches the sibling hosts",
         {{"id=42; path=/; domain=.x.y"}},
         "www.x.y",
         "/",
         "id=42",
         {".x.y: id=42 /"}},
        {"a parent domain two levels up is dropped",
         {{"id=42; path=/; domain=.x.y", "a.b.x.y"}},
         "a.b.x.y",
         "/pics/",
         "",
         {}},
        {"a domain without its leading dot is dropped",
         {{"id=42; path=/; domain=x.y"}},
         "img.x.y",
         "/pics/",
         "",
         {}},
        {"a top-level domain is dropped",
         {{"id=42; path=/; domain=.y", "x.y"}},
         "x.y",
         "/",
         "",
         {}},
        {"no domain: stored under the host",
         {{"id=42; path=/"}},
         "img.x.y",
         "/pics/",
         "id=42",
         {"img.x.y: id=42 /"}},
        {"a host cookie is not sent to a sibling host",
         {{"id=42; path=/"}},
         "www.x.y",
         "/",
         "",
         {"img.x.y: id=42 /"}},
        {"a host cookie is not sent to the hosts below it",
         {{"id=42; path=/"}},
         "a.img.x.y",
         "/",
         "",
         {"img.x.y: id=42 /"}},
        {"a cookie for the host's own domain is sent to the hosts below it",
         {{"id=42; path=/; domain=img.x.y"}},
         "a.img.x.y",
         "/",
         "id=42",
         {"img.x.y: id=42 /"}},
        {"a host cookie and a domain cookie of the same domain text",
         {{"h=1; path=/", "x.y"}, {"d=2; path=/; domain=.x.y"}},
         "b.x.y",
         "/",
         "d=2",
         {"x.y: h=1 /", ".x.y: d=2 /"}},
        {"a host cookie of a parent host stays with it",
         {{"hostonly=H1; path=/", "example.test"}},
         "img.example.test",
         "/",
         "",
         {"example.test: hostonly=H1 /"}},
        {"host names are compared ignoring letter case",
         {{"id=42; path=/"}, {"d=1; path=/; domain=.x.y"}},
         "IMG.X.Y",
         "/",
         "id=42; d=1",
         {"img.x.y: id=42 /", ".x.y: d=1 /"}},
        {"not sent where the domain text merely occurs in the host",
         {{"id=42; path=/"}, {"d=1; path=/; domain=.x.y"}},
         "img.x.y.example.net",
         "/",
         "",
         {"img.x.y: id=42 /", ".x.y: d=1 /"}},
        {"not sent to a host that only ends in the same letters",
         {{"id=42; path=/"}},
         "myimg.x.y",
         "/",
         "",
         {"img.x.y: id=42 /"}},
        {"a dotted address keeps its own cookies",
         {{"id=1; path=/", "127.0.0.1"}, {"id=2; path=/; domain=.0.0.1", "127.0.0.1"}},
         "127.0.0.1",
         "/",
         "id=1",
         {"127.0.0.1: id=1 /"}},
        {"an address written short sets no domain",
         {{"h=1; path=/", "127.0.1"},
          {"d=2; path=/; domain=.0.1", "127.0.1"},
          {"s=3; path=/; domain=127.0.1", "127.0.1"}},
         "127.0.1",
         "/",
         "s=3; h=1",
         {"127.0.1: h=1 /", "127.0.1: s=3 /"}},
        {"an address written short keeps its cookies from a longer address",
         {{"h=1; path=/", "127.0.1"}, {"s=3; path=/; domain=127.0.1", "127.0.1"}},
         "127.127.0.1",
         "/",
         "",
         {"127.0.1: h=1 /", "127.0.1: s=3 /"}},
        {"an address in one number sets no domain",
         {{"d=2; path=/; domain=.1", "0x7f.1"}, {"e=3; path=/; domain=.0.0.1", "2130706433"}},
         "9.0.0.1",
         "/",
         "",
         {}},
        {"a second value of a name replaces the first, path included",
         {{"a=1; path=/"}, {"id=1; path=/a/"}, {"z=1; path=/"}, {"ID=2; path=/b/"}},
         "img.x.y",
         "/b/",
         "ID=2; z=1; a=1",
         {"img.x.y: a=1 /", "img.x.y: ID=2 /b/", "img.x.y: z=1 /"}},
        {"the same name in two domains is two cookies",
         {{"id=1; path=/"}, {"id=2; path=/; domain=.x.y"}},
         "img.x.y",
         "/",
         "id=1; id=2",
         {"img.x.y: id=1 /", ".x.y: id=2 /"}},
        {"a secure cookie is never sent over a plain connection",
         {{"s=1; path=/; secure"}, {"p=2; path=/"}},
         "img.x.y",
         "/",
         "p=2",
         {"img.x.y: s=1 /", "img.x.y: p=2 /"}},
        {"an empty value is never sent",
         {{"e=; path=/"}, {"f=1; path=/"}},
         "img.x.y",
         "/",
         "f=1",
         {"img.x.y: e= /", "img.x.y: f=1 /"}},
        {"longer paths first",
         {{"a=1; path=/a/"}, {"b=2; path=/a/b/"}},
         "img.x.y",
         "/a/b/",
         "b=2; a=1",
         {"img.x.y: a=1 /a/", "img.x.y: b=2 /a/b/"}},
        {"longer paths first whatever the order of arrival",
         {{"b=2; path=/a/b/"}, {"a=1; path=/a/"}, {"r=0; path=/"}},
         "img.x.y",
         "/a/b/",
         "b=2; a=1; r=0",
         {"img.x.y: b=2 /a/b/", "img.x.y: a=1 /a/", "img.x.y: r=0 /"}},
        {"equal paths: domains in order, the later cookie first",
         {{"one=1; path=/"}, {"two=2; path=/"}, {"three=3; path=/; domain=.x.y"}},
         "img.x.y",
         "/",
         "two=2; one=1; three=3",
         {"img.x.y: one=1 /", "img.x.y: two=2 /", ".x.y: three=3 /"}},
        {"the path must begin the request path, letter case counting",
         {{"a=1; path=/a/"}, {"b=1; path=/B/"}},
         "img.x.y",
         "/b/",
         "",
         {"img.x.y: a=1 /a/", "img.x.y: b=1 /B/"}},
        {"a path fits whole segments only",
         {{"a=1; path=/pi"}, {"b=2; path=/pics"}, {"c=3; path=/pics/"}, {"d=4; path=/pics/a"}},
         "img.x.y",
         "/pics/",
         "c=3; b=2",
         {"img.x.y: a=1 /pi", "img.x.y: b=2 /pics", "img.x.y: c=3 /pics/", "img.x.y: d=4 /pics/a"}},
        {"a path is no prefix of a longer segment",
         {{"b=2; path=/pics"}, {"c=3; path=/pics/"}, {"r=0; path=/"}},
         "img.x.y",
         "/picsother/",
         "r=0",
         {"img.x.y: b=2 /pics", "img.x.y: c=3 /pics/", "img.x.y: r=0 /"}},
        {"a lone double quote as path takes the request's directory",
         {{"id=42; path=\""}},
         "img.x.y",
         "/pics/",
         "id=42",
         {"img.x.y: id=42 /pics"}},
        {"a Set-cookie2 value is stored and sent the same way",
         {{"id=7; Version=1; Path=/; Port=\"80\"", "img.x.y", "/", true}},
         "img.x.y",
         "/",
         "id=7",
         {"img.x.y: id=7 /"}},
    };
    // In the replacement case ID=2 matches id=1 ignoring case and takes its place between a and z
    // with the new path /b/; for request /b/ the header puts ID=2 first by longest path, then z=1
    // and a=1, the later first.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        TNetCookieManager manager;
        for (const Reply& reply : c.replies)
            take(manager, reply);
        // false asks as over a plain connection. For request /pics/ the paths /pics/ and /pics
        // match but /pi and /pics/a do not, giving "c=3; b=2" by falling path length.
        EXPECT_EQ(manager.CookieHeaderValue(c.host, c.path, false), c.header);
        EXPECT_EQ(storeContents(manager), c.store);
    }
}

TEST_F(CookieManagerTest, SecureCookiesGoOverASecureConnection) {
    TNetCookieManager manager;
    manager.TakeCookie("s=1; path=/; secure", "img.x.y", "/");
    manager.TakeCookie("p=2; path=/", "img.x.y", "/");
    EXPECT_EQ(manager.CookieHeaderValue("img.x.y", "/", false), "p=2");
    // True adds s=1; on the equal path / the later p=2 still comes first.
    EXPECT_EQ(manager.CookieHeaderValue("img.x.y", "/", true), "p=2; s=1");
}

TEST_F(CookieManagerTest, ACookieWithoutPathTakesTheDirectoryOfItsRequest) {
    struct Case {
        const char* requestPath;
        const char* storedPath;
        const char* sentTo;
        const char* notSentTo;
    };
    // The stored path is the request path up to its last slash, that slash dropped unless it is
    // the first: /pics/ stores /pics and /a.jpg stores /. An empty or relative request path stores
    // /.
    const Case cases[] = {
        {"/pics/a.jpg", "/pics", "/pics/", "/"},
        {"/pics/", "/pics", "/pics/big/", "/other/"},
        {"/a/b/c.jpg", "/a/b", "/a/b/", "/a/"},
        {"/pics/cover.jpg", "/pics", "/pics/big/", "/picsother/"},
        {"/a.jpg", "/", "/", nullptr},
        {"/", "/", "/x/", nullptr},
        {"", "/", "/", nullptr},
        {"pics/a.jpg", "/", "/", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requestPath);
        TNetCookieManager manager;
        manager.TakeCookie("id=42", "img.x.y", c.requestPath);
        EXPECT_EQ(storeContents(manager),
                  std::vector<std::string>{std::string("img.x.y: id=42 ") + c.storedPath});
        EXPECT_EQ(manager.CookieHeaderValue("img.x.y", c.sentTo, false), "id=42");
        // Where the stored path is /, every request path matches, so there is no path to refuse.
        if (c.notSentTo) {
            EXPECT_EQ(manager.CookieHeaderValue("img.x.y", c.notSentTo, false), "");
        }
    }
}

TEST_F(CookieManagerTest, ExpiredCookiesAreStoredAndGoneByTheNextRequest) {
    TNetCookieManager manager;
    // An Expires value that lies ahead, appended to the reply that ends in "expires=".
    const std::string tomorrow = WriteInternetDate(Now() + 1.0);
    // Past, unreadable and zero lifetimes stand against a future one, a session cookie and Max-Age
    // ones, all for path /.
    const char* replies[] = {
        "old=1; path=/; expires=Sun, 06 Nov 1994 08:49:37 GMT",
        "bad=1; path=/; expires=whenever",
        "zero=1; path=/; max-age=0",
        "later=1; path=/; expires=",
        "hour=1; path=/; max-age=3600",
        "session=1; path=/",
        "twice=1; path=/; expires=Sun, 06 Nov 1994 08:49:37 GMT; max-age=3600",
    };
    for (const char* reply : replies) {
        std::string text = reply;
        if (text.ends_with("expires=")) text += tomorrow;
        manager.TakeCookie(text, "img.x.y", "/");
    }
    // gone is the only cookie of other.x.y, so that domain empties once it expires.
    manager.TakeCookie("gone=1; path=/; expires=Thu, 01-Jan-1970 00:00:01 GMT", "other.x.y", "/");
    // All eight are stored, the expired ones included, before any header is asked for.
    EXPECT_EQ(storeContents(manager).size(), 8u);

    // Max-Age wins over Expires: "twice" lives another hour.
    EXPECT_EQ(manager.CookieHeaderValue("img.x.y", "/", false),
              "twice=1; session=1; hour=1; later=1");
    // The header request removed old, bad and zero from img.x.y and gone from other.x.y; the four
    // left share path / and are listed later first.
    const std::vector<std::string> left = {"img.x.y: later=1 /", "img.x.y: hour=1 /",
                                           "img.x.y: session=1 /", "img.x.y: twice=1 /"};
    EXPECT_EQ(storeContents(manager), left);
    // A domain stays in the index when its last cookie has gone.
    EXPECT_EQ(manager.CookieCollection().Domains(),
              (std::vector<std::string>{"img.x.y", "other.x.y"}));

    // An expired cookie taken again is removed by DropExpiredCookies without a header request,
    // leaving the same four.
    manager.TakeCookie("old=1; path=/; expires=Sun, 06 Nov 1994 08:49:37 GMT", "img.x.y", "/");
    manager.DropExpiredCookies();
    EXPECT_EQ(storeContents(manager), left);
}

// A Max-Age of zero or less deletes the cookie at once, also one stored earlier and one
// whose Expires lies far ahead; Max-Age wins over Expires either way round. A Max-Age
// that is not a number is left out.
// No host sets cookies for a public suffix of the public suffix list (a whole country's
// registry, a hosting service's customers, any single label), with or without the
// trailing dot of a fully qualified name; a host that is such a suffix keeps its own.
TEST_F(CookieManagerTest, NoCookiesForAPublicSuffix) {
    // Each case starts from a fresh manager with one reply and asks for path /.
    struct Case {
        const char* title;
        Reply reply;
        const char* host;
        const char* header;
    } cases[] = {
        {"a country's registry", {"id=1; path=/; domain=.co.uk", "evil.co.uk"}, "victim.co.uk", ""},
        {"a registry in capitals",
         {"id=1; path=/; domain=.CO.UK", "EVIL.co.uk"},
         "victim.co.uk",
         ""},
        {"a hosting service's customers",
         {"id=1; path=/; domain=.github.io", "evil.github.io"},
         "victim.github.io",
         ""},
        {"a single label with a trailing dot",
         {"id=1; path=/; domain=.test.", "evil.test."},
         "victim.test",
         ""},
        {"a single label from a host with a trailing dot",
         {"id=1; path=/; domain=.test", "evil.test."},
         "victim.test",
         ""},
        {"a registered domain below a suffix",
         {"id=1; path=/; domain=.example.co.uk", "www.example.co.uk"},
         "shop.example.co.uk",
         "id=1"},
        {"a host that is a suffix sets cookies for itself alone",
         {"id=1; path=/; domain=github.io", "github.io"},
         "github.io",
         "id=1"},
        {"... and not for the hosts below it",
         {"id=1; path=/; domain=github.io", "github.io"},
         "evil.github.io",
         ""},
        {"a host with a trailing dot is the same host",
         {"id=1; path=/", "img.x.y."},
         "img.x.y",
         "id=1"},
        {"a request with a trailing dot goes to the same host",
         {"id=1; path=/", "img.x.y"},
         "img.x.y.",
         "id=1"},
    };
    // A refused suffix leaves the other host without a cookie; a trailing dot on either the
    // replying or the requesting host names the same host.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        TNetCookieManager manager;
        take(manager, c.reply);
        EXPECT_EQ(manager.CookieHeaderValue(c.host, "/", false), c.header);
    }
}

TEST_F(CookieManagerTest, MaxAgeOfZeroOrLessDeletesAndWinsOverExpires) {
    TNetCookieManager manager;
    for (const char* name : {"a", "b", "c", "d", "e", "f", "g"})
        manager.TakeCookie(std::string(name) + "=old; path=/", "img.x.y", "/");
    // Each reply replaces the cookie of its name: a to e carry a Max-Age of zero or less, before
    // or after Expires and down to a magnitude past 64 bits, and are deleted; f has a past Expires
    // but a positive Max-Age and stays; g's Max-Age 0x10 is not a number, so it is left out and g
    // stays as a session cookie.
    const char* replies[] = {
        "a=1; path=/; Max-Age=-1",
        "b=2; path=/; max-age=-2147483648",
        "c=3; path=/; expires=Fri, 01 Jan 2100 00:00:00 GMT; Max-Age=0",
        "d=4; path=/; Max-Age=0; expires=Fri, 01 Jan 2100 00:00:00 GMT",
        "e=5; path=/; Max-Age=-99999999999999999999",
        "f=6; path=/; expires=Sun, 06 Nov 1994 08:49:37 GMT; Max-Age=99999999999",
        "g=7; path=/; Max-Age=0x10",
    };
    for (const char* reply : replies)
        manager.TakeCookie(reply, "img.x.y", "/");
    // Only f and g remain; on the equal path / the later g comes first.
    EXPECT_EQ(manager.CookieHeaderValue("img.x.y", "/", false), "g=7; f=6");
}

TEST_F(CookieManagerTest, OnNewCookieMayRefuseAndMayReadTheStore) {
    TNetCookieManager manager;
    std::vector<std::string> seen;
    // The hook runs before a cookie is stored, sees the name, domain and path it will get, and may
    // itself call CookieHeaderValue; returning false refuses the cookie.
    manager.OnNewCookie = [&](const TNetNetscapeCookie& cookie) {
        seen.push_back(cookie.Name() + "@" + cookie.Domain() + cookie.Path() + " [" +
                       manager.CookieHeaderValue("img.x.y", "/pics/", false) + "]");
        return cookie.Name() != "no";
    };
    manager.TakeCookie("yes=1", "img.x.y", "/pics/a.jpg");
    manager.TakeCookie("no=1; path=/", "img.x.y", "/");
    // far names a domain two levels above a.b.x.y, so it is dropped before the hook sees it.
    manager.TakeCookie("far=1; domain=.x.y", "a.b.x.y", "/");
    // yes took its path /pics from the request; the second call already sees yes=1 in the store.
    const std::vector<std::string> expectedSeen = {"yes@img.x.y/pics []", "no@img.x.y/ [yes=1]"};
    EXPECT_EQ(seen, expectedSeen);
    EXPECT_EQ(storeContents(manager), std::vector<std::string>{"img.x.y: yes=1 /pics"});

    // Without a hook every acceptable cookie is stored.
    manager.OnNewCookie = nullptr;
    manager.TakeCookie("also=1; path=/", "img.x.y", "/");
    EXPECT_EQ(manager.CookieHeaderValue("img.x.y", "/pics/", false), "yes=1; also=1");
}

TEST_F(CookieManagerTest, ABadSetCookie2PortListFailsAndKeepsEarlierCookies) {
    TNetCookieManager manager;
    manager.TakeCookie("a=1; path=/", "img.x.y", "/");
    manager.TakeCookie2("b=2; Version=1; Path=/; Port=\"80,443\"", "img.x.y", "/");
    try {
        // The entry "web" raises EConvertError; c is not stored and the earlier cookies stay.
        manager.TakeCookie2("c=3; Version=1; Path=/; Port=\"80,web\"", "img.x.y", "/");
        ADD_FAILURE() << "no failure";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'web' is not a valid integer value");
    }
    EXPECT_EQ(manager.CookieHeaderValue("img.x.y", "/", false), "b=2; a=1");
    // CookiesOf finds the domain ignoring letter case.
    const auto cookies = manager.CookieCollection().CookiesOf("IMG.X.Y");
    ASSERT_EQ(cookies.size(), 2u);
    // The Set-Cookie2 cookie is stored as TNetCookieRFC2965 and keeps its parsed ports.
    const auto* second = dynamic_cast<const TNetCookieRFC2965*>(cookies[1].get());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Ports(), (std::vector<int32_t>{80, 443}));
}

// The writers spread their cookies over as many hosts as keep every domain within its
// limit, so nothing may be lost.
TEST_F(CookieManagerTest, ReadersAndWritersOnSeveralThreadsLoseNothing) {
    TNetCookieManager manager;
    constexpr int PerWriter = 150;
    constexpr int Hosts = 6;
    // 150 cookies per writer over 6 hosts give each host 25 from each writer, 50 in all, exactly
    // the per-domain limit, so no eviction is expected.
    static_assert(2 * PerWriter / Hosts == TNetCookies::MaxCookiesPerDomain);
    // Cookie i goes to host i mod 6.
    auto hostOf = [](int i) { return "h" + std::to_string(i % Hosts) + ".x.y"; };
    std::vector<std::thread> threads;
    for (int writer = 0; writer < 2; ++writer)
        threads.emplace_back([&manager, &hostOf, writer] {
            for (int i = 0; i < PerWriter; ++i)
                manager.TakeCookie(std::string("w")
                                       .append(std::to_string(writer))
                                       .append("_")
                                       .append(std::to_string(i))
                                       .append("=1; path=/"),
                                   hostOf(i), "/");
        });
    std::vector<std::string> malformed;
    std::mutex malformedLock;
    for (int reader = 0; reader < 2; ++reader)
        threads.emplace_back([&] {
            for (int i = 0; i < PerWriter; ++i) {
                const std::string header = manager.CookieHeaderValue(hostOf(i), "/", false);
                // Every cookie's value is 1, so a non-empty header must end in "=1"; any other is
                // recorded as malformed.
                if (!header.empty() && !header.ends_with("=1")) {
                    std::lock_guard lock(malformedLock);
                    malformed.push_back(header);
                }
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_TRUE(malformed.empty());

    for (int host = 0; host < Hosts; ++host) {
        const auto cookies = manager.CookieCollection().CookiesOf(hostOf(host));
        ASSERT_EQ(cookies.size(), 2u * PerWriter / Hosts);
        for (int writer = 0; writer < 2; ++writer) {
            // A writer's cookies on host h must appear in rising order h, h + 6, ..., h + 144, so
            // next ends at h + 150.
            int next = host;
            for (const auto& cookie : cookies)
                if (cookie->Name().starts_with("w" + std::to_string(writer) + "_")) {
                    EXPECT_EQ(cookie->Name(),
                              "w" + std::to_string(writer) + "_" + std::to_string(next));
                    next += Hosts;
                }
            EXPECT_EQ(next, PerWriter + host);
        }
    }
}

// However many cookies the servers send, a domain keeps its 50 newest, the store its
// 3000 newest, a cookie of over 4096 bytes is dropped, and the "Cookie" line stays
// under 16 KiB.
TEST_F(CookieManagerTest, TheStoreStaysWithinItsLimits) {
    TNetCookieManager manager;
    auto name = [](const std::string& prefix, int i) { return prefix + std::to_string(i); };
    // One domain: a flood of 1000 names, and a replacement of a kept one that keeps its age.
    for (int i = 0; i < 1000; ++i)
        manager.TakeCookie(name("c", i) + "=1; path=/", "img.x.y", "/");
    // The flood leaves only c950 to c999; c960=new replaces in place without becoming newest, and
    // c1000 then evicts c950.
    manager.TakeCookie("c960=new; path=/", "img.x.y", "/");
    manager.TakeCookie("c1000=1; path=/", "img.x.y", "/");
    auto kept = manager.CookieCollection().CookiesOf("img.x.y");
    ASSERT_EQ(kept.size(), TNetCookies::MaxCookiesPerDomain);
    // kept[0] to kept[9] are c951 to c960, so the replaced cookie sits at index 9 with its new
    // value.
    EXPECT_EQ(kept.front()->Name(), "c951");
    EXPECT_EQ(kept[9]->ClientCookie(), "c960=new");
    EXPECT_EQ(kept.back()->Name(), "c1000");

    // Many domains: the oldest cookies of all go first.
    for (int d = 0; d < 100; ++d)
        for (int i = 0; i < 40; ++i)
            manager.TakeCookie(name("d", i) + "=1; path=/", name("h", d) + ".x.y", "/");
    size_t total = 0;
    for (const std::string& domain : manager.CookieCollection().Domains())
        total += manager.CookieCollection().CookiesOf(domain).size();
    // The 50 cookies of img.x.y and 4000 new ones make 4050; trimming to the 3000 newest drops
    // 1050: all of img.x.y and the 1000 of h0 to h24, so h24 is empty and h25 full.
    EXPECT_EQ(total, TNetCookies::MaxCookies);
    EXPECT_TRUE(manager.CookieCollection().CookiesOf("img.x.y").empty());
    EXPECT_EQ(manager.CookieCollection().CookiesOf("h24.x.y").size(), 0u);
    EXPECT_EQ(manager.CookieCollection().CookiesOf("h25.x.y").size(), 40u);

    // Size: name and value up to 4096 bytes together.
    TNetCookieManager sizes;
    // n with 4095 units of value is 4096 bytes of name and value and is kept; m with 4096 is 4097
    // and is dropped.
    sizes.TakeCookie("n=" + std::string(4095, 'v') + "; path=/", "img.x.y", "/");
    sizes.TakeCookie("m=" + std::string(4096, 'v') + "; path=/", "img.x.y", "/");
    ASSERT_EQ(sizes.CookieCollection().CookiesOf("img.x.y").size(), 1u);
    EXPECT_EQ(sizes.CookieCollection().CookiesOf("img.x.y")[0]->Name(), "n");

    // The line: of 49 cookies of 4 KiB, 4 fit in 16 KiB; the longest paths come first
    // (among equal paths the newest), and a short cookie that still fits is not lost.
    TNetCookieManager line;
    // 49 big cookies plus one small one stay within the 50 a domain keeps, so none is evicted.
    for (int i = 0; i < 49; ++i)
        line.TakeCookie(name("big", i) + "=" + std::string(4000, 'v') + "; path=/a/", "img.x.y",
                        "/");
    line.TakeCookie("small=1; path=/", "img.x.y", "/");
    const std::string header = line.CookieHeaderValue("img.x.y", "/a/", false);
    // Each big cookie is 4006 bytes; big48 to big45 with three "; " take 16030, "; small=1" brings
    // 16039, and "Cookie: " with CRLF 16049, under 16384, while a fifth big one would add 4008 and
    // cross it.
    EXPECT_LT(std::string("Cookie: " + header + "\r\n").size(), size_t{16384});
    EXPECT_TRUE(header.starts_with("big48="));
    EXPECT_TRUE(header.ends_with("; small=1"));
    // Four separators: four big cookies and small.
    EXPECT_EQ(std::count(header.begin(), header.end(), ';'), 4);
}
