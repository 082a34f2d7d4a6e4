// Another program started directly, with no shell or command processor between: found only in
// the folders of PATH (never the current folder), and given its arguments exactly, so that no
// character of a path (quotes, %NAME%, $NAME, spaces) is read as anything but itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pt::platform {

// The program file in the first folder of PATH that holds it (name without extension; on
// Windows the .exe file only, never a script the command processor would run); folders that
// PATH gives relative or empty (the current folder, to a shell) are skipped.
std::optional<std::string> ProgramOnPath(std::string_view name);

struct ProgramExit {
    bool started = false;
    int exit_code = -1;  // when started: its exit code (-1 when it did not end by itself)
    std::string error;   // when not started: why
};

// Runs the program file with the arguments and waits for it to end. It shares the caller's
// standard streams and current folder.
ProgramExit RunProgram(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace pt::platform
