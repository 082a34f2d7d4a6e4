// Whole orders of the service blank against a host that fails each of their requests in
// turn: refused, failed with an error code, silent (the tariff subsystem), answered at the
// edge of the record's room, raising inside its callback; once, or twice in a row; with the
// command it met left as it failed or given again. After every run the order must still tell
// the truth about itself and the money (order_checks.h), and an order whose failed command
// was given again until it went through is finished.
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

// The broken rules apart from those the plug-in breaks by design (order_checks.h).
std::vector<std::string> Unexpected(std::vector<std::string> broken) {
    std::erase_if(broken, IsByDesign);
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

// How a failed command is met: left as it failed, or given again by the operator or the
// host, with its first retry failing as well or not.
struct Play {
    const char* name;
    int times;    // requests failed in a row
    int retries;  // how often a command is given again
};

constexpr Play kPlays[] = {
    {"failed once, not retried", 1, 0},
    {"failed once, retried", 1, 1},
    {"failed twice in a row, retried", 2, 2},
};

TEST_P(FailingHostSweep, EachRequestFailedInEachWayLeavesTheOrderTellingTheTruth) {
    const auto started = std::chrono::steady_clock::now();
    const std::vector<RequestId> requests = RequestsOf(Order());
    ASSERT_FALSE(requests.empty());
    std::size_t runs = 0, tariff = 0, reached = 0, retried_runs = 0, retries = 0;
    for (const RequestId& request : requests) {
        if (request.code == HR_TARIFF_REQUEST) ++tariff;
        for (SweepFault fault : FaultsFor(request)) {
            for (const Play& play : kPlays) {
                SweepRun run(fault, request, play.times);
                run.SetRetries(play.retries);
                Order().run(run);
                ++runs;
                reached += std::size_t(run.FaultsReached());
                retries += std::size_t(run.Retries());
                const std::string what = std::string(Order().name) + ", " + Describe(request) + " " +
                                         std::string(FaultName(fault)) + ", " + play.name;
                // The order is the same up to the failed request, so every fault but a reply
                // without a length, count or text to push meets its request.
                if (fault != SweepFault::Edge) {
                    EXPECT_TRUE(run.Fired()) << what;
                }
                // A command given again until it went through finishes the order as if
                // nothing had failed.
                if (run.Retries() > 0) {
                    ++retried_runs;
                    EXPECT_EQ(run.Get("blank." + std::to_string(run.HostBlank()) + ".status"), Order().settled_as)
                        << what;
                }
                const std::vector<std::string> broken = Unexpected(CheckAfterOrder(run, Order()));
                EXPECT_TRUE(broken.empty()) << what << ":" << Joined(broken);
            }
        }
    }
    const auto took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%s: %zu requests (%zu tariff sub-requests), %zu runs, %zu faults reached their request, "
                "%zu runs retried a command (%zu retries), %.2f s\n",
                std::string(Order().name).c_str(), requests.size(), tariff, runs, reached, retried_runs, retries,
                took);
}

std::string OrderName(const ::testing::TestParamInfo<std::size_t>& order) {
    static const char* const kNames[] = {"NewExecutedArchived", "StoredTakenAnnulled", "MoneyRunsOutMidCall",
                                         "TrunkCallB",          "NotesOnlyArchived",   "ExecutedByTheOperator",
                                         "ExecutedAnnulled"};
    return kNames[order.param];
}

INSTANTIATE_TEST_SUITE_P(Orders, FailingHostSweep, ::testing::Range<std::size_t>(0, SweepOrders().size()), OrderName);

}  // namespace
}  // namespace pt::host::testing
