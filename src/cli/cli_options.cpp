/*
 * Turns melvanto-cli's arguments into one CliOptions, with a one-line usage error when they do not
 * fit. ReadCliOptions takes options in any position, checks each option's value as it goes, and
 * keeps the remaining arguments as words. readWords then reads the command and its one word from
 * them. Cross-checks between options and the command come last, and only the first error found is
 * kept.
 */
#include "cli/cli_options.h"

#include "base/service_address.h"
#include "cli/chart_names.h"

#include <optional>

namespace melvanto {

namespace {

// Only exact lower-case command words match; anything else leaves the caller to report it.
std::optional<CliOptions::Command> commandNamed(const std::string& word) {
    if (word == "search") return CliOptions::Command::Search;
    if (word == "chart") return CliOptions::Command::Chart;
    if (word == "link") return CliOptions::Command::Link;
    if (word == "get") return CliOptions::Command::Get;
    if (word == "help") return CliOptions::Command::Help;
    return std::nullopt;
}

// The command and its word, then the check of what goes with what.
std::string readWords(const std::vector<std::string>& words, CliOptions& options) {
    // Only help may stand alone; every other command needs exactly one word after it.
    if (words.empty()) return "no command: expected search, chart or link.";
    const auto command = commandNamed(words[0]);
    if (!command) return "unknown command '" + words[0] + "': expected search, chart or link.";
    options.command = *command;
    if (*command == CliOptions::Command::Help)
        return words.size() == 1 ? "" : "help takes no word.";
    if (words.size() != 2) return words[0] + " takes one word (see --help).";
    options.subject = words[1];
    switch (*command) {
    case CliOptions::Command::Search:
        if (options.subject.empty()) return "search needs a word that is not empty.";
        break;
    case CliOptions::Command::Chart:
        // A caption is replaced by its number, so "新歌榜" and "1" both leave subject "1" for the
        // chart request.
        if (const auto number = ChartNumber(options.subject))
            options.subject = *number;
        else
            return "unknown chart '" + options.subject + "' (see --help for the seven).";
        break;
    case CliOptions::Command::Link:
    case CliOptions::Command::Get:
        if (options.subject.empty()) return words[0] + " needs a song id.";
        break;
    case CliOptions::Command::Help:
        break;
    }
    return "";
}

} // namespace

// The first bad option returns at once with only the error set. Otherwise the words are checked
// after the loop, because options may come before the command word they depend on.
CliOptions ReadCliOptions(const std::vector<std::string>& arguments) {
    CliOptions options;
    std::vector<std::string> words;
    // These flags record which command-bound options were seen, so they can be checked against the
    // command once it is known.
    bool linkOptions = false;
    bool checkOnly = false;
    bool getOnly = false;
    bool help = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool valued = argument == "--rate" || argument == "--type" ||
                            argument == "--service" || argument == "-o" || argument == "--output";
        // Checking here keeps the arguments[++i] reads below within range: "--rate" as the last
        // argument is an error, not a read past the end.
        if (valued && i + 1 == arguments.size()) {
            options.error = argument + " needs a value.";
            return options;
        }
        // Help only sets a flag, so option errors later on the line are still reported, but word
        // errors are not.
        if (argument == "--help" || argument == "-h") {
            help = true;
        } else if (argument == "--json") {
            options.json = true;
        } else if (argument == "--header") {
            options.header = true;
        } else if (argument == "--check") {
            options.check = true;
            checkOnly = true;
        } else if (argument == "-o" || argument == "--output") {
            // The value is consumed by the ++i, so "-o search" names a file called search rather
            // than the command.
            options.output = arguments[++i];
            getOnly = true;
            if (options.output.empty()) {
                options.error = argument + " needs a file name.";
                return options;
            }
        } else if (argument == "--any-quality") {
            // Sets both anyQuality and the get-only flag at once.
            options.anyQuality = getOnly = true;
        } else if (argument == "--rate") {
            options.rate = arguments[++i];
            linkOptions = true;
            // Each value is checked against a fixed set, so "--rate 256" stops the parse.
            if (options.rate != "128" && options.rate != "192" && options.rate != "320") {
                options.error = "--rate takes 128, 192 or 320.";
                return options;
            }
        } else if (argument == "--type") {
            options.type = arguments[++i];
            linkOptions = true;
            if (options.type != "mp3" && options.type != "flac") {
                options.error = "--type takes mp3 or flac.";
                return options;
            }
        } else if (argument == "--service") {
            options.service = arguments[++i];
            if (!IsServiceAddress(options.service)) {
                options.error =
                    "'" + options.service + "' is no service address: expected HOST:PORT.";
                return options;
            }
        } else if (argument.size() > 1 && argument[0] == '-' && argument != "--") {
            options.error = "unknown option '" + argument + "'.";
            return options;
        } else {
            words.push_back(argument);
        }
    }
    // With --help anywhere and no option error, the words are ignored and the help is shown.
    if (help) {
        options.command = CliOptions::Command::Help;
        return options;
    }
    // Each check below runs only while no earlier error is set, so the message reports the first
    // problem in this order.
    options.error = readWords(words, options);
    if (options.error.empty() && options.json && options.header)
        options.error = "--header goes with the tab-separated output, not with --json.";
    const bool link = options.command == CliOptions::Command::Link;
    const bool get = options.command == CliOptions::Command::Get;
    // Example: "search love --rate 128" parses, then fails here because the rate only changes link
    // and get.
    if (options.error.empty() && linkOptions && !link && !get)
        options.error = "--rate and --type go with link and get only.";
    if (options.error.empty() && checkOnly && !link) options.error = "--check goes with link only.";
    if (options.error.empty() && getOnly && !get)
        options.error = "-o and --any-quality go with get only.";
    // get writes only the file name to stdout, so the row-format options are refused.
    if (options.error.empty() && get && (options.json || options.header))
        options.error = "get prints the file name only: no --json or --header.";
    return options;
}

