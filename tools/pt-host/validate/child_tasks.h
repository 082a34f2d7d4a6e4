// The validator's work as tasks, for a child that is the program started again (Windows,
// where no child is forked): a check by its name, or the first look at the module.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "src/platform/child_process.h"

namespace pt::host {

platform::ChildTask CheckTask(std::string_view check_name, const std::string& module_path);
platform::ChildTask ProbeTask(const std::string& module_path);

// Does the task in this process and answers the child's exit code; nullopt when the task is
// none of the validator's.
std::optional<int> ServeValidateTask(const platform::ChildRequest& request);

}  // namespace pt::host
