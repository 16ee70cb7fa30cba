/*
 * Tests how Set-Cookie text is split and read, and which hosts may set which cookie domains.
 * TNetCookiePieces splits a line into a name, a value and upper-cased attributes.
 * TNetCookieRFC2109 reads those pieces into named fields, turns Max-Age into an Expires date, and
 * judges hosts in AcceptsHost. TNetCookieRFC2965 adds CommentURL, Discard and port lists on top.
 * PinnedZone holds the local zone for the scope it lives in, so the Expires text each test reads
 * has a known offset.
 */
#include "base/errors.h"
#include "net/cookies/cookie.h"
#include "net/cookies/cookie_pieces.h"
#include "net/cookies/internet_date.h"
#include "platform/clock/local_clock.h"
#include "platform/clock/pinned_zone.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace melvanto;
using melvanto::testzone::PinnedZone;

TEST(CookiePieces, AttributeNamesAreUpperCasedAndValuesKept) {
    // Blanks around each piece are trimmed, an empty piece between ";;" stays as "", and the
    // trailing ";" adds nothing. Only the name before the first "=" is upper-cased, so "x=1=2"
    // becomes "X=1=2".
    const TNetCookiePieces pieces("Id=A b; Path=/Mixed/Case ;secure; Comment=Keep This;;x=1=2;");
    EXPECT_EQ(pieces.Name(), "Id");
    EXPECT_EQ(pieces.Value(), "A b");
    const std::vector<std::string> expected = {"PATH=/Mixed/Case", "SECURE", "COMMENT=Keep This",
                                               "", "X=1=2"};
    EXPECT_EQ(pieces.Attributes(), expected);
    // Lookups ignore letter case and give "" for a missing attribute.
    EXPECT_EQ(pieces.AttributeValue("path"), "/Mixed/Case");
    EXPECT_EQ(pieces.AttributeValue("X"), "1=2");
    EXPECT_EQ(pieces.AttributeValue("domain"), "");
    EXPECT_TRUE(pieces.HasFlag("Secure"));
    // A flag is a bare attribute with no "=", so Comment=Keep This does not count.
    EXPECT_FALSE(pieces.HasFlag("Comment"));
}

