// Child processes on Linux: fork, a pipe for what the child writes back, and a deadline and
// an output limit kept by the parent. The child leads a process group of its own, which the
// parent kills as a whole however the child ends, so that nothing it started outlives it.
#include "src/platform/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

#include "src/platform/child_verdict.h"

namespace pt::platform {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPollMs = 10;

void WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return;  // the parent is gone; nobody is left to read
        }
        text.remove_prefix(std::size_t(written));
    }
}

// The child's standard streams are not the parent's: what a module prints or reads stays
// away from the parent's terminal and input.
void DetachStandardStreams() {
    const int null = ::open("/dev/null", O_RDWR);
    if (null < 0) return;
    for (int fd = 0; fd <= 2; ++fd) ::dup2(null, fd);
    if (null > 2) ::close(null);
}

[[noreturn]] void RunChild(const ChildBody& body, int write_fd, const std::string& seal) {
    ::setpgid(0, 0);
    DetachStandardStreams();
    int code = kChildExceptionExitCode;
    try {
        code = body(ChildWriter([write_fd](std::string_view text) { WriteAll(write_fd, text); }, seal));
    } catch (...) {
        code = kChildExceptionExitCode;
    }
    ::close(write_fd);
    ::_exit(code & 0xFF);
}

int MillisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

// Reads what is there, at most one byte past the limit; false at end of data or when nothing
// is there now.
bool ReadSome(int fd, std::string& output) {
    char buffer[4096];
    const std::size_t room = kChildOutputLimit + 1 - std::min(output.size(), kChildOutputLimit);
    const ssize_t got = ::read(fd, buffer, std::min(room, sizeof buffer));
    if (got <= 0) return false;
    output.append(buffer, std::size_t(got));
    return true;
}

// True once the child has ended; it is left unreaped, so that its process group stays its own.
bool HasEnded(pid_t pid) {
    siginfo_t info{};
    if (::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return errno != EINTR;
    return info.si_pid == pid;
}

enum class ReadEnd { Ended, TimedOut, Flooded };

// Reads what the child writes until it ends, the deadline passes or it writes too much. The
// deadline and the limit are looked at before every read: a writer that keeps the pipe full
// must not keep the parent reading.
ReadEnd ReadUntilEnded(int fd, pid_t pid, Clock::time_point deadline, std::string& output) {
    bool open = true;
    for (;;) {
        if (output.size() > kChildOutputLimit) return ReadEnd::Flooded;
        if (Clock::now() >= deadline) return ReadEnd::TimedOut;
        if (open) {
            pollfd watched{fd, POLLIN, 0};
            const int ready = ::poll(&watched, 1, std::min(kPollMs, MillisecondsLeft(deadline)));
            if (ready > 0) {
                if (ReadSome(fd, output)) continue;
                open = false;  // end of data: whoever held the pipe has closed it
            }
        }
        if (HasEnded(pid)) return ReadEnd::Ended;
        if (!open) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// What is left in the pipe once the child's group is gone, up to the limit.
void Drain(int fd, std::string& output) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    while (output.size() <= kChildOutputLimit && ReadSome(fd, output)) {
    }
}

// Ends the child's process group (the child may be a zombie that still holds the group's
// number: it is reaped only after) and reaps the child.
int EndGroupAndReap(pid_t pid, bool kill_child) {
    ::kill(-pid, SIGKILL);
    if (kill_child) ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

void Describe(int status, ChildResult& result) {
    if (WIFSIGNALED(status)) {
        result.outcome = ChildResult::Outcome::Crashed;
        result.signal = WTERMSIG(status);
        const char* name = ::sigabbrev_np(result.signal);
        result.signal_name = name ? std::string("SIG") + name : "signal " + std::to_string(result.signal);
        return;
    }
    result.outcome = ChildResult::Outcome::Exited;
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

ChildResult RunInChild(const ChildBody& body, std::chrono::milliseconds time_limit, const ChildTask&) {
    ChildResult result;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        result.error = std::string("no pipe: ") + std::strerror(errno);
        return result;
    }
    const std::string seal = NewChildSeal();
    const auto deadline = Clock::now() + time_limit;
    const pid_t pid = ::fork();
    if (pid < 0) {
        result.error = std::string("no child process: ") + std::strerror(errno);
        ::close(fds[0]);
        ::close(fds[1]);
        return result;
    }
    if (pid == 0) {
        ::close(fds[0]);
        RunChild(body, fds[1], seal);
    }
    ::setpgid(pid, pid);  // also here: the child may not have got that far yet
    ::close(fds[1]);

    const ReadEnd end = ReadUntilEnded(fds[0], pid, deadline, result.output);
    const int status = EndGroupAndReap(pid, end != ReadEnd::Ended);
    Drain(fds[0], result.output);
    ::close(fds[0]);
    if (end == ReadEnd::TimedOut) result.outcome = ChildResult::Outcome::TimedOut;
    else if (end == ReadEnd::Flooded || result.output.size() > kChildOutputLimit)
        result.outcome = ChildResult::Outcome::Flooded;
    else Describe(status, result);
    result.output.resize(std::min(result.output.size(), kChildOutputLimit));
    result.verdict = TakeVerdict(seal, result.output);
    return result;
}

// Children are forked here: no program is ever started as one.
std::optional<ChildRequest> ChildRequestOf(int, char**) { return std::nullopt; }

}  // namespace pt::platform
