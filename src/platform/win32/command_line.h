// A command line for CreateProcess whose arguments the started program gets back exactly as
// given, by the splitting rules every Windows program's start-up code follows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pt::platform::win32 {

// One argument, quoted and escaped only where it needs it.
std::wstring QuotedArgument(std::wstring_view argument);

// The program's path (quoted, as the first word is read without escapes) and its arguments.
std::wstring CommandLine(std::wstring_view program, const std::vector<std::wstring>& arguments);

}  // namespace pt::platform::win32
