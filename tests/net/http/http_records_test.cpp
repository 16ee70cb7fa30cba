// The request and response records on their own: the status code read from a status
// line, the request lines written from the fields, and the Base64 of the authorization.

#include "net/http/basic_authentication.h"
#include "net/http/http_request.h"
#include "net/http/http_response.h"

#include <gtest/gtest.h>

#include <vector>

using namespace melvanto;

// Each case feeds one status line to SetResponseText and checks ResponseCode; any three digits are
// accepted, including 999 and a code with no reason phrase, while signs, hex forms, two or four
// digits, a tab after the code, extra leading spaces, or a prefix other than "HTTP/1.0 " or
// "HTTP/1.1 " give -1.
TEST(HttpResponse, TheStatusCodeOfAStatusLine) {
    struct Case {
        const char* line;
        int code;
    } cases[] = {
        {"HTTP/1.1 200 OK", 200},
        {"HTTP/1.0 404 Not Found", 404},
        {"HTTP/1.1 204", 204},
        {"HTTP/1.1 301   Moved", 301},
        {"HTTP/1.0 999 ?", 999},
        // Three decimal digits right after "HTTP/1.x ", nothing else.
        {"HTTP/1.1   301   Moved", -1},
        {"HTTP/1.1 +302 Found", -1},
        {"HTTP/1.1 -5 odd", -1},
        {"HTTP/1.1 $C8 OK", -1},
        {"HTTP/1.1 0x194 Not Found", -1},
        {"HTTP/1.1 2147483648 x", -1},
        {"HTTP/1.1 2000 OK", -1},
        {"HTTP/1.1 20 OK", -1},
        {"HTTP/1.1 200\tOK", -1},
        {"JUNK 200 OK", -1},
        {"HTTP/1.x 200 OK", -1},
        {"HTTP/2 200 OK", -1},
        {"http/1.1 200 OK", -1},
        {"HTTP/1.1 20O OK", -1},
        {"HTTP/1.1", -1},
        {"HTTP/1.1 ", -1},
        {"", -1},
        {"200 OK", -1},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE adds the line to any failure message, so a failing case inside the loop can
        // be told apart.
        SCOPED_TRACE(c.line);
        // A fresh response for each case keeps a code parsed earlier from carrying over into the
        // next check.
        TNetHTTPResponse response;
        response.SetResponseText(c.line);
        EXPECT_EQ(response.ResponseCode(), c.code);
    }
}

// Lines go into RawHeaders and are parsed only when ReadHeaderFields runs; the name matches in any
// letter case, spaces around the value are ignored and leading zeros are allowed ("007" is 7),
// while a sign, a hex form, an inner space, an empty value or anything above 2147483647 leaves the
// length at -1.
TEST(HttpResponse, ContentLengthIsDecimalDigitsOfTheSigned32BitRange) {
    struct Case {
        const char* line;
        int64_t length;
    } cases[] = {
        {"Content-Length: 5", 5},
        {"content-length:   17  ", 17},
        {"Content-Length: 0", 0},
        {"Content-Length: 2147483647", 2147483647},
        {"Content-Length: 2147483648", -1},
        {"Content-Length: -1", -1},
        {"Content-Length: 12abc", -1},
        {"Content-Length: 0x10", -1},
        {"Content-Length: $10", -1},
        {"Content-Length: x10", -1},
        {"Content-Length: +5", -1},
        {"Content-Length: 1 0", -1},
        {"Content-Length: 007", 7},
        {"Content-Length:", -1},
        {"X-Other: 5", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TNetHTTPResponse response;
        response.RawHeaders().Add(c.line);
        response.ReadHeaderFields();
        EXPECT_EQ(response.ContentLength(), c.length);
        // HasContentLength is true exactly when the parsed length is 0 or more, so
        // "Content-Length: 0" still counts as present.
        EXPECT_EQ(response.HasContentLength(), c.length >= 0);
    }
}

// WriteHeaderLines rebuilds RawHeaders from the fields on each call, in a fixed order, emitting a
// line only for a field that has a value.
TEST(HttpRequest, HeaderLinesInTheirOrderAndOnlyWithAValue) {
    TNetHTTPRequest request;
    request.SetHost("img.example:8080");
    request.WriteHeaderLines();
    // With the defaults, Content-Type is text/html and no Content-Length line is written.
    EXPECT_EQ(request.RawHeaders().Lines(), (std::vector<std::string>{
                                                "Content-Type: text/html",
                                                "Host: img.example:8080",
                                                "Accept: text/html, */*",
                                                "User-Agent: Mozilla/3.0 (compatible; Melvanto)",
                                            }));

    // A length of 0 is written as a header, while an empty Content-Type drops that line; "no
    // value" is an empty string for text fields and -1 for the length.
    request.SetContentLength(0);
    request.SetContentType("");
    // The default basic authentication encodes just ":", giving "Og==", and the Authorization line
    // is written while the target space equals the space given here.
    request.SetAuthentication(TNetBasicAuthentication(), "http://img.example:8080");
    request.SetTargetSpace("http://img.example:8080");
    request.WriteHeaderLines();
    EXPECT_EQ(request.RawHeaders().Lines(), (std::vector<std::string>{
                                                "Content-Length: 0",
                                                "Host: img.example:8080",
                                                "Accept: text/html, */*",
                                                "User-Agent: Mozilla/3.0 (compatible; Melvanto)",
                                                "Authorization: Basic Og==",
                                            }));

    // Credentials stay with the protection space that challenged.
    request.SetTargetSpace("http://img.example:8081");
    // Moving the target space to another port drops only the Authorization line; the other fields
    // stay as they were.
    request.WriteHeaderLines();
    EXPECT_EQ(request.RawHeaders().Lines(), (std::vector<std::string>{
                                                "Content-Length: 0",
                                                "Host: img.example:8080",
                                                "Accept: text/html, */*",
                                                "User-Agent: Mozilla/3.0 (compatible; Melvanto)",
                                            }));

    // ResetHeaderFields restores the defaults: text/html, length -1, no authentication and an
    // empty host.
    request.ResetHeaderFields();
    EXPECT_EQ(request.ContentType(), "text/html");
    EXPECT_EQ(request.ContentLength(), -1);
    EXPECT_FALSE(request.Authentication());
    EXPECT_EQ(request.Host(), "");
}

// Standard Base64 with "=" padding: the input length modulo 3 decides the padding, e.g. "f" (1
// byte) gets two "=", "fo" gets one and "foo" none; the NUL and high bytes check that the input is
// taken as raw bytes.
TEST(BasicAuthentication, Base64OfTheBytes) {
    struct Case {
        std::string bytes;
        const char* base64;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {":", "Og=="},
        {"user:pass", "dXNlcjpwYXNz"},
        {std::string("\x00\xFF\xFE\x80", 4), "AP/+gA=="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base64);
        EXPECT_EQ(EncodeBase64(c.bytes), c.base64);
    }
    // The default object's header value is "Basic " followed by the Base64 of a lone colon.
    EXPECT_EQ(TNetBasicAuthentication().Authentication(), "Basic Og==");
}
