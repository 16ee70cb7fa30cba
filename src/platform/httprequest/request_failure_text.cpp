/*
 * Turns a libcurl error number into the message for a failed request. An English user gets
 * libcurl's description as it is. A Chinese locale gets fixed wording for the common failures, or
 * a Chinese prefix in front of libcurl's text. The locale is read from the environment again on
 * every call.
 */
#include "platform/httprequest/request_failure_text.h"

#include "platform/codepage/codepage.h"

#include <cstdlib>
#include <curl/curl.h>
#include <string_view>

namespace melvanto {

namespace {

// The Chinese words for the failures a user meets; nullptr for one with none of its own.
const char16_t* chineseText(int curlCode) {
    // Some error numbers share one wording: host and proxy lookup failures read alike, and send,
    // receive and partial-file errors all read as a cut connection.
    switch (curlCode) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return u"无法解析服务器的名称或地址";
    case CURLE_COULDNT_CONNECT:
        return u"无法与服务器建立连接";
    case CURLE_OPERATION_TIMEDOUT:
        return u"操作超时";
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
        return u"与服务器的连接意外终止";
    case CURLE_GOT_NOTHING:
        return u"服务器没有返回任何数据";
    case CURLE_TOO_MANY_REDIRECTS:
        return u"重定向次数过多";
    case CURLE_WEIRD_SERVER_REPLY:
        return u"服务器返回的响应无效或无法识别";
    case CURLE_UNSUPPORTED_PROTOCOL:
        return u"不支持此网址的协议";
    case CURLE_URL_MALFORMAT:
        return u"网址无效";
    case CURLE_SSL_CONNECT_ERROR:
        return u"无法与服务器建立安全连接";
    case CURLE_PEER_FAILED_VERIFICATION:
        return u"服务器的安全证书无效";
    case CURLE_OUT_OF_MEMORY:
        return u"内存不足，无法完成此操作";
    default:
        return nullptr;
    }
}

} // namespace

bool UserLanguageIsChinese() {
    // Only the first variable that is set and not empty decides: LC_ALL="C" with
    // LANG="zh_CN.UTF-8" gives false, because the loop returns at LC_ALL.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        const std::string_view locale = value;
        // The language is whatever comes before the first '_', '.' or '@': "zh_TW.Big5" gives
        // "zh", a bare "zh" is kept whole, and "zho" does not match.
        const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
        return language == "zh";
    }
    return false;
}

std::string RequestFailureText(int curlCode, const std::string& curlDescription) {
    if (!UserLanguageIsChinese()) return curlDescription;
    if (const char16_t* text = chineseText(curlCode)) return WideToAnsi(text);
    return WideToAnsi(u"服务请求失败: ") + curlDescription;
}

std::string BodyTooLargeText(std::size_t limitBytes) {
    const std::string limit = std::to_string(limitBytes);
    if (!UserLanguageIsChinese()) return "The reply is larger than " + limit + " bytes";
    return WideToAnsi(u"服务器的回复超过 ") + limit + WideToAnsi(u" 字节");
}

} // namespace melvanto
