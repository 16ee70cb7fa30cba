// The code page's conversions where they are not UTF-8 (code page 936, GBK pinned): a
// song name and a 64 KiB reply each way, and learning the lead bytes of a code page
// (GBK, and ISO-8859-1 where no byte leads, the most work to find out), each time anew.

#include "platform/codepage/codepage.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace melvanto;

namespace {

const std::u16string kSongName = u"青花瓷 (Live) - 周杰伦";

std::u16string reply() {
    std::u16string text;
    while (text.size() < 32768)
        text += u"{\"songName\":\"青花瓷\",\"artistName\":\"周杰伦\",\"songId\":123456},";
    return text;
}

void BM_Gbk_WideToAnsi(benchmark::State& state, const std::u16string& text) {
    SetAnsiCodePage("GBK");
    for (auto _ : state)
        benchmark::DoNotOptimize(WideToAnsi(text));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size() * 2));
    SetAnsiCodePage("");
}

void BM_Gbk_AnsiToWide(benchmark::State& state, const std::u16string& text) {
    SetAnsiCodePage("GBK");
    const std::string ansi = WideToAnsi(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(AnsiToWide(ansi));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(ansi.size()));
    SetAnsiCodePage("");
}

// A pin and its lifting each time, so that the lead bytes are learned anew.
void BM_LearnLeadBytes(benchmark::State& state, const char* codeset) {
    for (auto _ : state) {
        SetAnsiCodePage(codeset);
        benchmark::DoNotOptimize(IsAnsiLeadByte(0xB8));
        SetAnsiCodePage("");
        benchmark::DoNotOptimize(IsAnsiLeadByte(0xB8));
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_Gbk_WideToAnsi, songName, kSongName);
BENCHMARK_CAPTURE(BM_Gbk_AnsiToWide, songName, kSongName);
BENCHMARK_CAPTURE(BM_Gbk_WideToAnsi, reply64KiB, reply());
BENCHMARK_CAPTURE(BM_Gbk_AnsiToWide, reply64KiB, reply());
BENCHMARK_CAPTURE(BM_LearnLeadBytes, GBK, "GBK")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LearnLeadBytes, ISO_8859_1, "ISO-8859-1")->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
