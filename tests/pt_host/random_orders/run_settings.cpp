/*
 * Turns environment variables into the settings of a run, and a seed back into the command that
 * replays its order. A value that cannot be read does not stop the run: the default stays and a
 * message naming the variable is added to the errors.
 */
#include "tests/pt_host/random_orders/run_settings.h"

#include <cstdlib>

#include "tests/pt_host/random_orders/random_order.h"

namespace pt::host::testing {

namespace {

std::uint64_t Number(const char* name, std::uint64_t fallback, std::vector<std::string>& errors) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    char* end = nullptr;
    // Base 0 goes by the prefix: 0x10 reads as 16 and 010 as 8. A leftover character, as in 20k,
    // keeps end off the terminator, so the fallback is used.
    const unsigned long long value = std::strtoull(text, &end, 0);
    if (*end == '\0') return value;
    errors.push_back(std::string(name) + "=" + text + " is not a number; " + std::to_string(fallback) + " is used");
    return fallback;
}

}  // namespace

std::string RunSettings::ReplayCommand(std::uint64_t seed) const {
    std::string command = "PT_RANDOM_SEED=" + std::to_string(seed) + " PT_RANDOM_ORDERS=1 ";
    if (!let_in.empty()) command += "PT_RANDOM_LET_IN=" + let_in + " ";
    return command + "build/tests/pt_host/test_pt_host_random_orders";
}

RunSettings RunSettingsFromEnvironment() {
    RunSettings settings;
    settings.count = Number("PT_RANDOM_ORDERS", settings.count, settings.errors);
    settings.first_seed = Number("PT_RANDOM_SEED", settings.first_seed, settings.errors);
    settings.show = Number("PT_RANDOM_SHOW", 0, settings.errors) != 0;
    settings.held_back = kHeldBackNow;
    const char* let_in = std::getenv("PT_RANDOM_LET_IN");
    if (!let_in || !*let_in) return settings;
    unsigned flows = 0;
    if (ParseFlows(let_in, flows)) {
        // Stored only once it has parsed, because ReplayCommand repeats it word for word.
        settings.let_in = let_in;
        settings.held_back &= ~flows;
    } else {
        settings.errors.push_back(std::string("PT_RANDOM_LET_IN=") + let_in + " names a flow not held back; none is let in");
    }
    return settings;
}

}  // namespace pt::host::testing
