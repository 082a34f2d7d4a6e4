// An unhandled exception ends a process with the exception's code as its exit code. Those
// codes have the error severity (the top two bits set), or are the breakpoint; a program's
// own exit code never reaches them in practice.
#include "src/platform/win32/crash_names.h"

#include <array>
#include <cstdio>
#include <utility>

namespace pt::platform::win32 {

namespace {

constexpr std::array<std::pair<std::uint32_t, const char*>, 12> kNames{{
    {0xC0000005u, "access violation"},
    {0xC0000006u, "page error"},
    {0xC000001Du, "illegal instruction"},
    {0xC0000025u, "noncontinuable exception"},
    {0xC000008Cu, "array bounds exceeded"},
    {0xC000008Eu, "floating-point division by zero"},
    {0xC0000094u, "integer division by zero"},
    {0xC0000095u, "integer overflow"},
    {0xC0000096u, "privileged instruction"},
    {0xC00000FDu, "stack overflow"},
    {0xC0000374u, "heap corruption"},
    {0xC0000409u, "stack buffer overrun"},
}};

constexpr std::uint32_t kBreakpoint = 0x80000003u;

}  // namespace

std::string CrashName(std::uint32_t exit_code) {
    for (const auto& [code, name] : kNames)
        if (code == exit_code) return name;
    if (exit_code == kBreakpoint) return "breakpoint";
    if ((exit_code & 0xC0000000u) != 0xC0000000u) return "";
    char text[32];
    std::snprintf(text, sizeof text, "exception 0x%08X", unsigned(exit_code));
    return text;
}

}  // namespace pt::platform::win32
