// Saving and loading a blank history in its compact form must stay linear: a record text
// with a long history is written and read on every store and every creation of a blank.
#include <benchmark/benchmark.h>

#include <string>

#include "src/base/cp1251_literal.h"
#include "src/base/date_time.h"
#include "src/base/format.h"
#include "src/base/string_list.h"
#include "src/blank/blank_history.h"

namespace {

using pt::base::StringList;
using pt::base::operator""_w1251;
using pt::blank::tBlankHistory;

// One entry every 7 seconds, with texts of the kind a blank writes.
tBlankHistory MakeHistory(int count) {
    tBlankHistory history;
    const double start = pt::base::EncodeDate(2013, 5, 14);
    for (int i = 0; i < count; ++i)
        history.AddEntry(pt::base::Format("Присоединен вызов [Канал=%d,АОН=%s]"_w1251, i % 120, "4951234567"),
                         start + double(i) * 7.0 / 86400.0);
    return history;
}

void SaveToLines(benchmark::State& state) {
    const tBlankHistory history = MakeHistory(int(state.range(0)));
    StringList lines;
    for (auto _ : state) {
        history.SaveToLines(&lines);
        benchmark::DoNotOptimize(lines.Count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void LoadFromLines(benchmark::State& state) {
    StringList lines;
    MakeHistory(int(state.range(0))).SaveToLines(&lines);
    tBlankHistory history;
    for (auto _ : state) {
        history.LoadFromLines(&lines);
        benchmark::DoNotOptimize(history.EntryCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(SaveToLines)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadFromLines)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
