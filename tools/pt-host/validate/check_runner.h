// Runs one check in a child process and turns what became of the child (its report, its
// crash, its hang) into a row of the table.
#pragma once

#include <chrono>
#include <string>

#include "src/platform/child_process.h"
#include "tools/pt-host/validate/check_row.h"
#include "tools/pt-host/validate/checks.h"

namespace pt::host {

CheckRow RunCheck(const CheckDefinition& check, const std::string& module_path, std::chrono::milliseconds time_limit);

// What the child does: runs the check in this process, reporting through write; the child's
// exit code.
int RunCheckHere(const CheckDefinition& check, const std::string& module_path, const platform::ChildWriter& write);

// What a child that ended without reporting became, placed at the last step it reported:
// "crashed with SIGSEGV during: PM_TICK".
std::string DescribeLoss(const platform::ChildResult& child, std::chrono::milliseconds time_limit);

}  // namespace pt::host
