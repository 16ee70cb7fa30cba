/*
 * Checks StrToInt and TryStrToInt. Both read decimal text with an optional sign and leading
 * spaces, and hexadecimal text after "$", "0x" or "x", across the full int32 range. For any other
 * text, TryStrToInt gives an empty optional and StrToInt throws EConvertError with a message
 * quoting the text.
 */
#include "base/errors.h"
#include "base/str_to_int.h"

#include <gtest/gtest.h>

using namespace melvanto;

TEST(StrToInt, ReadsDecimalAndHexadecimalForms) {
    struct Case {
        const char* text;
        int32_t expected;
    };
    // The minimum is written as -2147483647 - 1 because 2147483648 alone does not fit in an int.
    const Case cases[] = {
        {"0", 0},
        {"22000", 22000},
        {"  -12", -12},
        {"+7", 7},
        {"$1F", 31},
        {"0x1f", 31},
        {"x10", 16},
        {"X10", 16},
        {"0X7FFFFFFF", 2147483647},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"-$10", -16},
        {"007", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToInt(c.text), c.expected);
    }
}

TEST(StrToInt, RejectsEverythingElseWithTheMessage) {
    // Leading spaces are allowed, but a trailing space or a leading tab is not. "0x80000000" is
    // refused, so a hexadecimal value must also fit as a positive int32.
    const char* bad[] = {"12a", "2147483648", "-2147483649", "",    " ",    "-",   "$",  "0x", "1 ",
                         "abc", "1.5",        "0x80000000",  "\t1", "null", "--1", "+-1"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(TryStrToInt(text).has_value());
        try {
            StrToInt(text);
            // This line runs only if StrToInt returned instead of throwing.
            ADD_FAILURE() << "no failure";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}
