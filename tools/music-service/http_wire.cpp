/*
 * Produces the fixed texts of an HTTP reply: a status's reason phrase, a date in the GMT form HTTP
 * uses, and an error reply whose small HTML page repeats its status line.
 */
#include "http_wire.h"

#include <cstdio>

namespace melvanto::music_service {

const char* ReasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 206:
        return "Partial Content";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 416:
        return "Range Not Satisfiable";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    // Any status not listed, such as 301 or 503, gets "Unknown" as its phrase rather than failing.
    default:
        return "Unknown";
    }
}

std::string HttpDate(std::time_t when) {
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm utc{};
    // The reentrant gmtime_r fills a local struct, so concurrent calls from several server loops
    // do not share the static result that gmtime would return.
    gmtime_r(&when, &utc);
    char text[40];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[utc.tm_wday],
                  utc.tm_mday, kMonths[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min,
                  utc.tm_sec);
    return text;
}

Reply ErrorPage(int status) {
    // For 404 the title is "404 Not Found", used both in the title tag and in the heading.
    const std::string title = std::to_string(status) + " " + ReasonPhrase(status);
    Reply reply;
    reply.status = status;
    reply.SetContent(TextBody("<html><head><title>" + title + "</title></head><body><h1>" + title +
                              "</h1></body></html>"),
                     "text/html");
    return reply;
}

} // namespace melvanto::music_service
