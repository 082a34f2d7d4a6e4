// The host ticks every open service blank many times a second. Between two ratings of its
// tariff sides a tick must ask the host nothing and allocate nothing: it only compares the
// talk duration with each started side's rating interval. Heap allocations are counted with
// a replaced global operator new, requests by the test host; both are reported per
// iteration.
#include <benchmark/benchmark.h>

#include "benchmarks/allocation_counter.h"
#include "include/pt_plugin.h"
#include "src/base/record_view.h"
#include "src/blank/blank_tar_service.h"
#include "src/platform/clock.h"
#include "src/plugin/object_manager.h"
#include "src/plugin/plugin_descriptor.h"
#include "src/service/service_mtf.h"
#include "tests/host/test_host.h"

namespace {

// Allocations made while the plug-in started and the blank's sides were started: a
// non-zero figure shows that the counting operator new is the one in use.
std::size_t g_setup_allocations = 0;

using pt::testing::Message;
using pt::testing::TariffReply;
using pt::testing::TestHost;

constexpr std::int32_t kRateInterval = 60;
// Half-way through an interval: no side is due.
constexpr std::int32_t kTalkSeconds = 30;

// The plug-in started with the service blank and one live blank whose two tariff sides
// are opened and started by the tariff subsystem.
class Plugin {
public:
    Plugin() {
        const std::size_t start = pt::bench::Allocations();
        pt::service::RegisterServicePlugin();
        host_.OnTariff(TR_OPEN_SERVICE, [](const pt::base::RecordView& r) {
            r.SetI32(1166, 501);
            r.SetI32(1170, kRateInterval);
            return TariffReply{};
        });
        host_.OnTariff(TR_START_SERVICE, [](const pt::base::RecordView&) { return TariffReply{}; });
        host_.Initialize();
        Message create(37);
        create.U32(9, 0x0B01).U32(13, 0x5E55).I32(17, 0x12345).I32(21, 3);
        reference_ = host_.Send(0, PM_CREATE_BLANK, create).record.View().U32(33);
        auto* blank = dynamic_cast<pt::service::tServiceMTF*>(pt::plugin::GetObjectManager()->FindObject(reference_));
        if (blank) StartSides(*blank);
        Message talk(25);
        talk.I32(9, PM_PROP_TALK_DURATION).I32(13, 4).I32(17, 21).I32(21, kTalkSeconds);
        host_.Send(reference_, PM_SET_PROPERTY, talk);
        host_.ClearRecords();
        g_setup_allocations = pt::bench::Allocations() - start;
    }
    ~Plugin() {
        host_.Finalize();
        pt::plugin::RegisterPlugin(nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    pt_handle Reference() const { return reference_; }
    std::size_t Requests() const { return host_.Requests().size(); }
    bool Ready() const { return ready_; }

private:
    void StartSides(pt::service::tServiceMTF& blank) {
        blank.ServNotes = "N1,N2";
        blank.SideATariff = blank.CreateTariffService("1234", "1234", true, 3, {});
        blank.SideBTariff = blank.CreateTariffService("5551", "5551", false, 9, {});
        const double now = pt::platform::Now();
        ready_ = blank.SideATariff && blank.SideBTariff &&
                 blank.SideATariff->Start(3, 0, true, {}, "1234", now) &&
                 blank.SideBTariff->Start(9, 0, true, blank.ServNotes, "5551", now);
    }

    TestHost host_;
    pt_handle reference_ = 0;
    bool ready_ = false;
};

void TickBetweenRatings(benchmark::State& state) {
    Plugin plugin;
    if (!plugin.Ready()) {
        state.SkipWithError("the tariff sides did not start");
        return;
    }
    const pt_handle reference = plugin.Reference();
    bool all_done = true;
    const std::size_t requests = plugin.Requests();
    const std::size_t before = pt::bench::Allocations();
    for (auto _ : state) {
        std::int32_t code = -1;
        all_done &= PT_ProcessMessage(reference, PM_TICK, nullptr, &code) != 0;
        benchmark::DoNotOptimize(code);
    }
    const std::size_t allocations = pt::bench::Allocations() - before;
    const auto n = double(state.iterations());
    state.counters["setup_allocs"] = double(g_setup_allocations);
    state.counters["allocs_per_iter"] = double(allocations) / n;
    state.counters["requests_per_iter"] = double(plugin.Requests() - requests) / n;
    if (!all_done) state.SkipWithError("a tick failed");
}
BENCHMARK(TickBetweenRatings);

}  // namespace
