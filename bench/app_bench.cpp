// The whole program, driven offscreen against the stand-in music service on loopback:
//
//   chart_click_to_rows        a chart button pressed until its 100 rows are in the list
//   chart_click_steps          the steps of a chart click timed one by one (list cleared,
//                              request, parse, rows, the repaint after, reply freed)
//   keyword_search_to_rows     "搜索" pressed with a keyword until its rows are in the list
//   double_click_to_cover      a double-click on a row until the detail window is filled
//                              and its cover picture drawn
//   curl_chart, curl_search, curl_song_link_and_cover
//                              the same requests made by the curl command-line tool,
//                              timed by curl itself (time_total): the floor of the
//                              network part
//   start_up                   a fresh process to its first shown window
//   peak_memory                a fresh process's peak resident size after 100 searches
//                              and 20 detail windows (counter peak_rss_MiB)
//
// The clicks and the curl floor each run 300 times and report the distribution of the
// single times as counters median_ms, p99_ms and max_ms: a mean hides the stalls.
// chart_click_to_rows also gives x_curl_floor, its median over curl_chart's of the run.
//
// Run the release build:
//   bench_app
// or with several runs, the figures then the medians over them:
//   bench_app --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// The start-up and memory figures come from child runs of this same program
// (--start-up-probe, --memory-probe), so each starts cold.

#include "app/application.h"
#include "app/constant.h"
#include "platform/codepage/codepage.h"
#include "platform/gui/application.h"
#include "platform/gui/testing.h"
#include "service/endpoint_urls.h"
#include "service/reply_members.h"
#include "service/reply_reader.h"
#include "service/service_get.h"
#include "service/service_hosts.h"
#include "support/music_service_process.h"
#include "ui/download/dl_form.h"
#include "ui/searchMusic/search_form.h"
#include "ui/searchMusic/song_rows.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

using namespace melvanto;
namespace guitest = melvanto::gui::test;

namespace {

constexpr int kTimedRuns = 300;
constexpr int kMemorySearches = 100;
constexpr int kMemoryDetailWindows = 20;

// Keywords the catalogue holds, in UTF-8; the window's code page is UTF-8 here.
const std::array<std::string, 6> kKeywords = {"远方", "风", "夜", "Summer", "雨", "心"};

std::string g_self;
// The median of curl_chart in seconds, once it has run: the floor of the chart click.
double g_curlChartMedian = 0;
std::unique_ptr<testing::MusicServiceProcess> g_service;

long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The single times of a benchmark's runs, reported as their distribution.
class Distribution {
public:
    void Add(double seconds) { m_seconds.push_back(seconds); }

    // Counters median_ms, p99_ms and max_ms (nearest rank).
    void Report(benchmark::State& state) {
        if (m_seconds.empty()) return;
        std::sort(m_seconds.begin(), m_seconds.end());
        const auto rank = [this](double fraction) {
            const auto index =
                static_cast<size_t>(fraction * static_cast<double>(m_seconds.size()));
            return m_seconds[std::min(index, m_seconds.size() - 1)] * 1e3;
        };
        state.counters["median_ms"] = rank(0.5);
        state.counters["p99_ms"] = rank(0.99);
        state.counters["max_ms"] = m_seconds.back() * 1e3;
    }

