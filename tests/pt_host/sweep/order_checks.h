// What must hold after an order, whatever its host did to it: no exception of the host's came
// back out of an export; the blank's status and history agree with what the host did with
// the order; the account lost exactly what the exchange's services were charged, each note
// and each begun interval of talk was charged once (an archived order all of them, any
// other none twice), and a settled order left no service open; the blank's text loads into
// a new blank that saves it back unchanged (the history may gain the line taking it adds).
//
// CheckAfterOrder runs every rule; the single rules are there for runs that make orders of
// their own and know what their orders cost.
#pragma once

#include <cstdint>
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

// What the exchange charges the called side: each minute begun and the notes' prices.
inline constexpr std::int64_t kIntervalPrice = 150;  // 1/100 currency units
inline constexpr std::int32_t kRateInterval = 60;    // seconds

// The most an order may cost: its notes once and each minute of `talk_seconds` begun once.
std::int64_t OrderCost(std::int64_t notes_price, std::int32_t talk_seconds);

// Whether the order is one the line (a rule broken by design) is about.
bool IsByDesign(const std::string& line);

// Each broken rule, as a line; empty when all hold. Disarms the run's fault first.
std::vector<std::string> CheckAfterOrder(SweepRun& run, const SweepOrder& order);

// The single rules, each adding the lines it finds broken. Disarm the run first.
void CheckStatus(SweepRun& run, std::vector<std::string>& broken);
// `opening_balance` and `notes_price` in 1/100 units; the talk is the run's last tick.
void CheckMoney(SweepRun& run, std::int64_t opening_balance, std::int64_t notes_price,
                std::vector<std::string>& broken);
void CheckResave(SweepRun& run, std::vector<std::string>& broken);

}  // namespace pt::host::testing
