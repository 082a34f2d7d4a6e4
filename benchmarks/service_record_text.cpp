// The service blank's record text carries the operator's memo and the panel values as
// numbered lines; a memo of a million lines must stay linear to write and to read, and a
// count the text only claims must cost no more than the text.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "src/base/format.h"
#include "src/plugin/plugin_blank.h"
#include "src/service/service_mtf.h"

namespace {

using pt::service::tServiceMTF;

// A view-only blank (no host to ask) with a memo of `lines` lines, every tenth one empty.
std::unique_ptr<tServiceMTF> MakeBlank(int lines) {
    std::unique_ptr<pt::plugin::tPluginBlank> made = pt::service::ServiceMTFClass().Create(0, 0, -1, -1);
    std::unique_ptr<tServiceMTF> blank(static_cast<tServiceMTF*>(made.release()));
    std::string notes;
    for (int i = 0; i < lines; ++i) {
        if (i % 10 != 9) notes += pt::base::Format("line %d of the memo", i);
        notes += "\r\n";
    }
    blank->Notes = std::move(notes);
    blank->DestPhones = "5551,5552";
    blank->LocalPhone = "1234";
    return blank;
}

void SaveToText(benchmark::State& state) {
    const auto blank = MakeBlank(int(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = blank->SaveToText();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["text_MB"] = double(bytes) / 1e6;
}

void LoadFromText(benchmark::State& state) {
    const std::string text = MakeBlank(int(state.range(0)))->SaveToText();
    const auto blank = MakeBlank(0);
    for (auto _ : state) {
        blank->LoadFromText(text);
        benchmark::DoNotOptimize(blank->Notes.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Counts and line numbers of two thousand million with two lines behind them.
void LoadHugeCounts(benchmark::State& state) {
    const std::string text =
        "17.Count=2147483647\r\n17.0=a\r\n17.2147483646=z\r\nF.Count=2147483647\r\nF.0=A=1\r\nF.2000000000=B=2\r\n";
    const auto blank = MakeBlank(0);
    for (auto _ : state) {
        blank->LoadFromText(text);
        benchmark::DoNotOptimize(blank->Notes.size());
    }
}

// From 300 000 lines on the text no longer fits the caches, so the three sizes show the
// steady cost per line.
BENCHMARK(SaveToText)->Arg(300'000)->Arg(1'000'000)->Arg(3'000'000)->MinTime(5)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadFromText)->Arg(300'000)->Arg(1'000'000)->Arg(3'000'000)->MinTime(5)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadHugeCounts)->Unit(benchmark::kMicrosecond);

}  // namespace
