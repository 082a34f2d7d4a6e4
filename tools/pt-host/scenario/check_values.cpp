// Comparing and recording expected values (check_values.h).
#include "tools/pt-host/scenario/check_values.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace pt::host {

// The empty tests matter because strtod reads "" as 0 with nothing left over, so "" would
// otherwise equal "0". A number must use up its whole text: "5" equals "5.00", but "5 min" equals
// only itself.
bool SameValue(const std::string& expected, const std::string& actual) {
    if (expected == actual) return true;
    char* end_e = nullptr;
    char* end_a = nullptr;
    const double e = std::strtod(expected.c_str(), &end_e);
    const double a = std::strtod(actual.c_str(), &end_a);
    return !expected.empty() && !actual.empty() && *end_e == 0 && *end_a == 0 && std::fabs(e - a) < 1e-9;
}

void AddCheck(std::vector<CheckResult>& checks, std::string what, std::string expected,
              std::optional<std::string> actual, bool contains) {
    // Worked out before `expected` is moved from below.
    const bool held = actual && (contains ? actual->find(expected) != std::string::npos : SameValue(expected, *actual));
    if (contains) what += " (contains)";
    checks.push_back({std::move(what), std::move(expected), actual.value_or("(none)"), held});
}

std::string Joined(const std::vector<std::string>& items) {
    std::string text = "[";
    // A size above 1 means text already follows the bracket, so a separator is due.
    for (const std::string& item : items) text += (text.size() > 1 ? ", " : "") + item;
    return text + "]";
}

}  // namespace pt::host
