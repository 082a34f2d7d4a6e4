// The validation table as printed: one row per check (check, what it checks, pass/FAIL/skip,
// figure or reason), then a summary line.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tools/pt-host/validate/check_row.h"

namespace pt::host {

void PrintReport(std::ostream& out, const std::string& module_path, const std::vector<CheckRow>& rows);

}  // namespace pt::host
