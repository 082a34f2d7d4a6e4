// The first look at a module file, in a child process like every check: can it be loaded,
// and which of the three exports does it have. Decides whether the module can be checked.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "src/platform/child_process.h"

namespace pt::host {

enum class ProbeOutcome {
    Ready,           // all three exports present
    MissingExports,  // some, not all
    NotLoadable,     // not a shared library this system can load
    NotAModule,      // loadable, but none of the three exports
    Lost             // loading crashed or hung
};

struct ProbeResult {
    ProbeOutcome outcome = ProbeOutcome::Lost;
    std::vector<std::string> missing;
    std::string detail;  // for Lost: what became of the loading
};

ProbeResult ProbeModule(const std::string& module_path, std::chrono::milliseconds time_limit);

// What the probe's child does, in this process; the child's exit code.
int ProbeHere(const std::string& module_path, const platform::ChildWriter& write);

}  // namespace pt::host
