// Whole orders of the service blank against a host that fails each of their requests in
// turn: refused, failed with an error code, silent (the tariff subsystem), answered at the
// edge of the record's room, raising inside its callback. After every run the order must
// still tell the truth about itself and the money (order_checks.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "tests/pt_host/sweep/order_checks.h"
#include "tests/pt_host/sweep/sweep_orders.h"

namespace pt::host::testing {
namespace {

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "\n  " + line;
    return text;
}

bool IsByDesign(const std::string& line) {
    return line.rfind(kCallerSideOutlivesArchive, 0) == 0 || line.rfind(kSettledOrderRetaken, 0) == 0;
}

// Left as they are, to be decided: a close of a service the tariff subsystem did not accept
// (refused, failed, silent, raised) is shown as the blank's error, the plug-in forgets the
// service and the archive goes on, leaving the service open at the exchange.
bool IsKnownFinding(const std::string& line, const RequestId& failed, SweepFault fault) {
    return failed.code == HR_TARIFF_REQUEST && failed.sub_request == TR_CLOSE_SERVICE && fault != SweepFault::Edge &&
           line.rfind(kServiceLeftOpen, 0) == 0;
}

// The broken rules apart from those the plug-in breaks by design (order_checks.h) and the
// known findings.
std::vector<std::string> Unexpected(std::vector<std::string> broken, const RequestId& failed = {},
                                    SweepFault fault = SweepFault::None) {
    std::erase_if(broken, [&](const std::string& line) { return IsByDesign(line) || IsKnownFinding(line, failed, fault); });
    return broken;
}

// The order's requests, counted with a host that answers every one.
std::vector<RequestId> RequestsOf(const SweepOrder& order) {
    SweepRun run(SweepFault::None, {});
    order.run(run);
    return run.Requests();
}

std::vector<SweepFault> FaultsFor(const RequestId& request) {
    std::vector<SweepFault> faults{SweepFault::Refuse, SweepFault::Fail, SweepFault::Edge, SweepFault::Raise};
    if (request.code == HR_TARIFF_REQUEST) faults.push_back(SweepFault::Silent);
    return faults;
}

class FailingHostSweep : public ::testing::TestWithParam<std::size_t> {
protected:
    const SweepOrder& Order() const { return SweepOrders()[GetParam()]; }
};

TEST_P(FailingHostSweep, WithEveryRequestAnsweredTheOrderIsSettledAndTellsTheTruth) {
    SweepRun run(SweepFault::None, {});
    Order().run(run);
    EXPECT_EQ(run.Get("blank." + std::to_string(run.HostBlank()) + ".status"), Order().settled_as);
    EXPECT_EQ(Unexpected(CheckAfterOrder(run, Order())), std::vector<std::string>{});
}

TEST_P(FailingHostSweep, EachRequestFailedInEachWayLeavesTheOrderTellingTheTruth) {
    const auto started = std::chrono::steady_clock::now();
    const std::vector<RequestId> requests = RequestsOf(Order());
    ASSERT_FALSE(requests.empty());
    std::size_t runs = 0, tariff = 0, fired = 0, known = 0;
    for (const RequestId& request : requests) {
        if (request.code == HR_TARIFF_REQUEST) ++tariff;
        for (SweepFault fault : FaultsFor(request)) {
            SweepRun run(fault, request);
            Order().run(run);
            ++runs;
            if (run.Fired()) ++fired;
            // The order is the same up to the failed request, so every fault but a reply
            // without a length, count or text to push meets its request.
            if (fault != SweepFault::Edge) {
                EXPECT_TRUE(run.Fired()) << Order().name << ", " << Describe(request) << " " << FaultName(fault);
            }
            const std::vector<std::string> all = CheckAfterOrder(run, Order());
            known += std::size_t(std::count_if(all.begin(), all.end(), [&](const std::string& line) {
                return IsKnownFinding(line, request, fault);
            }));
            const std::vector<std::string> broken = Unexpected(all, request, fault);
            EXPECT_TRUE(broken.empty()) << Order().name << ", " << Describe(request) << " " << FaultName(fault) << ":"
                                        << Joined(broken);
        }
    }
    const auto took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%s: %zu requests (%zu tariff sub-requests), %zu runs, %zu faults reached the request, "
                "%zu known findings, %.2f s\n",
                std::string(Order().name).c_str(), requests.size(), tariff, runs, fired, known, took);
}

std::string OrderName(const ::testing::TestParamInfo<std::size_t>& order) {
    static const char* const kNames[] = {"NewExecutedArchived", "StoredTakenAnnulled", "MoneyRunsOutMidCall",
                                         "TrunkCallB"};
    return kNames[order.param];
}

INSTANTIATE_TEST_SUITE_P(Orders, FailingHostSweep, ::testing::Range<std::size_t>(0, 4), OrderName);

}  // namespace
}  // namespace pt::host::testing
