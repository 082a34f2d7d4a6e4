// Runs a piece of work in a child process with a time limit, so that work which crashes or
// hangs (a foreign module, say) takes only the child down. The child sends text back through
// a pipe as it goes; what arrived before a crash is kept. Implemented for Linux only
// (platform/posix); the Windows build of the workbench does not exist yet and has no
// implementation of this interface.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace pt::platform {

// Sends text to the parent; returns at once once the bytes are in the pipe.
using ChildWriter = std::function<void(std::string_view)>;
// The work done in the child; its return value is the child's exit code (0-255).
using ChildBody = std::function<int(const ChildWriter& write)>;

struct ChildResult {
    enum class Outcome {
        Exited,    // ended by itself: exit_code holds its code
        Crashed,   // ended by a signal: signal and signal_name say which
        TimedOut,  // still running at the time limit: killed
        NotStarted // no child could be made: error says why
    };
    Outcome outcome = Outcome::NotStarted;
    int exit_code = -1;
    int signal = 0;
    std::string signal_name;
    std::string error;
    std::string output;  // everything the child wrote, in order
};

// Runs body in a new child process and waits at most time_limit for it to end. The child
// leaves without running the parent's exit handlers or flushing its buffered streams; an
// exception that escapes body ends it with exit code 70.
ChildResult RunInChild(const ChildBody& body, std::chrono::milliseconds time_limit);

}  // namespace pt::platform
