/*
 * Downloads a song file into FILE.part and renames it to FILE once all of it has arrived. A .part
 * left by an earlier run is resumed with a Range request. The first written byte decides from the
 * status and Content-Range whether the response continues the .part or replaces it. SafeFileName
 * builds the default name from the artist, title and format, and ProgressLine draws a throttled
 * status line on stderr.
 */
#include "cli/download.h"

#include "cli/file_sink.h"
#include "platform/codepage/codepage.h"

#include <chrono>
#include <cstdio>
#include <sys/stat.h>

namespace melvanto {

namespace {

using Clock = std::chrono::steady_clock;

// Counted in UTF-16 units, before the extension is added.
constexpr size_t kLongestName = 120;
// A song may take long; the low-speed rule still ends a transfer that stalls.
constexpr int kDownloadTimeoutMs = 24 * 60 * 60 * 1000;
// 2^50 bytes, so the size of a song file never hits the body limit.
constexpr int64_t kNoBodyLimit = int64_t{1} << 50;

// Control characters and characters Windows forbids in file names become "_".
bool unsafe(char16_t c) {
    return c < 0x20 || c == 0x7F ||
           std::u16string_view(u"/\\:*?\"<>|").find(c) != std::u16string_view::npos;
}

// A missing .part, or a path that is not a regular file, counts as 0 bytes, so the download starts
// from the beginning.
int64_t existingSize(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return 0;
    return static_cast<int64_t>(status.st_size);
}

// "bytes FIRST-LAST/TOTAL": FIRST and TOTAL (-1 when unknown or unreadable).
std::pair<int64_t, int64_t> contentRange(const std::string& value) {
    long long first = -1;
    long long last = -1;
    long long total = -1;
    if (std::sscanf(value.c_str(), "bytes %lld-%lld/%lld", &first, &last, &total) < 2)
        return {-1, -1};
    return {first, total};
}

std::string mebibytes(int64_t bytes) {
    char text[32];
    // Example: 1572864 bytes gives "1.5 MiB".
    std::snprintf(text, sizeof text, "%.1f MiB", double(bytes) / (1 << 20));
    return text;
}

class ProgressLine {
public:
    void Show(int64_t written, int64_t total, int64_t startedAt) {
        const Clock::time_point now = Clock::now();
        // Redraws at most every 200 ms, but always when the last byte of a known total arrives.
        if (now - m_shown < std::chrono::milliseconds(200) && written != total) return;
        m_shown = now;
        const double seconds = std::chrono::duration<double>(now - m_start).count();
        // The speed counts only bytes fetched in this run, so a resumed .part does not inflate it.
        const double rate = seconds > 0 ? double(written - startedAt) / seconds : 0;
        std::string line = "\r" + mebibytes(written);
        if (total > 0) {
            line += " of " + mebibytes(total) + " (" + std::to_string(written * 100 / total) + "%)";
        }
        line += ", " + mebibytes(static_cast<int64_t>(rate)) + "/s";
        if (total > 0 && rate > 0) {
            // Example: 3 MiB left at 1 MiB/s gives 3 seconds and ", 0:03 left".
            const auto left = static_cast<long long>(double(total - written) / rate);
            char text[32];
            std::snprintf(text, sizeof text, ", %lld:%02lld left", left / 60, left % 60);
            line += text;
        }
        // Trailing spaces cover the tail of a longer previous line that the "\r" redraw writes
        // over.
        line += "   ";
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
    }
    void End() { std::fputs("\n", stderr); }

private:
    Clock::time_point m_start = Clock::now();
    Clock::time_point m_shown{};
};

} // namespace

// Example: artist "AC/DC", title "Live", format "mp3" gives "AC_DC - Live.mp3".
std::string SafeFileName(std::u16string_view artist, std::u16string_view title,
                         std::u16string_view format) {
    std::u16string stem = std::u16string(artist) + u" - " + std::u16string(title);
    for (char16_t& c : stem)
        if (unsafe(c)) c = u'_';
    // Leading spaces, dots and dashes are dropped, so an empty artist turns " - Title" into
    // "Title".
    const size_t first = stem.find_first_not_of(u" .-");
    stem = first == std::u16string::npos ? std::u16string() : stem.substr(first);
    if (stem.size() > kLongestName) stem.resize(kLongestName);
    // A high surrogate cut from its pair would not convert.
    if (!stem.empty() && stem.back() >= 0xD800 && stem.back() <= 0xDBFF) stem.pop_back();
    // Trailing spaces and dots are trimmed after the cut, since the cut may leave new ones at the
    // end.
    while (!stem.empty() && (stem.back() == u' ' || stem.back() == u'.'))
        stem.pop_back();
    if (stem.empty()) stem = u"song";
    std::u16string extension;
    // Only lower-case ASCII letters and digits are kept from the format, and none at all gives
    // ".bin".
    for (char16_t c : format)
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) extension += c;
    if (extension.empty()) extension = u"bin";
    return WideToAnsi(stem + u"." + extension);
}

void DownloadSongFile(TNetHTTP& http, const std::string& url, const std::string& path,
                      bool progress) {
    const std::string part = path + ".part";
    // The size already on disk is both where the Range starts and what a 206 reply must continue
    // from.
    const int64_t had = existingSize(part);
    http.SetMaxBodySize(kNoBodyLimit);
    http.SetTransferTimeout(kDownloadTimeoutMs);
    http.Request().SetRange(had > 0 ? "bytes=" + std::to_string(had) + "-" : "");

    TFileSink sink(part, had > 0);
    int64_t total = -1;
    int64_t startedAt = 0;
    // The head has come when the first byte is written: a 206 from where the .part ends
    // continues it, anything else is the whole file.
    sink.OnFirstWrite([&] {
        const TNetHTTPResponse& response = http.Response();
        const auto [first, size] = contentRange(response.RawHeaders().Value("Content-Range"));
        // Example: with 1000 bytes held, "206" with "bytes 1000-4999/5000" appends and expects
        // 5000 in total.
        if (http.ResponseCode() == 206 && first == had) {
            total = size;
        } else if (http.ResponseCode() == 206) {
            throw EDownloadFailed("The server sent another part of the file than asked.");
        } else {
            // A 200 or another status discards the .part content and writes the whole body from
            // the start.
            sink.StartOver();
            if (response.HasContentLength()) total = response.ContentLength();
        }
        // Taken once the sink is settled, so the progress rate measures only the new bytes.
        startedAt = sink.Written();
    });
    ProgressLine line;
    if (progress) sink.OnWrite([&](int64_t written) { line.Show(written, total, startedAt); });

    http.FetchToStream(url, sink);
    // The Range is cleared so that a later request on this same http object does not send it.
    http.Request().SetRange("");
    if (progress) line.End();
    // A reply framed by its close cannot tell a cut from the end; one that said its size
    // must have brought all of it.
    if (total >= 0 && sink.Written() != total)
        throw EDownloadFailed("The download stopped at " + std::to_string(sink.Written()) + " of " +
                              std::to_string(total) + " bytes; " + part +
                              " is kept for the next run to resume.");
    // The .part is renamed only after Finish, so FILE appears only when complete.
    sink.Finish();
    if (std::rename(part.c_str(), path.c_str()) != 0)
        throw EDownloadFailed("Cannot name the download " + path + ".");
}

} // namespace melvanto
