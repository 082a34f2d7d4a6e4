// Runs a piece of work in a child process with a time limit, so that work which crashes or
// hangs (a foreign module, say) takes only the child down. The child sends text back through
// a pipe as it goes; what arrived before a crash is kept. On Linux the child is forked and
// runs the body; Windows forks no process, so there the child is the program itself started
// again, told by a task (a name and arguments) what to do, and its main serves the task.
//
// This contains work that is broken, not work that is hostile: whatever runs in the child
// can read the child's memory and handles. What it cannot do is hold the parent up (the
// time limit and the output limit both end it, and everything it started goes with it when
// it ends) or say the work's last word for it (the verdict is sealed with a secret of the run).
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pt::platform {

// The most a child may write back; more ends it.
constexpr std::size_t kChildOutputLimit = std::size_t(1) << 20;

// The child's way back to the parent.
class ChildWriter {
public:
    using Sink = std::function<void(std::string_view)>;

    ChildWriter() = default;
    // seal: the run's secret, which the parent recognises a verdict by.
    ChildWriter(Sink sink, std::string seal);

    // Progress, kept by the parent as it arrives; returns once the bytes are in the pipe.
    void operator()(std::string_view text) const;
    // The work's last word, sealed: anything else in the child writing to the same pipe
    // cannot make one.
    void Verdict(std::string_view text) const;

private:
    Sink sink_;
    std::string seal_;
};

// The work done in the child; its return value is the child's exit code (0-255).
using ChildBody = std::function<int(const ChildWriter& write)>;

struct ChildResult {
    enum class Outcome {
        Exited,      // ended by itself: exit_code holds its code
        Crashed,     // ended by a signal (Windows: an exception): signal and signal_name say which
        TimedOut,    // still running at the time limit: killed
        Flooded,     // wrote more than kChildOutputLimit: killed
        NotStarted   // no child could be made: error says why
    };
    Outcome outcome = Outcome::NotStarted;
    int exit_code = -1;
    int signal = 0;
    std::string signal_name;
    std::string error;
    std::string output;                  // what the child wrote, in order, up to the limit; no verdict
    std::optional<std::string> verdict;  // the last sealed verdict, when one arrived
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
// exception that escapes body ends it with exit code 70. Its standard input and output are
// the null device. Whatever the child started is ended with it, however it ends. On Windows
// the program is started again for task instead (NotStarted when task has no name).
ChildResult RunInChild(const ChildBody& body, std::chrono::milliseconds time_limit, const ChildTask& task = {});

// What a program started again by RunInChild is to do, and its way back to the parent.
struct ChildRequest {
    ChildTask task;
    ChildWriter write;
};

// The request this process was started for, from its command line; nullopt in a process that
// is no such child (always on Linux, where children are forked). The program's main asks this
// first, before anything foreign is loaded, and, given a request, returns what serving it
// returns (kChildExceptionExitCode when an exception escapes, as from a body).
std::optional<ChildRequest> ChildRequestOf(int argc, char** argv);

}  // namespace pt::platform
