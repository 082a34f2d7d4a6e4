// What a process's exit code says when the process ended by an exception nobody handled.
#pragma once

#include <cstdint>
#include <string>

namespace pt::platform::win32 {

// "access violation" for 0xC0000005 and so on, "exception 0x..." for other exception codes;
// empty for an exit code a program returns itself.
std::string CrashName(std::uint32_t exit_code);

}  // namespace pt::platform::win32
