// How an expectation compares and records its values: texts compare as texts, two numbers as
// numbers; a "contains" comparison finds the expected text inside the actual one. Shared by
// the checks of the `expect` step.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/pt-host/scenario/scenario.h"

namespace pt::host {

bool SameValue(const std::string& expected, const std::string& actual);

// One check: held when `actual` is there and equals `expected` (SameValue), or contains it
// when `contains`; a missing actual value shows as "(none)".
void AddCheck(std::vector<CheckResult>& checks, std::string what, std::string expected,
              std::optional<std::string> actual, bool contains = false);

// "[a, b, c]"
std::string Joined(const std::vector<std::string>& items);

}  // namespace pt::host
