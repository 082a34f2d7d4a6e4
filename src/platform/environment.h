// The process's environment variables, as a host sets them for a module it is about to load.
#pragma once

#include <optional>
#include <string>

namespace pt::platform {

// nullopt when the variable is not set.
std::optional<std::string> EnvironmentValue(const std::string& name);
// Sets the variable, or removes it for nullopt.
void SetEnvironmentValue(const std::string& name, const std::optional<std::string>& value);

}  // namespace pt::platform