    // The median in seconds (nearest rank); 0 without times.
    double Median() {
        std::sort(m_seconds.begin(), m_seconds.end());
        return m_seconds.empty() ? 0 : m_seconds[m_seconds.size() / 2];
    }

private:
    std::vector<double> m_seconds;
};

// Times the click (or whatever the function does) into the distribution.
template <class Click> void timed(Distribution& times, Click click) {
    const long long start = monotonicNs();
    click();
    times.Add(static_cast<double>(monotonicNs() - start) / 1e9);
}

// Runs a program and gives its standard output; std::runtime_error unless it exits 0.
std::string runProgram(const std::vector<std::string>& words) {
    int output[2];
    if (::pipe(output) != 0) throw std::runtime_error("pipe failed");
    std::vector<std::string> copy = words;
    std::vector<char*> argv;
    for (std::string& word : copy)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    if (spawned != 0) {
        ::close(output[0]);
        throw std::runtime_error("cannot start " + words[0]);
    }
    std::string text;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(output[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR))
        if (got > 0) text.append(buffer, static_cast<size_t>(got));
    ::close(output[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(words[0] + " failed");
    return text;
}

std::string serviceUrl(const std::string& target) {
    return "http://" + g_service->Host() + target;
}

std::string chartTarget(int type) {
    return "/v1/restserver/ting?size=100&type=" + std::to_string(type) +
           "&format=json&method=baidu.ting.billboard.billList";
}

// curl's own time for the requests (one connection, in order), in seconds.
double curlSeconds(const std::vector<std::string>& urls) {
    std::vector<std::string> words = {"curl", "-s", "-f", "--noproxy", "*"};
    for (const std::string& url : urls) {
        words.insert(words.end(), {"-o", "/dev/null", "-w", "%{time_total}\n", url});
    }
    const std::string text = runProgram(words);
    double total = 0;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        total += std::strtod(text.substr(start, end - start).c_str(), nullptr);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return total;
}

// The search window of a fresh application; boxes are answered and counted.
struct Program {
    explicit Program(const ServiceHosts& hosts) {
        PlatformContext context;
        context.hosts = hosts;
        application.Own(std::make_unique<TsearchForm>(context), searchForm);
        searchForm->Show();
        guitest::ProcessEvents();
    }
    guitest::ModalBoxRecorder boxes;
    Application application;
};

TsearchForm& form() {
    return *searchForm;
}

gui::Button& chartButton(int index) {
    std::array<gui::Button*, 7> buttons = {&form().btn2, &form().btn3, &form().btn4, &form().btn5,
                                           &form().btn6, &form().btn7, &form().btn8};
    return *buttons[static_cast<size_t>(index) % buttons.size()];
}

void search(const std::string& keyword) {
    form().edt1.SetText(keyword);
    guitest::Click(form().btn1);
}

std::unique_ptr<Program> g_program;

void chartClickToRows(benchmark::State& state) {
    Distribution times;
    int index = 0;
    for (auto _ : state) {
        timed(times, [&] { guitest::Click(chartButton(index++)); });
        if (form().lv1.RowCount() != 100) state.SkipWithError("the chart did not list 100 rows");
    }
    times.Report(state);
    // The click's median over curl's for the same request in this run.
    if (g_curlChartMedian > 0) state.counters["x_curl_floor"] = times.Median() / g_curlChartMedian;
}

// The steps of a chart click timed one by one, to show where its time goes beyond the
// request (counters, medians in ms): clear_ms empties the list of 100 rows, request_ms is
// ServiceGet, parse_ms parses the reply and shows its update date, rows_ms puts the 100
// rows into the list, teardown_ms frees the reply. paint_ms is the repaint after the
// click, which the click's own time does not hold.
void chartClickSteps(benchmark::State& state) {
    using M = ChartReply;
    const ServiceHosts hosts = ServiceHosts::AllOn(g_service->Host());
    TRequestSlot slot;
    Distribution clear, request, parse, rows, paint, teardown;
    int type = 0;
    for (auto _ : state) {
        timed(clear, [] { form().lv1.Clear(); });
        auto text = std::make_unique<std::u16string>();
        auto reply = std::make_unique<std::optional<ReplyObject>>();
        timed(request, [&] {
            *text = ServiceGet(slot, ChartUrl(hosts, type++ % 2 ? "2" : "1"), RequestLimits{});
        });
        timed(parse, [&] {
            *reply = ReadReply(*text);
            form().slb2.SetText(WideToAnsi((*reply)->Object(M::kBillboard).Text(M::kUpdateDate)));
        });
        timed(rows, [&] {
            AddSongRows(form().lv1, (*reply)->Array(M::kSongList),
                        {M::kSongId, M::kTitle, M::kArtistName});
        });
        if (form().lv1.RowCount() != 100) state.SkipWithError("the chart did not list 100 rows");
        timed(teardown, [&] {
            reply.reset();
            text.reset();
        });
        timed(paint, [] { guitest::ProcessEvents(); });
    }
    state.counters["clear_ms"] = clear.Median() * 1e3;
    state.counters["request_ms"] = request.Median() * 1e3;
    state.counters["parse_ms"] = parse.Median() * 1e3;
    state.counters["rows_ms"] = rows.Median() * 1e3;
    state.counters["paint_ms"] = paint.Median() * 1e3;
    state.counters["teardown_ms"] = teardown.Median() * 1e3;
}

void keywordSearchToRows(benchmark::State& state) {
    Distribution times;
    size_t index = 0;
    for (auto _ : state) {
        timed(times, [&] { search(kKeywords[index++ % kKeywords.size()]); });
        if (form().lv1.RowCount() == 0) state.SkipWithError("the search listed no row");
    }
    times.Report(state);
}

bool coverShown() {
    return dlForm && dlForm->img1.CurrentPicture() && g_program->boxes.Boxes().empty();
}

void doubleClickToCover(benchmark::State& state) {
    // Rows whose songs have a cover, found once before the timing.
    guitest::Click(chartButton(1));
    std::vector<int> rows;
    for (int row = 0; row < form().lv1.RowCount() && rows.size() < 10; ++row) {
        guitest::DoubleClick(form().lv1, row);
        guitest::ProcessEvents();
        if (coverShown()) rows.push_back(row);
    }
    if (rows.empty()) {
        state.SkipWithError("no song of the chart shows a cover");
        return;
    }
    Distribution times;
    size_t index = 0;
    for (auto _ : state) {
        timed(times, [&] {
            guitest::DoubleClick(form().lv1, rows[index++ % rows.size()]);
            guitest::ProcessEvents();
        });
        if (!coverShown()) {
            state.SkipWithError("the detail window did not show its cover");
            break;
        }
    }
    times.Report(state);
}

// Gives curl's own time to the benchmark and to the distribution.
void curlTime(benchmark::State& state, Distribution& times, double seconds) {
    state.SetIterationTime(seconds);
    times.Add(seconds);
}

void curlChart(benchmark::State& state) {
    Distribution times;
    int type = 0;
    for (auto _ : state)
        curlTime(state, times, curlSeconds({serviceUrl(chartTarget(type++ % 2 + 1))}));
    times.Report(state);
    g_curlChartMedian = times.Median();
}

void curlSearch(benchmark::State& state) {
    Distribution times;
    size_t index = 0;
    for (auto _ : state) {
        const std::string& keyword = kKeywords[index++ % kKeywords.size()];
        std::string encoded;
        for (const char c : keyword) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            encoded += hex;
        }
        curlTime(state, times,
                 curlSeconds({serviceUrl("/info/suggestion?word=" + encoded +
                                         "&format=json&version=2&from=0")}));
    }
    times.Report(state);
}

// The song link and its cover, one after the other, as a double-click asks for them.
void curlSongLinkAndCover(benchmark::State& state) {
    Distribution times;
    for (auto _ : state)
        curlTime(
            state, times,
            curlSeconds(
                {serviceUrl("/data/music/fmlink?songIds=200000&rate=320&format=json&type=flac"),
                 serviceUrl("/data2/pic/cover0_150x150.jpg")}));
    times.Report(state);
}

void startUp(benchmark::State& state) {
    for (auto _ : state) {
        const std::string text =
            runProgram({g_self, "--start-up-probe", std::to_string(monotonicNs())});
        state.SetIterationTime(std::strtod(text.c_str(), nullptr) / 1e9);
    }
}

void peakMemory(benchmark::State& state) {
    double mebibytes = 0;
    for (auto _ : state)
        mebibytes = std::strtod(runProgram({g_self, "--memory-probe", g_service->Host()}).c_str(),
                                nullptr) /
                    1024.0;
    state.counters["peak_rss_MiB"] = mebibytes;
}

// The peak resident size of this process image. Not getrusage: its maximum carries over
// from the parent through the spawn.
long peakResidentKiB() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return -1;
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1) break;
    std::fclose(status);
    return kib;
}

