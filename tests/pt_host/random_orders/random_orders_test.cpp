// Many whole orders of the service blank made up from seeds (random_order.h), each played on
// the real plug-in against the embedded exchange and then held to what must be true after
// any order (order_checks.h); how many and from which seed, run_settings.h. A failing order
// prints its seed, its steps, the rules it broke, a smaller order that still fails and the
// command that plays it again exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "tests/pt_host/random_orders/order_player.h"
#include "tests/pt_host/random_orders/order_shrinker.h"
#include "tests/pt_host/random_orders/run_settings.h"
#include "tests/pt_host/sweep/order_checks.h"

namespace pt::host::testing {
namespace {

constexpr int kFailuresShown = 3;
constexpr int kShrinkBudget = 400;

// The rules the plug-in breaks by design in every order (order_checks.h) are not faults here.
std::vector<std::string> Unexpected(std::vector<std::string> broken) {
    std::erase_if(broken, IsByDesign);
    return broken;
}

// A broken rule without its figures: a smaller order must break the same rule, not any.
std::string RuleOf(const std::string& line) {
    return line.substr(0, line.find_first_of("0123456789"));
}

bool BreaksAny(const RandomOrder& order, const std::vector<std::string>& rules) {
    for (const std::string& line : Unexpected(PlayOrder(order).broken))
        if (std::find(rules.begin(), rules.end(), RuleOf(line)) != rules.end()) return true;
    return false;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "\n  " + line;
    return text;
}

std::string Report(const RunSettings& settings, const RandomOrder& order, const std::vector<std::string>& broken) {
    std::vector<std::string> rules;
    for (const std::string& line : broken) rules.push_back(RuleOf(line));
    const RandomOrder smaller =
        Shrink(order, [&](const RandomOrder& candidate) { return BreaksAny(candidate, rules); }, kShrinkBudget);
    std::string text = Describe(order) + "\nbroke:" + Lines(broken);
    if (smaller.steps.size() < order.steps.size() || smaller.opening != order.opening)
        text += "\na smaller order that still fails:\n" + Describe(smaller) +
                "\nwhich broke:" + Lines(Unexpected(PlayOrder(smaller).broken));
    return text + "\nplay it again: " + settings.ReplayCommand(order.seed);
}

struct Figures {
    std::size_t orders = 0, settled = 0, steps = 0, requests = 0;
    std::size_t faults_armed = 0, faults_met = 0, host_faults = 0, retries = 0, retries_after_failure = 0;
    std::size_t operator_steps = 0, operator_not_allowed = 0;

    void Add(const RandomOrder& order, const PlayedOrder& played) {
        ++orders;
        settled += played.host_status == "archived" || played.host_status == "annulled" ? 1 : 0;
        steps += order.steps.size();
        requests += played.requests.size();
        faults_armed += played.faults_armed;
        faults_met += played.faults_met;
        host_faults += played.host_fault_met ? 1 : 0;
        retries += played.retries;
        retries_after_failure += played.retries_after_failure;
        operator_steps += played.operator_steps;
        operator_not_allowed += played.operator_not_allowed;
    }
};

TEST(RandomOrders, EveryOrderKeepsTheRulesOfAnyOrder) {
    const RunSettings settings = RunSettingsFromEnvironment();
    for (const std::string& error : settings.errors) ADD_FAILURE() << error;
    const auto started = std::chrono::steady_clock::now();
    Figures figures;
    int failures = 0;
    for (std::uint64_t n = 0; n < settings.count && failures < kFailuresShown; ++n) {
        const RandomOrder order = GenerateOrder(settings.first_seed + n, settings.held_back);
        const PlayedOrder played = PlayOrder(order);
        figures.Add(order, played);
        if (settings.show)
            std::printf("%s\n  -> the host's order %s, notes \"%s\"\n", Describe(order).c_str(),
                        played.host_status.c_str(), played.notes.c_str());
        const std::vector<std::string> broken = Unexpected(played.broken);
        if (broken.empty()) continue;
        ++failures;
        ADD_FAILURE() << Report(settings, order, broken);
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("random orders from seed %llu: %zu orders (%zu settled), %zu steps, %zu requests; %zu faults armed, "
                "%zu met a request, %zu host raises or edge replies; %zu retries, %zu after a refusal; %zu operator "
                "steps at the form, %zu of them not allowed then; %.2f s\n",
                (unsigned long long)settings.first_seed, figures.orders, figures.settled, figures.steps, figures.requests,
                figures.faults_armed, figures.faults_met, figures.host_faults, figures.retries,
                figures.retries_after_failure, figures.operator_steps, figures.operator_not_allowed, took);
    // A generator that stopped making faults or retries would pass while proving nothing.
    if (figures.orders >= 100) {
        EXPECT_GT(figures.faults_met, figures.orders / 10);
        EXPECT_GT(figures.retries_after_failure, figures.orders / 50);
        EXPECT_GT(figures.settled, figures.orders / 2);
    }
}

// Replaying a seed must reproduce the failure it printed: the same steps, the same requests
// in the same order, the same record at the end.
TEST(RandomOrders, ASeedPlaysTheSameOrderAgain) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        const RandomOrder order = GenerateOrder(seed);
        const RandomOrder again = GenerateOrder(seed);
        EXPECT_EQ(Describe(again), Describe(order));
        const PlayedOrder played = PlayOrder(order);
        const PlayedOrder replayed = PlayOrder(again);
        EXPECT_EQ(replayed.requests, played.requests) << Describe(order);
        EXPECT_EQ(replayed.text, played.text) << Describe(order);
        EXPECT_EQ(replayed.broken, played.broken) << Describe(order);
    }
}

}  // namespace
}  // namespace pt::host::testing
