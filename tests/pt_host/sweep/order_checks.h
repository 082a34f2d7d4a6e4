// What must hold after an order, whatever its host did to it: no exception of the host's came
// back out of an export; the blank's status and history agree with what the host did with
// the order; the account lost exactly what the exchange's services were charged, no service
// was charged for more than the talk and the notes, and a settled order left no service
// open; the blank's text loads into a new blank that saves it back unchanged (the history
// may gain the line taking it adds).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/pt_host/sweep/sweep_orders.h"
#include "tests/pt_host/sweep/sweep_run.h"

namespace pt::host::testing {

// Two rules the plug-in breaks by design in every run, reported apart: archiving closes only
// the called side's service (the caller's side is free and stays started), and a settled
// order's text loaded into a new blank is taken into service again.
inline constexpr std::string_view kCallerSideOutlivesArchive = "the caller's side service outlives the archive";
inline constexpr std::string_view kSettledOrderRetaken = "a settled order loaded into a new blank is in service";
inline constexpr std::string_view kServiceLeftOpen = "a settled order left open its service ";

// Each broken rule, as a line; empty when all hold. Disarms the run's fault first.
std::vector<std::string> CheckAfterOrder(SweepRun& run, const SweepOrder& order);

}  // namespace pt::host::testing
