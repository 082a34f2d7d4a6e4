// The host polls its blanks: a property read (PM_GET_PROPERTY, id 3) and the periodic tick
// (PM_TICK) arrive many times a second for every open blank, so both must stay well under a
// microsecond and allocate nothing. Heap allocations are counted with a replaced global
// operator new and reported per iteration; requests to the host are counted by the test
// host and reported per iteration too.
#include <benchmark/benchmark.h>

#include "benchmarks/allocation_counter.h"
#include "include/pt_plugin.h"
#include "src/base/cp1251_literal.h"
#include "src/blank/blank_class_object.h"
#include "src/blank/rmt_blank.h"
#include "src/plugin/plugin_descriptor.h"
#include "tests/host/test_host.h"

namespace {

// Allocations made while the plug-in started and created its blank: a non-zero figure
// shows that the counting operator new is the one in use.
std::size_t g_setup_allocations = 0;

using pt::base::operator""_w1251;
using pt::testing::Message;
using pt::testing::TestHost;

// A blank kind that adds nothing to the base blank: the host's polls meet the base
// operations.
class BaseBlankKind : public pt::blank::tRMTBlankClass {
public:
    std::int32_t GetPaymentTypeId() const override { return 8; }
    const char* GetTypeName() const override { return "Служебный"_w1251.data(); }
    std::string DescribeData(std::span<const std::uint8_t>) const override { return {}; }
    std::unique_ptr<pt::plugin::tPluginBlank> Create(pt_handle handle, pt_handle session, std::int32_t key_low,
                                                     std::int32_t key_high) const override {
        return std::make_unique<pt::blank::tRMTBlank>(*this, handle, session, key_low, key_high);
    }
};

// The plug-in started with the test blank kind and one live blank.
class Plugin {
public:
    Plugin() {
        const std::size_t start = pt::bench::Allocations();
        pt::plugin::RegisterPlugin(&kind_, nullptr, nullptr, nullptr, nullptr);
        host_.Initialize();
        Message create(37);
        create.U32(9, 0x0B01).U32(13, 0x5E55).I32(17, 5).I32(21, 1);
        reference_ = host_.Send(0, PM_CREATE_BLANK, create).record.View().U32(33);
        host_.ClearRecords();
        g_setup_allocations = pt::bench::Allocations() - start;
    }
    ~Plugin() {
        host_.Finalize();
        pt::plugin::RegisterPlugin(nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    pt_handle Reference() const { return reference_; }
    std::size_t Requests() const { return host_.Requests().size(); }

private:
    BaseBlankKind kind_;
    TestHost host_;
    pt_handle reference_ = 0;
};

void Report(benchmark::State& state, std::size_t allocations, std::size_t requests, bool all_done) {
    const auto n = double(state.iterations());
    state.counters["setup_allocs"] = double(g_setup_allocations);
    state.counters["allocs_per_iter"] = double(allocations) / n;
    state.counters["requests_per_iter"] = double(requests) / n;
    if (!all_done) state.SkipWithError("a message failed");
}

void GetPropertyTag(benchmark::State& state) {
    Plugin plugin;
    Message record(25);
    record.I32(9, PM_PROP_TAG).I32(13, 4).I32(17, 21);
    void* data = record.Data();
    const pt_handle reference = plugin.Reference();
    bool all_done = true;
    const std::size_t requests = plugin.Requests();
    const std::size_t before = pt::bench::Allocations();
    for (auto _ : state) {
        std::int32_t code = -1;
        record.I32(13, 4);
        all_done &= PT_ProcessMessage(reference, PM_GET_PROPERTY, data, &code) != 0;
        benchmark::DoNotOptimize(code);
        benchmark::ClobberMemory();
    }
    Report(state, pt::bench::Allocations() - before, plugin.Requests() - requests, all_done);
}
BENCHMARK(GetPropertyTag);

void TickWithNothingToRate(benchmark::State& state) {
    Plugin plugin;
    const pt_handle reference = plugin.Reference();
    bool all_done = true;
    const std::size_t requests = plugin.Requests();
    const std::size_t before = pt::bench::Allocations();
    for (auto _ : state) {
        std::int32_t code = -1;
        all_done &= PT_ProcessMessage(reference, PM_TICK, nullptr, &code) != 0;
        benchmark::DoNotOptimize(code);
    }
    Report(state, pt::bench::Allocations() - before, plugin.Requests() - requests, all_done);
}
BENCHMARK(TickWithNothingToRate);

}  // namespace