// A child run: from its spawn (the parent's clock reading) to the search window shown and
// drawn; prints the nanoseconds.
int startUpProbe(int argc, char** argv, long long spawnedNs) {
    gui::Application platform(argc, argv);
    {
        Program program{ServiceHosts{}};
        std::printf("%lld\n", monotonicNs() - spawnedNs);
    }
    return 0;
}

// A child run: 100 searches (keywords and charts in turn) and 20 detail windows, then
// its peak resident size in KiB.
int memoryProbe(int argc, char** argv, const std::string& host) {
    gui::Application platform(argc, argv);
    {
        Program program(ServiceHosts::AllOn(host));
        for (int i = 0; i < kMemorySearches; ++i) {
            if (i % 2 == 0)
                search(kKeywords[static_cast<size_t>(i / 2) % kKeywords.size()]);
            else
                guitest::Click(chartButton(i / 2));
        }
        guitest::Click(chartButton(0));
        for (int i = 0; i < kMemoryDetailWindows; ++i) {
            guitest::DoubleClick(form().lv1, i * 5);
            guitest::ProcessEvents();
        }
        if (!program.boxes.Boxes().empty()) {
            std::fprintf(stderr, "memory probe: a box was shown: %s\n",
                         program.boxes.Boxes().front().text.c_str());
            return 1;
        }
        std::printf("%ld\n", peakResidentKiB());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    g_self = argv[0];
    if (argc == 3 && std::string(argv[1]) == "--start-up-probe") {
        int childArgc = 1;
        return startUpProbe(childArgc, argv, std::atoll(argv[2]));
    }
    if (argc == 3 && std::string(argv[1]) == "--memory-probe") {
        int childArgc = 1;
        return memoryProbe(childArgc, argv, argv[2]);
    }

    benchmark::Initialize(&argc, argv);
    g_service = std::make_unique<testing::MusicServiceProcess>(MUSIC_SERVICE_PATH,
                                                               std::vector<std::string>{});
    int status = 0;
    {
        gui::Application platform(argc, argv);
        g_program = std::make_unique<Program>(ServiceHosts::AllOn(g_service->Host()));
        // The curl floor first, on a service that no click has used yet.
        benchmark::RegisterBenchmark("curl_chart", curlChart)
            ->Iterations(kTimedRuns)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("curl_search", curlSearch)
            ->Iterations(kTimedRuns)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("curl_song_link_and_cover", curlSongLinkAndCover)
            ->Iterations(kTimedRuns)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("chart_click_to_rows", chartClickToRows)
            ->Iterations(kTimedRuns)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("chart_click_steps", chartClickSteps)
            ->Iterations(kTimedRuns)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("keyword_search_to_rows", keywordSearchToRows)
            ->Iterations(kTimedRuns)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("double_click_to_cover", doubleClickToCover)
            ->Iterations(kTimedRuns)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("start_up", startUp)
            ->UseManualTime()
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("peak_memory", peakMemory)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        g_program.reset();
    }
    status = g_service->Stop();
    return status == 0 ? 0 : 1;
}
