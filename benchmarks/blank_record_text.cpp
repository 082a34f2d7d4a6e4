// A blank's record text is written on every store and read on every creation of a stored
// blank; with a long history both must stay linear in the number of entries.
#include <benchmark/benchmark.h>

#include <memory>
#include <span>
#include <string>

#include "src/base/cp1251_literal.h"
#include "src/base/date_time.h"
#include "src/base/format.h"
#include "src/blank/blank_class_object.h"
#include "src/blank/rmt_blank.h"

namespace {

using pt::base::operator""_w1251;
using pt::blank::tRMTBlank;

class BenchBlankKind : public pt::blank::tRMTBlankClass {
public:
    std::int32_t GetPaymentTypeId() const override { return 8; }
    const char* GetTypeName() const override { return "Служебный"_w1251.data(); }
    std::string DescribeData(std::span<const std::uint8_t>) const override { return {}; }
    std::unique_ptr<pt::plugin::tPluginBlank> Create(pt_handle handle, pt_handle session, std::int32_t key_low,
                                                     std::int32_t key_high) const override {
        return std::make_unique<tRMTBlank>(*this, handle, session, key_low, key_high);
    }
};

const BenchBlankKind kKind;

// A view-only blank (no host to ask) with one entry every 7 seconds.
std::unique_ptr<tRMTBlank> MakeBlank(int entries) {
    auto blank = std::make_unique<tRMTBlank>(kKind, 0, 0, 5, 1);
    const double start = pt::base::EncodeDate(2013, 5, 14);
    for (int i = 0; i < entries; ++i)
        blank->History->AddEntry(pt::base::Format("Присоединен вызов [Канал=%d,АОН=%s]"_w1251, i % 120, "4951234567"),
                                 start + double(i) * 7.0 / 86400.0);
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
        benchmark::DoNotOptimize(blank->History->EntryCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A stored count far beyond the lines the text holds costs no more than the lines.
void LoadHugeHistoryCount(benchmark::State& state) {
    const std::string text = "H.Count=2147483647\r\nH.0=H2013051410\r\nH.1=I0000x\r\n";
    const auto blank = MakeBlank(0);
    for (auto _ : state) {
        blank->LoadFromText(text);
        benchmark::DoNotOptimize(blank->History->EntryCount());
    }
}

// Several passes even at a million entries: the first pass over fresh memory pays for
// mapping its pages and would hide the steady cost.
BENCHMARK(SaveToText)->Arg(100'000)->Arg(1'000'000)->MinTime(10)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadFromText)->Arg(100'000)->Arg(1'000'000)->MinTime(10)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadHugeHistoryCount)->Unit(benchmark::kMicrosecond);

}  // namespace
