// The whole orders of the service blank the sweep runs, each with what the checks after it
// need to know: the money the account opened with and the most a talk of the order may cost.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "tests/pt_host/sweep/sweep_run.h"

namespace pt::host::testing {

struct SweepOrder {
    std::string_view name;
    std::int64_t opening_balance;  // 1/100 currency units
    std::int64_t notes_price;      // the notes the order carries, charged once
    std::string_view settled_as;   // the host's order when nothing failed: archived, annulled
    void (*run)(SweepRun& run);
};

const std::vector<SweepOrder>& SweepOrders();

}  // namespace pt::host::testing
