// A program started through the system's command processor (std::system): whether it is on
// PATH at all, and its arguments quoted for that processor.
#pragma once

#include <string>
#include <string_view>

namespace pt::platform {

// True when a folder of PATH holds the program (name without extension; on Windows the
// .exe file).
bool ProgramOnPath(std::string_view name);

// One argument as the command processor passes it on unchanged: the shell's single quotes
// on Linux; on Windows double quotes, which no path can hold.
std::string ShellQuoted(std::string_view argument);

}  // namespace pt::platform
