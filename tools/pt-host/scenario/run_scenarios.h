// `pt-host run`: loads each scenario, runs it against the in-process plug-in or a module
// loaded by path, prints every failed expectation (file:line, step, expected, actual) and a
// summary line, and writes the JSON report when asked.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace pt::host {

struct RunOptions {
    std::string module_path;  // empty: the plug-in linked in
    bool trace = false;
    std::string out_dir = "pt-host-out";
    std::string report_path;  // empty: no report
    bool headless = false;    // the linked-in plug-in's form without windows, on Windows too
};

// 0 when every expectation holds, 1 when one fails, 2 when a scenario or the module could
// not run. Progress, failures and the summary go to `out`, load and run errors to `err`.
int RunScenarios(const std::vector<std::string>& files, const RunOptions& options, std::ostream& out,
                 std::ostream& err);

}  // namespace pt::host
