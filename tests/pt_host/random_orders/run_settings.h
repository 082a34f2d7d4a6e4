// What a run of random orders plays, read from the environment so that the test command
// plays its default and a tester more, or one order again:
//   PT_RANDOM_ORDERS  how many orders (2000 unless given)
//   PT_RANDOM_SEED    the first order's seed (1 unless given); order n has the seed + n
//   PT_RANDOM_SHOW=1  prints every order's steps, failing or not
//   PT_RANDOM_LET_IN  flows held back for faults not yet mended, to let in again by name
//                     (random_order.h), e.g. "second-side-b,noteless"
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pt::host::testing {

struct RunSettings {
    std::uint64_t count = 2000;
    std::uint64_t first_seed = 1;
    bool show = false;
    std::string let_in;
    unsigned held_back = 0;
    std::vector<std::string> errors;  // settings that could not be read, and what is used instead

    // The command that plays the order of `seed` again, as this run made it.
    std::string ReplayCommand(std::uint64_t seed) const;
};

RunSettings RunSettingsFromEnvironment();

}  // namespace pt::host::testing
