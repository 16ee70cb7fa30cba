// The byte text helpers: letter case is ASCII only, blanks are spaces and control bytes,
// and bytes above 0x7F are never letters, blanks or digits.

#include "base/ascii_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

using namespace melvanto;

namespace {

struct CompareCase {
    std::string_view a;
    std::string_view b;
    int order; // the sign CompareText gives
};

TEST(AsciiTextTest, ComparisonIgnoresAsciiLetterCaseOnly) {
    const CompareCase cases[] = {
        {"Content-Length", "content-length", 0},
        {"HOST", "host", 0},
        {"", "", 0},
        {"abc", "abd", -1},
        {"ABD", "abc", 1},
        {"ab", "abc", -1},
        {"abc", "AB", 1},
        // Letters sort as capitals: '_' (0x5F) and '[' (0x5B) come after 'a' and 'z', which
        // count as 'A' (0x41) and 'Z' (0x5A).
        {"_", "a", 1},
        {"[", "z", 1},
        // Bytes above 0x7F keep their case and sort after every ASCII byte.
        {"\xC4", "\xE4", -1},
        {"\xE4", "z", 1},
        {"a\xC4", "A\xC4", 0},
    };
    for (const CompareCase& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " | " + std::string(c.b));
        const int order = CompareText(c.a, c.b);
        EXPECT_EQ((order > 0) - (order < 0), c.order);
        EXPECT_EQ(SameText(c.a, c.b), c.order == 0);
    }
}

TEST(AsciiTextTest, CaseChangesTouchAsciiLettersOnly) {
    EXPECT_EQ(LowerCase("HTTP://Host:80/A-Z_[@]\xC4"), "http://host:80/a-z_[@]\xC4");
    EXPECT_EQ(UpperCase("expires=Mon, 01 jan{`}\xE4"), "EXPIRES=MON, 01 JAN{`}\xE4");
    EXPECT_EQ(LowerCase(""), "");
}

struct TrimCase {
    std::string_view text;
    std::string_view both;
    std::string_view left;
    std::string_view right;
};

TEST(AsciiTextTest, TrimmingTakesSpacesAndControlBytesFromTheEnds) {
    using namespace std::string_view_literals;
    const TrimCase cases[] = {
        {" \t\r x y \x01", "x y", "x y \x01", " \t\r x y"},
        {"\x00\x1F"
         "a\x7F"sv,
         "a\x7F", "a\x7F",
         "\x00\x1F"
         "a\x7F"sv},
        {"\xA0\xA1\xA0", "\xA0\xA1\xA0", "\xA0\xA1\xA0", "\xA0\xA1\xA0"},
        {"   ", "", "", ""},
        {"", "", "", ""},
    };
    for (const TrimCase& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(TrimBlanks(c.text), c.both);
        EXPECT_EQ(TrimLeftBlanks(c.text), c.left);
        EXPECT_EQ(TrimRightBlanks(c.text), c.right);
    }
    EXPECT_TRUE(IsBlank(' '));
    EXPECT_TRUE(IsBlank('\0'));
    EXPECT_FALSE(IsBlank('\x7F'));
    EXPECT_FALSE(IsBlank('\xA0'));
}

TEST(AsciiTextTest, HexDigitValuesOfBytesAndUtf16Units) {
    const std::string_view digits = "0123456789abcdefABCDEF";
    const int values[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                          11, 12, 13, 14, 15, 10, 11, 12, 13, 14, 15};
    for (size_t i = 0; i < digits.size(); ++i) {
        EXPECT_EQ(HexDigitValue(digits[i]), values[i]) << digits[i];
        EXPECT_EQ(HexDigitValue(static_cast<char16_t>(digits[i])), values[i]) << digits[i];
    }
    for (char c : std::string_view("/:@`gG \xB0\xC1\xE6"))
        EXPECT_EQ(HexDigitValue(c), -1) << int(c);
    // A UTF-16 unit whose low byte is a digit is not one.
    EXPECT_EQ(HexDigitValue(u'\u0130'), -1);
    EXPECT_EQ(HexDigitValue(u'\uFF10'), -1);
}

} // namespace
