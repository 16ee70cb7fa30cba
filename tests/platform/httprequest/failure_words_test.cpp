/*
 * Checks that each request failure a user can meet, made for real against loopback sockets,
 * scripted servers and an unresolvable host, is worded in Chinese under a Chinese locale and in
 * libcurl's English otherwise. SetUp and TearDown switch the ANSI code page around each test, so
 * expected Chinese text can be turned into the message's bytes with WideToAnsi. cases() builds a
 * table of named makers, each returning the EOleException its request throws, with the expected
 * Chinese text and the start of the English one. Makers that capture `this` use the fixture's
 * ports and server, so they must run while the fixture lives.
 */
#include "platform/httprequest/http_request.h"

#include "base/errors.h"
#include "locale_variables.h"
#include "platform/codepage/codepage.h"
#include "support/loopback_http_server.h"
#include "support/loopback_ports.h"
#include "support/scripted_server.h"
#include "support/unresolvable_host.h"

#include <gtest/gtest.h>

#include <functional>

using namespace melvanto;
using melvanto::test::LocaleVariables;
using melvanto::test::LoopbackHttpServer;
using melvanto::test::RefusingPort;
using melvanto::test::ScriptedServer;
using melvanto::test::UnansweredPort;
using melvanto::test::UnresolvableHost;

namespace {

// Each failure a user meets, made for real, read in Chinese and in English.
class RequestFailureWords : public ::testing::Test {
protected:
    // GBK stays the code page for the whole test, so WideToAnsi gives the same bytes as the
    // message; TearDown's empty name sets it back.
    void SetUp() override { SetAnsiCodePage("GBK"); }
    void TearDown() override { SetAnsiCodePage(""); }

    // If send returns normally, a test failure is recorded and an exception with an empty message
    // and code 0 comes back, so the callers' checks fail as well.
    static EOleException failureOf(const std::string& url, const RequestLimits& limits = {}) {
        THttpRequest request(limits);
        request.open(std::u16string(url.begin(), url.end()));
        try {
            request.send();
        } catch (const EOleException& failure) {
            return failure;
        }
        ADD_FAILURE() << "the request to " << url << " did not fail";
        return EOleException("", 0);
    }

    // A reply that promises 100 bytes and sends one; then the server resets the connection
    // or closes it.
    static EOleException failureOfCutReply(bool reset) {
        // The script accepts, reads the request up to its blank line, then sends a header
        // promising 100 bytes with one body byte, leaving the request 99 bytes short when the
        // connection ends.
        ScriptedServer server;
        ScriptedServer& script = server.Accept()
                                     .ReceiveUntil("\r\n\r\n")
                                     .Send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{");
        if (reset)
            script.Reset();
        else
            script.Close();
        server.Start();
        const EOleException failure =
            failureOf("http://127.0.0.1:" + std::to_string(server.Port()) + "/");
        server.Finish();
        return failure;
    }

    struct Case {
        const char* name;
        // Makes the failure and gives it.
        std::function<EOleException()> fail;
        std::u16string chinese;
        // How libcurl's English description starts.
        std::string english;
    };

    // A fresh list on each call; every `fail` makes its failure anew when called, which lets the
    // second test make each one twice.
    std::vector<Case> cases() {
        return {
            {"host not found", [] { return failureOf("http://" + UnresolvableHost() + "/"); },
             u"无法解析服务器的名称或地址", "Could not resolve host"},
            {"connection refused",
             [this] {
                 return failureOf("http://127.0.0.1:" + std::to_string(m_refusing.Port()) + "/");
             },
             u"无法与服务器建立连接", "Failed to connect to 127.0.0.1"},
            {"connect time-out",
             [this] {
                 // An empty English start is a prefix of any message, so for this case and the two
                 // cut replies the English test checks only the ASCII bytes and the codes.
                 return failureOf("http://127.0.0.1:" + std::to_string(m_unanswered.Port()) + "/",
                                  {std::chrono::milliseconds(300), std::chrono::seconds(30)});
             },
             u"操作超时", ""},
            {"connection reset", [] { return failureOfCutReply(true); }, u"与服务器的连接意外终止",
             ""},
            {"reply cut short", [] { return failureOfCutReply(false); }, u"与服务器的连接意外终止",
             ""},
            {"too many redirects",
             [this] {
                 // /loop redirects to itself, so the request ends only at the redirect limit the
                 // English text gives as 20.
                 m_server.Reply("/loop", {302, "", "text/plain", {{"Location", "/loop"}}});
                 return failureOf(m_server.Url("/loop"));
             },
             u"重定向次数过多", "Maximum (20) redirects followed"},
            {"body too large",
             [this] {
                 RequestLimits limits;
                 limits.maxBodyBytes = 1000;
                 // 1001 bytes is one over the 1000-byte limit.
                 m_server.Reply("/big", {200, std::string(1001, 'a')});
                 return failureOf(m_server.Url("/big"), limits);
             },
             u"服务器的回复超过 1000 字节", "The reply is larger than 1000 bytes"},
        };
    }

    RefusingPort m_refusing;
    UnansweredPort m_unanswered;
    LoopbackHttpServer m_server;
};

TEST_F(RequestFailureWords, ReadInChineseWhenTheLocaleIsChinese) {
    LocaleVariables locale("", "", "zh_CN.UTF-8");
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const EOleException failure = c.fail();
        EXPECT_EQ(failure.Message(), WideToAnsi(c.chinese));
    }
}

TEST_F(RequestFailureWords, ReadInLibcurlsEnglishOtherwiseWithTheSameCodes) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        EOleException english("", 0);
        {
            LocaleVariables locale("", "", "en_US.UTF-8");
            english = c.fail();
        }
        EXPECT_EQ(english.Message().rfind(c.english, 0), 0u) << english.Message();
        // Every byte of the English message must be below 0x80.
        for (const char byte : english.Message())
            EXPECT_LT(static_cast<unsigned char>(byte), 0x80) << english.Message();
        LocaleVariables locale("", "", "zh_CN.UTF-8");
        const EOleException chinese = c.fail();
        // The locale may change only the words: both codes must match and be nonzero.
        EXPECT_EQ(chinese.ErrorCode(), english.ErrorCode());
        EXPECT_NE(chinese.ErrorCode(), 0);
    }
}

} // namespace
