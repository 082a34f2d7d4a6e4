// Setting environment variables through the POSIX C library (environment.h).
#include "src/platform/environment.h"

#include <cstdlib>

namespace pt::platform {

void SetEnvironmentValue(const std::string& name, const std::optional<std::string>& value) {
    if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
    else
        ::unsetenv(name.c_str());
}

}  // namespace pt::platform
