// The stand-in music service: the three JSON endpoints the program uses, with the cover
// pictures, lyric files and song files they point at, on 127.0.0.1 (music-service --help
// says how it is started).
//
// The first line on stdout is the port it listens on; every request is logged to stderr.

#include "faults.h"
#include "http_server.h"
#include "log_text.h"
#include "query.h"
#include "routes.h"
#include "service_data.h"

#include <csignal>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>

using namespace melvanto::music_service;

namespace {

// Used when --port is not given; --port 0 instead asks for a free port, which Port() then reports.
constexpr int kDefaultPort = 8707;
constexpr int kDefaultStallMs = 35000;

// Printed to stdout with exit status 0 for --help, and to stderr with exit status 2 by usageError
// for any bad command line.
constexpr const char* kUsage =
    "usage: music-service [--port N] [--faults] [--mislabelled PERCENT] [--cut-files]\n"
    "                     [--seed N] [--stall-ms N]\n"
    "\n"
    "The stand-in music service for Melvanto on 127.0.0.1: the suggestion, chart and\n"
    "song-link endpoints, and the covers, lyrics and song files their replies link to.\n"
    "The first line it prints is the port it listens on; requests are logged to stderr.\n"
    "\n"
    "  --port N       listen on port N (default 8707); 0 picks a free port\n"
    "  --faults       one reply in two of the JSON endpoints and covers fails in one of\n"
    "                 the ways a client must survive (an error status, an empty, cut or\n"
    "                 wrong body, a stall, a PNG, a redirect, bad chunked framing, 1,000\n"
    "                 cookies); an X-Fault header line names the fault\n"
    "  --mislabelled PERCENT\n"
    "                 that share of the songs (chosen by --seed) deliver a 128 kbit/s MP3\n"
    "                 behind their 320 kbit/s and FLAC links, while the link replies\n"
    "                 claim 320 kbit/s or FLAC and the file's full size, as the real\n"
    "                 service's worst fault does\n"
    "  --cut-files    every whole song file breaks off after half its bytes (an X-Fault:\n"
    "                 CutFile line, then a close); a byte range of it goes whole, so a\n"
    "                 download can resume\n"
    "  --seed N       with --faults: which faults come in which order; with\n"
    "                 --mislabelled: which songs (default 1); the same seed gives the same\n"
    "                 faults for the same requests\n"
    "  --stall-ms N   with --faults: how long a stalled reply holds its connection before\n"
    "                 it is closed, in milliseconds (default 35000)\n"
    "  -h, --help     show this text\n"
    "\n"
    "Connections: a request head may hold 64 KiB and 100 header lines; a client has 10 s\n"
    "to send a whole head, may stay idle 5 s between requests and may make 1000 requests\n"
    "on one connection. Request bodies are not read: only GET and HEAD are served.\n"
    "\n"
    "Exit status: 0 after SIGINT or SIGTERM, 1 when it cannot listen (\"port N is in\n"
    "use\"), 2 for a bad command line.\n";

// Logs one stderr line per request: local time, peer, method and target, status, sent size and,
// when the reply has an X-Fault header, the fault it names.
void logRequest(const Request& request, const Reply& reply) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[16];
    std::strftime(stamp, sizeof stamp, "%H:%M:%S", &local);
    const std::string fault = reply.Header("X-Fault");
    // By the Logger contract an unreadable request has an empty method and the start of its first
    // line as target; both parts pass through LogText, so request bytes cannot break the log line.
    const std::string what = request.method.empty()
                                 ? "(unreadable) " + LogText(request.target)
                                 : LogText(request.method) + " " + LogText(request.target);
    std::fprintf(stderr, "%s %s %s -> %d (%llu bytes)%s%s\n", stamp, request.peer.c_str(),
                 what.c_str(), reply.status, static_cast<unsigned long long>(reply.SentSize()),
                 fault.empty() ? "" : " fault ", fault.c_str());
}

int usageError() {
    std::fputs(kUsage, stderr);
    return 2;
}

struct Options {
    int port = kDefaultPort;
    bool faults = false;
    bool cutFiles = false;
    int mislabelledPercent = 0;
    unsigned seed = 1;
    int stallMs = kDefaultStallMs;
    bool help = false;
};

// nullopt for a bad command line.
std::optional<Options> readOptions(int argc, char** argv) {
    // Arguments are read left to right, and a later option overrides an earlier one, so "--port 1
    // --port 2" listens on 2.
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // These four take the next argument as their value, and it is consumed here before the
        // name is checked, so "--seed" as the last argument fails.
        const bool valued = argument == "--port" || argument == "--seed" ||
                            argument == "--stall-ms" || argument == "--mislabelled";
        std::optional<int> value;
        if (valued) {
            if (i + 1 >= argc) return std::nullopt;
            value = ParseCount(argv[++i]);
            if (!value) return std::nullopt;
        }
        if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--faults") {
            options.faults = true;
        } else if (argument == "--cut-files") {
            options.cutFiles = true;
        } else if (argument == "--mislabelled" && *value <= 100) {
            options.mislabelledPercent = *value;
        } else if (argument == "--port" && *value <= 65535) {
            options.port = *value;
        } else if (argument == "--seed") {
            options.seed = static_cast<unsigned>(*value);
        } else if (argument == "--stall-ms") {
            options.stallMs = *value;
        } else {
            return std::nullopt;
        }
    }
    return options;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = readOptions(argc, argv);
    if (!options) return usageError();
    // Help wins only if the whole line parsed: "--help --bogus" is still a usage error.
    if (options->help) {
        std::fputs(kUsage, stdout);
        return 0;
    }

    // SIGINT and SIGTERM end the service cleanly: the server waits for them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Blocking the signals before the server is built turns SIGINT and SIGTERM into pending
    // signals instead of the default termination, so Run can take them and return, and main exits
    // with status 0.
    sigprocmask(SIG_BLOCK, &stopSignals, nullptr);

    ServiceData data;
    // The one seed picks both the mislabelled songs here and the fault sequence below.
    MislabelSongs(data, options->mislabelledPercent, options->seed);
    FaultPlan faultPlan(options->seed, std::chrono::milliseconds(options->stallMs));
    // Without --faults, Routes is given a null plan; the plan object exists either way.
    Routes routes(data, options->faults ? &faultPlan : nullptr, options->cutFiles);
    // Built inside the try through the optional; because it is declared after routes, it is
    // destroyed first, so the handler's reference to routes does not outlive it.
    std::optional<HttpServer> server;
    try {
        server.emplace(
            options->port, [&routes](const Request& request) { return routes(request); },
            logRequest);
    } catch (const std::runtime_error& failure) {
        std::fprintf(stderr, "music-service: %s\n", failure.what());
        return 1;
    }
    std::printf("%d\n", server->Port());
    // The flush sends the port line at once even when stdout is a pipe, where it would otherwise
    // sit in the buffer while Run serves.
    std::fflush(stdout);
    std::fprintf(stderr,
                 "music-service: %zu songs, %zu charts, %zu covers on http://127.0.0.1:%d\n",
                 data.catalogue.Songs().size(), data.catalogue.Charts().size(), data.covers.size(),
                 server->Port());
    server->Run(stopSignals);
    return 0;
}
