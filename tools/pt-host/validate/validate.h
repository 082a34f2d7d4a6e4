// `pt-host validate MODULE`: puts any payment-type module through the host protocol's
// checks, each in a child process with a time limit, and prints a table of the outcome.
#pragma once

#include <ostream>
#include <string>

namespace pt::host {

struct ValidateOptions {
    double time_limit_seconds = 10;  // for each check; 0 or less: this default; more than an hour is refused
};

// Runs every check against the module file (a relative path is taken from the current folder)
// in child processes; prints the table; returns 0 when all pass, 1 when one fails, 2 when the
// module cannot be checked at all or the time limit is none a clock can keep.
int RunValidate(const std::string& module_path, std::ostream& out, const ValidateOptions& options);

}  // namespace pt::host
