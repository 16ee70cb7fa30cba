/*
 * Runs one command line: parses it, answers help or a usage error without contacting the service,
 * then sends one request per command. Search and chart rows and link rows go through one
 * RowPrinter into out, while get writes the file and prints its name. Failures reported in a
 * reply's failure field, and Exceptions thrown during the request, both become one line in err and
 * status 1.
 */
#include "cli/cli_run.h"

#include "base/errors.h"
#include "cli/cli_options.h"
#include "cli/download.h"
#include "cli/link_check.h"
#include "cli/row_output.h"
#include "cli/song_queries.h"
#include "platform/codepage/codepage.h"
#include "service/reply_texts.h"
#include "service/service_hosts.h"

#include <unistd.h>

namespace melvanto {

namespace {

// Writes rows either as JSON lines or as tab-separated lines. The column-name line appears only
// before the first tab-separated row, and only with --header.
class RowPrinter {
public:
    RowPrinter(const CliOptions& options, std::string& out) : m_options(options), m_out(out) {}

    void Print(const OutputRow& row) {
        if (m_options.json) {
            m_out += JsonLine(row);
            return;
        }
        // The column names come from the first row printed, so every later row should have the
        // same columns.
        if (m_options.header && !m_headerDone) m_out += TsvHeaderLine(row);
        m_headerDone = true;
        m_out += TsvLine(row);
    }

private:
    const CliOptions& m_options;
    std::string& m_out;
    bool m_headerDone = false;
};

// The search and chart results become id, name and artist columns. A chart adds the list's single
// update date to every row.
int printRows(const SongRows& songs, bool chart, RowPrinter& printer, std::string& err) {
    if (!songs.failure.empty()) {
        err += songs.failure + "\n";
        return kExitFailure;
    }
    for (const SongRow& song : songs.rows) {
        OutputRow row = {{u"id", song.id}, {u"name", song.name}, {u"artist", song.artist}};
        if (chart) row.push_back({u"updated", songs.updateDate});
        printer.Print(row);
    }
    return kExitDone;
}

// Prints the link reply as one row. With --check it adds what the file's first bytes show and the
// verdict, and returns status 3 only when that verdict is Differs.
int printLink(const CliOptions& options, const ServiceHosts& hosts, TRequestSlot& slot,
              RowPrinter& printer, std::string& err) {
    const SongLink link = FetchSongLink(slot, hosts, options.subject, options.rate, options.type);
    if (!link.failure.empty()) {
        err += link.failure + "\n";
        return kExitFailure;
    }
    OutputRow row = {{u"id", AnsiToWide(options.subject)},
                     {u"name", link.name},
                     {u"artist", link.artist},
                     {u"size", int64_t{link.sizeBytes}},
                     {u"seconds", int64_t{link.seconds}},
                     {u"format", link.format},
                     {u"rate", link.rate},
                     {u"song_link", link.songLink},
                     {u"lyric_link", link.lyricLink},
                     {u"cover", link.cover}};
    Verdict verdict = Verdict::Unknown;
    if (options.check) {
        LinkCheck check;
        // Without a song link no request is made, and the found column then reads as unknown with
        // this reason.
        check.found.reason = "no song link";
        if (!link.songLink.empty()) {
            TNetHTTP http;
            check = CheckSongLink(http, WideToAnsi(link.songLink), link.format, link.rate);
        }
        verdict = check.verdict;
        row.push_back({u"found", AnsiToWide(DescribeAudioHeader(check.found))});
        row.push_back({u"verdict", std::u16string(VerdictName(verdict))});
    }
    printer.Print(row);
    // A verdict of Matches or Unknown both give status 0.
    return verdict == Verdict::Differs ? kExitDiffers : kExitDone;
}

// Fetches the link, then refuses a file whose header differs from the claimed format and rate
// unless --any-quality is given. An Unknown verdict still downloads. On success stdout gets only
// the path written.
int getSongFile(const CliOptions& options, const ServiceHosts& hosts, TRequestSlot& slot,
                std::string& out, std::string& err) {
    const SongLink link = FetchSongLink(slot, hosts, options.subject, options.rate, options.type);
    if (!link.failure.empty()) {
        err += link.failure + "\n";
        return kExitFailure;
    }
    if (link.songLink.empty()) {
        err += NoSongLinkText() + "\n";
        return kExitFailure;
    }
    const std::string url = WideToAnsi(link.songLink);
    TNetHTTP http;
    if (!options.anyQuality) {
        const LinkCheck check = CheckSongLink(http, url, link.format, link.rate);
        if (check.verdict == Verdict::Differs) {
            err += "melvanto-cli: the file is " + DescribeAudioHeader(check.found) + ", not " +
                   WideToAnsi(link.format) + " " + WideToAnsi(link.rate) +
                   " as claimed; --any-quality downloads it anyway.\n";
            return kExitDiffers;
        }
    }
    const std::string path =
        options.output.empty() ? SafeFileName(link.artist, link.name, link.format) : options.output;
    // The progress line goes to stderr, so it is drawn only when stderr is a terminal.
    DownloadSongFile(http, url, path, ::isatty(STDERR_FILENO) == 1);
    out += path + "\n";
    return kExitDone;
}

// A default-constructed ServiceHosts supplies the text the help shows for --service.
std::string defaultService() {
    const ServiceHosts hosts;
    return hosts.suggestion;
}

} // namespace

int RunCli(const std::vector<std::string>& arguments, std::string& out, std::string& err) {
    const CliOptions options = ReadCliOptions(arguments);
    if (!options.error.empty()) {
        err += "melvanto-cli: " + options.error + "\n";
        return kExitUsage;
    }
    if (options.command == CliOptions::Command::Help) {
        out += CliHelpText(defaultService());
        return kExitDone;
    }
    // --service points every host at the one HOST:PORT, and otherwise the built-in hosts are used.
    const ServiceHosts hosts =
        options.service.empty() ? ServiceHosts() : ServiceHosts::AllOn(options.service);
    TRequestSlot slot;
    RowPrinter printer(options, out);
    try {
        switch (options.command) {
        case CliOptions::Command::Search:
            return printRows(SearchSongs(slot, hosts, options.subject), false, printer, err);
        case CliOptions::Command::Chart:
            return printRows(ChartSongs(slot, hosts, options.subject), true, printer, err);
        case CliOptions::Command::Link:
            return printLink(options, hosts, slot, printer, err);
        case CliOptions::Command::Get:
            return getSongFile(options, hosts, slot, out, err);
        case CliOptions::Command::Help:
            break;
        }
    } catch (const Exception& failure) {
        // The command line's one dispatch: every failure ends the run with its message.
        err += failure.Message() + "\n";
        return kExitFailure;
    }
    // Only the Help case falls through here, and it has already returned above.
    return kExitDone;
}

} // namespace melvanto
