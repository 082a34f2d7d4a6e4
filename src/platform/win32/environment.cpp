// Setting environment variables through the C runtime, which sets the process's own block as
// well, so that a module loaded afterwards reads them whichever runtime it carries
// (environment.h).
#include "src/platform/environment.h"

#include <cstdlib>

namespace pt::platform {

void SetEnvironmentValue(const std::string& name, const std::optional<std::string>& value) {
    // An empty value removes the variable.
    ::_putenv_s(name.c_str(), value ? value->c_str() : "");
}

}  // namespace pt::platform
