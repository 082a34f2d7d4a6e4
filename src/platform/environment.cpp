// Reading an environment variable is the C library's on every system (environment.h); setting
// one is not, and lives with each system.
#include "src/platform/environment.h"

#include <cstdlib>

namespace pt::platform {

std::optional<std::string> EnvironmentValue(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (!value) return std::nullopt;
    return std::string(value);
}

}  // namespace pt::platform
