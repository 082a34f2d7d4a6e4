// Child processes on Linux: fork, a pipe for what the child writes back, and a deadline
// kept by the parent, which kills the child's whole process group when it passes.
#include "src/platform/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace pt::platform {

namespace {

using Clock = std::chrono::steady_clock;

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

[[noreturn]] void RunChild(const ChildBody& body, int write_fd) {
    ::setpgid(0, 0);
    int code = kChildExceptionExitCode;
    try {
        code = body([write_fd](std::string_view text) { WriteAll(write_fd, text); });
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

// Reads until the child closes its end or the deadline passes; true at end of data.
bool ReadUntilClosed(int fd, Clock::time_point deadline, std::string& output) {
    char buffer[4096];
    for (;;) {
        pollfd watched{fd, POLLIN, 0};
        const int ready = ::poll(&watched, 1, MillisecondsLeft(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return true;
        output.append(buffer, std::size_t(got));
    }
}

// What is left in the pipe once the child is gone.
void Drain(int fd, std::string& output) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return;
        output.append(buffer, std::size_t(got));
    }
}

// Waits for the child to end until the deadline; true when it ended.
bool WaitUntil(pid_t pid, Clock::time_point deadline, int& status) {
    for (;;) {
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid) return true;
        if (ended < 0 && errno != EINTR) return true;  // nothing to wait for
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void KillAndReap(pid_t pid, int& status) {
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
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
        RunChild(body, fds[1]);
    }
    ::setpgid(pid, pid);  // also here: the child may not have got that far yet
    ::close(fds[1]);

    int status = 0;
    const bool closed = ReadUntilClosed(fds[0], deadline, result.output);
    if (closed && WaitUntil(pid, deadline, status)) {
        Describe(status, result);
    } else {
        KillAndReap(pid, status);
        result.outcome = ChildResult::Outcome::TimedOut;
    }
    Drain(fds[0], result.output);
    ::close(fds[0]);
    return result;
}

// Children are forked here: no program is ever started as one.
std::optional<ChildRequest> ChildRequestOf(int, char**) { return std::nullopt; }

}  // namespace pt::platform
