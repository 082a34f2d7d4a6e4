// Many whole orders of the service blank made up from seeds (random_order.h), each played on
// the real plug-in against the embedded exchange and then held to what must be true after
// any order (order_checks.h). Order n of a run has the seed PT_RANDOM_SEED + n;
// PT_RANDOM_ORDERS says how many orders a run plays, PT_RANDOM_SHOW=1 prints each of them;
// PT_RANDOM_LET_IN names flows held back
// for a fault not yet mended (random_order.h) to let in again. A failing order prints its
// seed, its steps, the rules it broke, a smaller order that still fails and the command that
// plays it again exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "tests/pt_host/random_orders/order_player.h"
#include "tests/pt_host/random_orders/order_shrinker.h"
#include "tests/pt_host/sweep/order_checks.h"

namespace pt::host::testing {
namespace {

constexpr std::uint64_t kDefaultOrders = 2000;
constexpr std::uint64_t kDefaultSeed = 1;
constexpr int kFailuresShown = 3;
constexpr int kShrinkBudget = 400;

std::uint64_t FromEnvironment(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 0);
    if (*end != '\0') {
        ADD_FAILURE() << name << "=" << text << " is not a number; " << fallback << " is used";
        return fallback;
    }
    return value;
}

// The rules the plug-in breaks by design in every order (order_checks.h) are not faults here.
std::vector<std::string> Unexpected(std::vector<std::string> broken) {
    std::erase_if(broken, [](const std::string& line) {
        return line.rfind(kCallerSideOutlivesArchive, 0) == 0 || line.rfind(kSettledOrderRetaken, 0) == 0;
    });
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

struct Settings {
    std::uint64_t count = kDefaultOrders;
    std::uint64_t first = kDefaultSeed;
    std::string let_in;
    unsigned held_back = kHeldBackNow;
    bool show = false;  // every order's steps, failing or not
};

Settings FromEnvironment() {
    Settings settings;
    settings.count = FromEnvironment("PT_RANDOM_ORDERS", kDefaultOrders);
    settings.first = FromEnvironment("PT_RANDOM_SEED", kDefaultSeed);
    settings.show = FromEnvironment("PT_RANDOM_SHOW", 0) != 0;
    if (const char* let_in = std::getenv("PT_RANDOM_LET_IN")) {
        unsigned flows = 0;
        if (ParseFlows(let_in, flows)) {
            settings.let_in = let_in;
            settings.held_back &= ~flows;
        } else {
            ADD_FAILURE() << "PT_RANDOM_LET_IN=" << let_in << " names a flow the generator does not hold back";
        }
    }
    return settings;
}

std::string Report(const Settings& settings, const RandomOrder& order, const std::vector<std::string>& broken) {
    std::vector<std::string> rules;
    for (const std::string& line : broken) rules.push_back(RuleOf(line));
    const RandomOrder smaller =
        Shrink(order, [&](const RandomOrder& candidate) { return BreaksAny(candidate, rules); }, kShrinkBudget);
    std::string text = Describe(order) + "\nbroke:" + Lines(broken);
    if (smaller.steps.size() < order.steps.size() || smaller.opening != order.opening)
        text += "\na smaller order that still fails:\n" + Describe(smaller) +
                "\nwhich broke:" + Lines(Unexpected(PlayOrder(smaller).broken));
    text += "\nplay it again: PT_RANDOM_SEED=" + std::to_string(order.seed) + " PT_RANDOM_ORDERS=1 ";
    if (!settings.let_in.empty()) text += "PT_RANDOM_LET_IN=" + settings.let_in + " ";
    return text + "test_pt_host_random_orders";
}

struct Figures {
    std::size_t orders = 0, settled = 0, steps = 0, requests = 0;
    std::size_t faults_armed = 0, faults_met = 0, host_faults = 0, retries = 0, retries_after_failure = 0;
    std::size_t operator_steps = 0, operator_not_allowed = 0;

    void Add(const RandomOrder& order, const PlayedOrder& played) {
        ++orders;
        settled += played.settled ? 1 : 0;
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
    const Settings settings = FromEnvironment();
    const auto started = std::chrono::steady_clock::now();
    Figures figures;
    int failures = 0;
    for (std::uint64_t n = 0; n < settings.count && failures < kFailuresShown; ++n) {
        const RandomOrder order = GenerateOrder(settings.first + n, settings.held_back);
        const PlayedOrder played = PlayOrder(order);
        figures.Add(order, played);
        if (settings.show) std::printf("%s\n", Describe(order).c_str());
        const std::vector<std::string> broken = Unexpected(played.broken);
        if (broken.empty()) continue;
        ++failures;
        ADD_FAILURE() << Report(settings, order, broken);
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("random orders from seed %llu: %zu orders (%zu settled), %zu steps, %zu requests; %zu faults armed, "
                "%zu met a request, %zu host raises or edge replies; %zu retries, %zu after a refusal; %zu operator "
                "steps at the form, %zu of them not allowed then; %.2f s\n",
                (unsigned long long)settings.first, figures.orders, figures.settled, figures.steps, figures.requests,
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
    for (std::uint64_t seed : {3ull, 77ull, 1234567ull, 0xFFFF'FFFF'FFFFull}) {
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
