// Runs a piece of work in a child process with a time limit, so that work which crashes or
// hangs (a foreign module, say) takes only the child down. The child sends text back through
// a pipe as it goes; what arrived before a crash is kept. On Linux the child is forked and
// runs the body; Windows forks no process, so there the child is the program itself started
// again, told by a task (a name and arguments) what to do, and its main serves the task.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <optional>
#include <string_view>
#include <vector>

namespace pt::platform {

// Sends text to the parent; returns at once once the bytes are in the pipe.
using ChildWriter = std::function<void(std::string_view)>;
// The work done in the child; its return value is the child's exit code (0-255).
using ChildBody = std::function<int(const ChildWriter& write)>;

struct ChildResult {
    enum class Outcome {
        Exited,    // ended by itself: exit_code holds its code
        Crashed,   // ended by a signal (Windows: an exception): signal and signal_name say which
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

// The exit code of a child whose work ended by an exception.
constexpr int kChildExceptionExitCode = 70;

// The same work as a body, said so that a fresh start of the program can do it.
struct ChildTask {
    std::string name;
    std::vector<std::string> arguments;
};

// Runs body in a new child process and waits at most time_limit for it to end. The child
// leaves without running the parent's exit handlers or flushing its buffered streams; an
// exception that escapes body ends it with exit code 70. On Windows the program is started
// again for task instead (NotStarted when task has no name).
ChildResult RunInChild(const ChildBody& body, std::chrono::milliseconds time_limit, const ChildTask& task = {});

// What a program started again by RunInChild is to do, and its way back to the parent.
struct ChildRequest {
    ChildTask task;
    ChildWriter write;
};

// The request this process was started for, from its command line; nullopt in a process that
// is no such child (always on Linux, where children are forked). The program's main asks this
// first and, given a request, returns what serving it returns (kChildExceptionExitCode when
// an exception escapes, as from a body).
std::optional<ChildRequest> ChildRequestOf(int argc, char** argv);

}  // namespace pt::platform