TEST(CookieText, SetCookieValuesLoadTheirAttributes) {
    // Keeps the zone fixed for the whole loop, although these cases never produce a date.
    PinnedZone pin(testzone::China);
    struct Case {
        const char* text;
        const char* name;
        const char* value;
        const char* path;
        const char* domain;
        const char* expires;
        bool secure;
        int maxAge;
        const char* version;
        const char* comment;
    };
    // Quotes around a path are stripped, and an unclosed or empty pair gives "". Secure needs a
    // bare flag. Max-Age other than plain digits keeps the -1 for unset. The first of two Paths
    // wins, and domain case is kept. Blanks around name and value survive only when no ";"
    // follows.
    const Case cases[] = {
        {"id=42; path=/; domain=.x.y", "id", "42", "/", ".x.y", "", false, -1, "", ""},
        {"id=42;Path=\"/a/\";DOMAIN=x.y;Secure", "id", "42", "/a/", "x.y", "", true, -1, "", ""},
        {"id=42; path=\"", "id", "42", "", "", "", false, -1, "", ""},
        {"id=42; path=\"\"", "id", "42", "", "", "", false, -1, "", ""},
        {"id=42; path=/a\"", "id", "42", "/a", "", "", false, -1, "", ""},
        {"id=4=2; expires=Sun, 06-Nov-94 08:49:37 GMT; version=1; comment=hello world", "id", "4=2",
         "", "", "Sun, 06-Nov-94 08:49:37 GMT", false, -1, "1", "hello world"},
        {" id = 42 ", " id ", " 42 ", "", "", "", false, -1, "", ""},
        {" id=42 ; path=/ ; ", "id", "42", "/", "", "", false, -1, "", ""},
        {"id", "id", "", "", "", "", false, -1, "", ""},
        {"id=42; secure=yes", "id", "42", "", "", "", false, -1, "", ""},
        {"id=42; max-age=abc", "id", "42", "", "", "", false, -1, "", ""},
        {"id=42; max-age=+5", "id", "42", "", "", "", false, -1, "", ""},
        {"id=42; max-age= 5", "id", "42", "", "", "", false, -1, "", ""},
        {"id=42; max-age=0x10", "id", "42", "", "", "", false, -1, "", ""},
        {"id=42; Path=/x; path=/y", "id", "42", "/x", "", "", false, -1, "", ""},
        {"id=42; domain=.X.Y", "id", "42", "", ".X.Y", "", false, -1, "", ""},
        {"=42; path=/", "", "42", "/", "", "", false, -1, "", ""},
        {"", "", "", "", "", "", false, -1, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TNetCookieRFC2109 cookie;
        cookie.ParseCookieText(c.text);
        // The text is kept as given, whatever the fields parsed to.
        EXPECT_EQ(cookie.CookieText(), c.text);
        EXPECT_EQ(cookie.Name(), c.name);
        EXPECT_EQ(cookie.Value(), c.value);
        EXPECT_EQ(cookie.Path(), c.path);
        EXPECT_EQ(cookie.Domain(), c.domain);
        EXPECT_EQ(cookie.Expires(), c.expires);
        EXPECT_EQ(cookie.Secure(), c.secure);
        EXPECT_EQ(cookie.MaxAge(), c.maxAge);
        EXPECT_EQ(cookie.Version(), c.version);
        EXPECT_EQ(cookie.Comment(), c.comment);
        // Always joined with "=", so a bare "id" gives "id=".
        EXPECT_EQ(cookie.ClientCookie(), std::string(c.name) + "=" + c.value);
    }
}

TEST(CookieText, MaxAgeGivesAnExpiryDateThatManySecondsAheadWhateverExpiresSays) {
    PinnedZone pin(testzone::China);
    // Max-Age wins over an Expires before or after it; zero or less means now, and a
    // number beyond 32 bits is held to the largest.
    struct Case {
        const char* attributes;
        int maxAge;
        int seconds;
    } cases[] = {
        {"Max-Age=0", 0, 0},
        {"Max-Age=1", 1, 1},
        {"Max-Age=3600", 3600, 3600},
        {"Max-Age=34560000", 34560000, 34560000},
        {"Max-Age=2147483647", 2147483647, 2147483647},
        {"Max-Age=99999999999", 2147483647, 2147483647},
        {"Max-Age=-5", -5, 0},
        {"Max-Age=-2147483648", -2147483647, 0},
        {"expires=soon; Max-Age=60", 60, 60},
        {"Max-Age=60; expires=Fri, 01 Jan 2100 00:00:00 GMT", 60, 60},
        {"expires=Fri, 01 Jan 2100 00:00:00 GMT; Max-Age=0", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        // The span the Expires date should lie ahead, after the clamping shown in the cases. For
        // example, Max-Age=-5 gives 0, so the expiry is now.
        const int age = c.seconds;
        TNetCookieRFC2109 cookie;
        // Reading the clock on both sides of the parse bounds the moment the cookie took as now.
        const TDateTime before = UtcNow();
        cookie.ParseCookieText(std::string("id=1; ") + c.attributes);
        const TDateTime after = UtcNow();
        EXPECT_EQ(cookie.MaxAge(), c.maxAge);
        ASSERT_FALSE(cookie.Expires().empty());
        // The date is written in the pinned zone's offset, not in GMT.
        EXPECT_NE(cookie.Expires().find("+0800"), std::string::npos) << cookie.Expires();
        // Written to the second, so up to one second before the exact moment.
        const TDateTime expiry = ReadInternetDateUtc(cookie.Expires());
        // Dates count in days, so seconds are divided by SecondsPerDay. One second is taken off
        // the lower bound for the truncation to whole seconds; for Max-Age=3600 the expiry must
        // lie between before plus 3599 seconds and after plus 3600.
        EXPECT_GE(expiry, before + (age - 1) / SecondsPerDay);
        EXPECT_LE(expiry, after + age / SecondsPerDay);
    }
}

TEST(CookieText, TheSameTextAgainChangesNothing) {
    TNetCookieRFC2109 cookie;
    // Parsing the same text a second time leaves local changes in place. Only different text is
    // read again.
    cookie.ParseCookieText("id=1; path=/a/");
    cookie.SetPath("/changed/");
    cookie.ParseCookieText("id=1; path=/a/");
    EXPECT_EQ(cookie.Path(), "/changed/");
    cookie.ParseCookieText("id=2; path=/b/");
    EXPECT_EQ(cookie.Value(), "2");
    EXPECT_EQ(cookie.Path(), "/b/");
}

TEST(CookieText, SetCookie2AddsCommentUrlDiscardAndPorts) {
    TNetCookieRFC2965 cookie;
    cookie.ParseCookieText(
        "id=1; Version=1; CommentURL=http://h/why; Discard; Port=\"80,8080\"; Path=/");
    EXPECT_EQ(cookie.Version(), "1");
    EXPECT_EQ(cookie.CommentURL(), "http://h/why");
    EXPECT_TRUE(cookie.Discard());
    // A quoted list gives each port in order.
    EXPECT_EQ(cookie.Ports(), (std::vector<int32_t>{80, 8080}));
    EXPECT_EQ(cookie.Path(), "/");

    TNetCookieRFC2965 plain;
    plain.ParseCookieText("id=1");
    EXPECT_FALSE(plain.Discard());
    EXPECT_EQ(plain.CommentURL(), "");
}

TEST(CookieText, SetCookie2PortLists) {
    struct Case {
        const char* text;
        std::vector<int32_t> ports;
    };
    // An absent, bare, empty or separator-only Port gives the default 80. Commas and blanks both
    // separate items, and repeats of either are skipped. An unquoted or unclosed value gives an
    // empty list.
    const Case cases[] = {
        {"id=1", {80}},
        {"id=1; Port", {80}},
        {"id=1; Port=", {80}},
        {"id=1; Port=\"\"", {80}},
        {"id=1; Port=\" , \"", {80}},
        {"id=1; port=\"8080\"", {8080}},
        {"id=1; Port=\"80,8080 443\"", {80, 8080, 443}},
        {"id=1; Port=\"80, 8080,,443 \"", {80, 8080, 443}},
        {"id=1; Port=8080", {}},
        {"id=1; Port=\"", {}},
        {"id=1; Port=\"8080", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TNetCookieRFC2965 cookie;
        cookie.ParseCookieText(c.text);
        EXPECT_EQ(cookie.Ports(), c.ports);
    }
}

TEST(CookieText, APortItemThatIsNotAWholeNumberFails) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Each item must be a whole number that fits in 32 bits. Otherwise the parse throws
    // EConvertError, whose message quotes the item.
    const Case cases[] = {
        {"id=1; Port=\"80,8o\"", "'8o' is not a valid integer value"},
        {"id=1; Port=\"http\"", "'http' is not a valid integer value"},
        {"id=1; Port=\"80 99999999999\"", "'99999999999' is not a valid integer value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TNetCookieRFC2965 cookie;
        try {
            cookie.ParseCookieText(c.text);
            // Reached only if the parse did not throw.
            ADD_FAILURE() << "no failure";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

TEST(CookieAcceptsHost, WhichHostMaySetWhichDomain) {
    struct Case {
        const char* domain;
        const char* host;
        bool accepted;
    };
    // An exact match is accepted only with the same letter case. A leading-dot domain accepts a
    // host with exactly one more label in front, but never when the domain itself has a single
    // label. Numeric hosts, in any notation, match only themselves. A host that itself starts with
    // a dot matches its domain regardless of case.
    const Case cases[] = {
        {"127.0.0.1", "127.0.0.1", true},
        {"127.0.0.2", "127.0.0.1", false},
        {".0.0.1", "127.0.0.1", false},
        {"img.x.y", "img.x.y", true},
        {"IMG.x.y", "img.x.y", false},
        {".x.y", "img.x.y", true},
        {".X.Y", "img.x.y", false},
        {".x.y", "a.b.x.y", false},
        {"x.y", "img.x.y", false},
        {".img.x.y", "img.x.y", false},
        {"10.0.0.1", "img.x.y", false},
        {".y", "x.y", false},
        {".", "x.y", false},
        {"localhost", "localhost", true},
        {".localhost", "localhost", false},
        {".x.y", ".x.y", true},
        {".X.Y", ".x.y", true},
        {".z.y", ".x.y", false},
        {"1.2.3.4.", "1.2.3.4.", true},
        {".2.3.4.", "1.2.3.4.", false},
        // An address in any form the resolver reads matches itself only.
        {".0.1", "127.0.1", false},
        {"127.0.1", "127.0.1", true},
        {".1", "0x7f.1", false},
        {".0.0.1", "2130706433", false},
        {".0.0.1", "0177.0.0.1", false},
        {"256.1.1.1", "256.1.1.1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.domain << " from " << c.host);
        TNetCookieRFC2109 cookie;
        // Only the domain is set, so AcceptsHost is judged from it and the host alone.
        cookie.SetDomain(c.domain);
        EXPECT_EQ(cookie.AcceptsHost(c.host), c.accepted);
    }
}
