/*
 * Checks how request-failure text chooses its language from the locale variables. It also checks
 * that a failure the text has no words of its own for keeps the library's description, with a
 * Chinese prefix only when the locale is Chinese.
 */
#include "platform/httprequest/request_failure_text.h"

#include "locale_variables.h"
#include "platform/codepage/codepage.h"

#include <gtest/gtest.h>

using namespace melvanto;
using melvanto::test::LocaleVariables;

namespace {

// Only the first of LC_ALL, LC_MESSAGES and LANG that is set decides. A C or POSIX value higher up
// overrides a Chinese one below it, and a name that merely starts with zh, such as zhx_XX, does
// not count.
TEST(UserLanguage, IsTheLanguageOfTheFirstLocaleVariableSet) {
    struct Case {
        const char* all;
        const char* messages;
        const char* lang;
        bool chinese;
    } cases[] = {
        {"", "", "zh_CN.UTF-8", true},
        {"", "", "zh_CN.GBK", true},
        {"", "", "zh_TW.Big5", true},
        {"", "", "zh", true},
        {"", "", "zh@stroke", true},
        {"", "zh_HK.UTF-8", "en_US.UTF-8", true},
        {"zh_SG", "en_GB.UTF-8", "en_US.UTF-8", true},
        {"", "", "en_US.UTF-8", false},
        {"", "", "C", false},
        {"", "", "", false},
        {"", "", "zhx_XX", false},
        {"C", "zh_CN.UTF-8", "zh_CN.UTF-8", false},
        {"en_US.UTF-8", "", "zh_CN.UTF-8", false},
        {"", "POSIX", "zh_CN.UTF-8", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.all) + " / " + c.messages + " / " + c.lang);
        LocaleVariables locale(c.all, c.messages, c.lang);
        EXPECT_EQ(UserLanguageIsChinese(), c.chinese);
    }
}

TEST(RequestFailureText, AFailureWithoutWordsOfItsOwnKeepsLibcurlsDescription) {
    // The expected prefix is compared as code-page bytes, so the code page is set before the check
    // and reset to the default afterwards.
    SetAnsiCodePage("UTF-8");
    {
        LocaleVariables locale("zh_CN.UTF-8", "", "");
        EXPECT_EQ(RequestFailureText(99, "Something odd"),
                  WideToAnsi(u"服务请求失败: ") + "Something odd");
    }
    LocaleVariables locale("", "", "");
    // With no locale variable set, the description passes through unchanged.
    EXPECT_EQ(RequestFailureText(99, "Something odd"), "Something odd");
    SetAnsiCodePage("");
}

} // namespace
