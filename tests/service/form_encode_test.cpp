/*
 * Specifies the form encoding of query text. Letters, digits and a small kept set pass through, a
 * space becomes a plus, and every other byte becomes a percent escape in upper-case hex; encoding
 * stops at a zero byte. The keyword encoder first converts the text from the current code page to
 * UTF-8, so the fixture resets the code page after each test.
 */
#include "service/form_encode.h"

#include "platform/codepage/codepage.h"

#include <cstdio>
#include <gtest/gtest.h>

using namespace melvanto;

namespace {

class FormEncode : public ::testing::Test {
protected:
    void TearDown() override { SetAnsiCodePage(""); }
};

TEST_F(FormEncode, EncodesTheKnownExamplesAndTheCharactersThatCouldBreakAUrl) {
    auto check = [](std::string_view in, std::string_view expected) {
        SCOPED_TRACE(in);
        EXPECT_EQ(HttpFormEncode(in), expected);
    };
    check("a b&c", "a+b%26c");
    check("\xE6\xAD\x8C", "%E6%AD%8C");
    // The apostrophe, brackets and exclamation mark are in the kept set, while + ~ / on the next
    // line are escaped.
    check("it's (live)!", "it's+(live)!");
    check("1+1 ~1/2", "1%2B1+%7E1%2F2");
    check("   ", "+++");
    check("&", "%26");
    check("=", "%3D");
    check("#", "%23");
    check("+", "%2B");
    check("%", "%25");
    check("a?b", "a%3Fb");
    check("\r\n\t", "%0D%0A%09");
    check("", "");
}

TEST_F(FormEncode, EveryByteFallsIntoItsClass) {
    // Besides letters and digits, these are the only bytes left as they are; every other byte
    // except the space must be escaped.
    const std::string kept = "!$'()*-.@_";
    // The loop starts at 1 because a zero byte ends the input instead of being encoded, as the
    // next test shows.
    for (int value = 1; value < 256; ++value) {
        const unsigned char byte = static_cast<unsigned char>(value);
        SCOPED_TRACE(value);
        const std::string in(1, static_cast<char>(byte));
        const bool alphanumeric = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                  (byte >= '0' && byte <= '9');
        if (alphanumeric || kept.find(static_cast<char>(byte)) != std::string::npos) {
            EXPECT_EQ(HttpFormEncode(in), in);
        } else if (byte == ' ') {
            EXPECT_EQ(HttpFormEncode(in), "+");
        } else {
            char expected[4];
            // For byte 0x3F the expected text is %3F: %% prints the percent sign and %02X prints
            // two upper-case hex digits. The 4-byte buffer holds those three characters plus the
            // terminator.
            std::snprintf(expected, sizeof expected, "%%%02X", byte);
            EXPECT_EQ(HttpFormEncode(in), expected);
        }
    }
}

TEST_F(FormEncode, StopsAtAZeroByte) {
    // The view is five bytes long, but encoding ends at the embedded zero, so only ab is encoded.
    EXPECT_EQ(HttpFormEncode(std::string_view("ab\0cd", 5)), "ab");
}

TEST_F(FormEncode, KeywordIsSentAsUtf8WhateverTheCodePage) {
    struct Case {
        const char* codeset;
        std::string keyword; // as the keyword box holds it, in that code page
        std::string sent;
    } cases[] = {
        {"UTF-8", "\xE6\xAD\x8C a", "%E6%AD%8C+a"},
        {"UTF-8", "caf\xC3\xA9", "caf%C3%A9"},
        {"UTF-8", "\xED\x95\x9C", "%ED%95%9C"},
        {"UTF-8", "   ", "+++"},
        {"UTF-8", "a&b=c#d+e", "a%26b%3Dc%23d%2Be"},
        {"GBK", "\xB8\xE8\xC7\xFA 1", "%E6%AD%8C%E6%9B%B2+1"},
        {"GBK", "it's (live)!", "it's+(live)!"},
    };
    // The code page is set for each case, since the same keyword bytes stand for different
    // characters under each one. UTF-8 input is escaped byte for byte, while GBK input is
    // converted before it is escaped.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.codeset) + " " + c.keyword);
        SetAnsiCodePage(c.codeset);
        EXPECT_EQ(EncodeKeyword(c.keyword), c.sent);
    }
}

// A UTF-8 locale can type characters beyond the basic plane; their surrogate pair is sent
// as one four-byte sequence, not as two three-byte halves no server could decode.
TEST_F(FormEncode, KeywordBeyondTheBasicPlaneIsOneUtf8Sequence) {
    SetAnsiCodePage("UTF-8");
    EXPECT_EQ(EncodeKeyword("\xF0\x9F\x98\x80!"), "%F0%9F%98%80!");
}

} // namespace
