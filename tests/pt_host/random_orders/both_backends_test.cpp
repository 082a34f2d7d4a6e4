// The random orders played twice, the form once in the system's windows and once in its
// headless twin (the workbench's two backends): the operator's steps at the form must come
// out the same, so the host sees the same requests and the order ends with the same record
// text, status and broken rules. Built for Windows only, where the system's windows exist;
// the orders and their count come from the same settings as the other random orders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/pt_host/random_orders/order_player.h"
#include "tests/pt_host/random_orders/run_settings.h"
#include "tools/pt-host/scenario/in_process_plugin.h"

namespace pt::host::testing {
namespace {

std::vector<std::string> Lines(const PlayedOrder& played) {
    std::vector<std::string> lines;
    for (const RequestId& request : played.requests) lines.push_back(Describe(request));
    lines.push_back("status " + played.host_status);
    lines.push_back("at the form: " + std::to_string(played.operator_steps) + " steps, " +
                    std::to_string(played.operator_not_allowed) + " not allowed");
    for (const std::string& rule : played.broken) lines.push_back("broke: " + rule);
    lines.push_back("record text:\n" + played.text);
    return lines;
}

// The first line where the two differ, with its neighbours.
std::string FirstDifference(const std::vector<std::string>& windows, const std::vector<std::string>& headless) {
    std::size_t i = 0;
    while (i < windows.size() && i < headless.size() && windows[i] == headless[i]) ++i;
    auto at = [i](const std::vector<std::string>& lines) {
        return i < lines.size() ? lines[i] : std::string("(nothing more)");
    };
    return "line " + std::to_string(i + 1) + ": system windows \"" + at(windows) + "\", headless \"" + at(headless) +
           "\"";
}

TEST(RandomOrdersOnBothBackends, TheFormGivesTheSameOrders) {
    const RunSettings settings = RunSettingsFromEnvironment();
    for (const std::string& error : settings.errors) ADD_FAILURE() << error;
    int differing = 0;
    std::size_t operator_steps = 0;
    for (std::uint64_t n = 0; n < settings.count && differing < 3; ++n) {
        const RandomOrder order = GenerateOrder(settings.first_seed + n, settings.held_back);
        const PlayedOrder windows = PlayOrder(order, &InProcessFormClass(FormWindows::AsTheModule));
        const PlayedOrder headless = PlayOrder(order, &InProcessFormClass(FormWindows::Headless));
        operator_steps += windows.operator_steps;
        const std::vector<std::string> a = Lines(windows), b = Lines(headless);
        if (a == b) continue;
        ++differing;
        ADD_FAILURE() << Describe(order) << "\nthe backends differ at " << FirstDifference(a, b)
                      << "\nplay it again: " << settings.ReplayCommand(order.seed);
    }
    std::printf("random orders on both backends from seed %llu: %llu orders, %zu operator steps at the form\n",
                (unsigned long long)settings.first_seed, (unsigned long long)settings.count, operator_steps);
    EXPECT_GT(operator_steps, 0u) << "no order had a step at the form";
}

}  // namespace
}  // namespace pt::host::testing