// The chart list and the default service are filled in at call time, so the help follows kCharts
// and the hosts.
std::string CliHelpText(const std::string& defaultService) {
    return "Usage: melvanto-cli COMMAND WORD [OPTIONS]\n"
           "\n"
           "Asks the music service what the Melvanto windows ask and prints the answer for\n"
           "scripts: one tab-separated line a row (the column names first with --header), or\n"
           "one JSON object a line with --json.\n"
           "\n"
           "Commands:\n"
           "  search WORD       songs whose name or artist holds WORD (id, name, artist)\n"
           "                    example: melvanto-cli search love\n"
           "  chart NAME|NUMBER a chart's songs (id, name, artist, updated); the seven:\n" +
           ChartListText() +
           "                    example: melvanto-cli chart 新歌榜 --header\n"
           "  link ID           the song's download address at one quality (id, name,\n"
           "                    artist, size in bytes, seconds, format, rate, song link,\n"
           "                    lyric link, cover)\n"
           "                    example: melvanto-cli link 1000 --rate 320 --type mp3 --json\n"
           "  get ID            download the song file, after the check of --check (refused\n"
           "                    with status 3 when it differs); it goes to FILE.part and\n"
           "                    becomes FILE when all of it came; a later run resumes a\n"
           "                    .part; prints the file name; a progress line on a terminal\n"
           "                    example: melvanto-cli get 1000 --rate 320 --type mp3 -o song.mp3\n"
           "\n"
           "Options:\n"
           "  --rate 128|192|320  link, get: the bit rate asked for (default 320)\n"
           "  --type mp3|flac     link, get: the format asked for (default flac)\n"
           "  --check             link: read the first 64 KiB of the song file and say what\n"
           "                      it is beside what the reply claims (found, verdict:\n"
           "                      matches, differs or unknown)\n"
           "                      example: melvanto-cli link 1000 --rate 320 --type mp3 --check\n"
           "  -o, --output FILE   get: the file to write (default \"artist - title.format\")\n"
           "  --any-quality       get: download also a file that differs from its claim\n"
           "  --header            print the column names first\n"
           "  --json              one JSON object a line instead of tab-separated text\n"
           "  --service HOST:PORT the music service to ask (default " +
           defaultService +
           ")\n"
           "  -h, --help          show this text\n"
           "\n"
           "Tabs, line breaks and backslashes inside a tab-separated field are written as\n"
           "\\t, \\n, \\r and \\\\.\n"
           "\n"
           "Exit status: 0 done, 1 a failure (its message on stderr: no connection, a reply\n"
           "that cannot be read, no song found, a download cut short, ...), 2 bad usage, 3\n"
           "a checked link that differs from what its reply claims.\n";
}

} // namespace melvanto
