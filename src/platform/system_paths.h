// What the operating system says about the running program; implemented per platform.
#pragma once

#include <string>

namespace pt::platform {

std::string SystemHostExecutablePath();
std::string SystemModulePath();
std::string SystemModuleFileName();

}  // namespace pt::platform
