// Task names and arguments are the program's own business: only a parent of the same
// executable ever writes them.
#include "tools/pt-host/validate/child_tasks.h"

#include <algorithm>

#include "tools/pt-host/validate/check_runner.h"
#include "tools/pt-host/validate/checks.h"
#include "tools/pt-host/validate/module_probe.h"

namespace pt::host {

namespace {

// Carries the validator's work to a child process as a task name with text arguments. CheckTask
// and ProbeTask pack the work in the parent; ServeValidateTask unpacks it in the child, runs the
// check or the probe and returns the exit code. Both sides must keep the same names, argument
// counts and order.
constexpr std::string_view kCheckTask = "validate-check";
constexpr std::string_view kProbeTask = "validate-probe";

std::optional<int> Serve(const platform::ChildRequest& request) {
    const platform::ChildTask& task = request.task;
    if (task.name == kProbeTask && task.arguments.size() == 1) return ProbeHere(task.arguments[0], request.write);
    // No value, as opposed to an exit code, means the request is not a task served here; an
    // unknown check name ends the same way.
    if (task.name != kCheckTask || task.arguments.size() != 2) return std::nullopt;
    const auto& checks = AllChecks();
    const auto check = std::find_if(checks.begin(), checks.end(),
                                    [&](const CheckDefinition& c) { return c.name == task.arguments[0]; });
    if (check == checks.end()) return std::nullopt;
    return RunCheckHere(*check, task.arguments[1], request.write);
}

}  // namespace

platform::ChildTask CheckTask(std::string_view check_name, const std::string& module_path) {
    return {std::string(kCheckTask), {std::string(check_name), module_path}};
}

platform::ChildTask ProbeTask(const std::string& module_path) { return {std::string(kProbeTask), {module_path}}; }

std::optional<int> ServeValidateTask(const platform::ChildRequest& request) {
    try {
        // RunCheckHere handles only std::exception, so anything else a check throws, or whatever
        // escapes the probe, becomes an exit code here.
        return Serve(request);
    } catch (...) {
        return platform::kChildExceptionExitCode;
    }
}

}  // namespace pt::host
