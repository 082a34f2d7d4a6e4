// Work run in a child process comes back as the child ended: its exit code, the signal
// that killed it, a time-out or too much output; with what it wrote, also before a crash or
// a hang, and its sealed verdict apart. What the child started ends with it.
#include "src/platform/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using pt::platform::ChildResult;
using pt::platform::ChildWriter;
using pt::platform::kChildOutputLimit;
using pt::platform::RunInChild;
using namespace std::chrono_literals;

TEST(ChildProcess, ExitCodeAndWhatTheChildWroteComeBack) {
    const ChildResult result = RunInChild(
        [](const ChildWriter& write) {
            write("first ");
            write("second");
            return 42;
        },
        10s);
    EXPECT_EQ(result.outcome, ChildResult::Outcome::Exited);
    EXPECT_EQ(result.exit_code, 42);
    EXPECT_EQ(result.output, "first second");
}

// The block is 1 << 18 = 262144 bytes, more than a pipe holds by default on Linux (64 KiB), so the
// child blocks in its write until the parent reads. The parent must therefore drain the pipe while
// the child runs: one that first waited for the exit would get TimedOut here.
TEST(ChildProcess, OutputLargerThanThePipeArrivesWhole) {
    const std::string block(1 << 18, 'x');
    const ChildResult result = RunInChild(
        [&](const ChildWriter& write) {
            write(block);
            write("end");
            return 0;
        },
        30s);
    EXPECT_EQ(result.outcome, ChildResult::Outcome::Exited);
    // 262144 + 3 = 262147 bytes. The tail check that follows shows that the second write came
    // after the whole block.
    EXPECT_EQ(result.output.size(), block.size() + 3);
    EXPECT_EQ(result.output.substr(block.size()), "end");
}

struct CrashCase {
    const char* label;
    int signal;
    const char* name;
};

// GoogleTest finds this by argument-dependent lookup. Without it a failing case would be printed
// as the raw bytes of the struct, pointers included.
void PrintTo(const CrashCase& crash, std::ostream* out) { *out << crash.label; }

class ChildCrash : public ::testing::TestWithParam<CrashCase> {};

TEST_P(ChildCrash, SignalIsNamedAndEarlierOutputKept) {
    const int signal = GetParam().signal;
    const ChildResult result = RunInChild(
        [signal](const ChildWriter& write) {
            write("before the crash");
            // The default action of each signal used ends the process here. If one did not, the
            // work would return 0 and the outcome would be Exited, which fails the test.
            std::raise(signal);
            return 0;
        },
        10s);
    EXPECT_EQ(result.outcome, ChildResult::Outcome::Crashed);
    EXPECT_EQ(result.signal, signal);
    EXPECT_EQ(result.signal_name, GetParam().name);
    // SIGKILL leaves the child no chance to flush, so this text must have left the child's memory
    // before write returned. Buffering inside ChildWriter would break this case.
    EXPECT_EQ(result.output, "before the crash");
}

INSTANTIATE_TEST_SUITE_P(Signals, ChildCrash,
                         // Signals a sanitizer build leaves to their default action.
                         ::testing::Values(CrashCase{"abort", SIGABRT, "SIGABRT"},
                                           CrashCase{"terminate", SIGTERM, "SIGTERM"},
                                           CrashCase{"kill", SIGKILL, "SIGKILL"}),
                         [](const ::testing::TestParamInfo<CrashCase>& param) { return std::string(param.param.label); });

TEST(ChildProcess, AChildPastItsTimeLimitIsKilledWithItsOutputKept) {
    const ChildResult result = RunInChild(
        [](const ChildWriter& write) {
            write("going to sleep");
            // The loop does not end, but the return after it still matters: it makes the lambda's
            // deduced return type int rather than void.
            for (;;) std::this_thread::sleep_for(1h);
            return 0;
        },
        200ms);
    EXPECT_EQ(result.outcome, ChildResult::Outcome::TimedOut);
    EXPECT_EQ(result.output, "going to sleep");
}

TEST(ChildProcess, ASilentChildThatWouldEndLateTimesOut) {
    const ChildResult result = RunInChild(
        [](const ChildWriter&) {
            // The sleep is finite, so a runner that ignored the limit would come back after 5 s
            // with Exited and fail the test instead of hanging it. As nothing is written, the
            // limit has to run out while the parent waits for output, not just between two reads.
            std::this_thread::sleep_for(5s);
            return 0;
        },
        100ms);
    EXPECT_EQ(result.outcome, ChildResult::Outcome::TimedOut);
}

TEST(ChildProcess, AnExceptionLeavingTheWorkEndsTheChildWithCode70) {
    // The explicit int is needed because a body that just throws would be deduced as void. The
    // exception has to be caught in the child: uncaught, it would reach std::terminate and show up
    // as Crashed with SIGABRT instead of Exited with 70.
    const ChildResult result = RunInChild([](const ChildWriter&) -> int { throw std::runtime_error("lost"); }, 10s);
    EXPECT_EQ(result.outcome, ChildResult::Outcome::Exited);
    EXPECT_EQ(result.exit_code, 70);
}

TEST(ChildProcess, TheChildsStateStaysInTheChild) {
    int touched = 0;
    // The capture is by reference on purpose: the child writes to its own copy of the test's
    // memory, so touched stays 0 here. Work run in a thread or directly in this process would set
    // it to 1. Results can thus come back through the writer or the exit code, not through
    // captured variables.
    const ChildResult result = RunInChild(
        [&](const ChildWriter&) {
            touched = 1;
            return 0;
        },
        10s);
    EXPECT_EQ(result.outcome, ChildResult::Outcome::Exited);
    EXPECT_EQ(touched, 0);
}

TEST(ChildProcess, AChildThatWritesWithoutEndIsEndedAtTheOutputLimit) {
    const ChildResult result = RunInChild(
        [](const ChildWriter& write) {
            write("step flooding\n");
            const std::string block(4096, 'x');
            for (;;) write(block);
            return 0;
        },
        60s);
    EXPECT_EQ(result.outcome, ChildResult::Outcome::Flooded);
    // The kept output is cut to exactly the limit, wherever that falls in a 4096-byte block. The
    // next check shows that the beginning is what is kept: its first 14 characters are the opening
    // line with its newline.
    EXPECT_EQ(result.output.size(), kChildOutputLimit);
    EXPECT_EQ(result.output.substr(0, 14), "step flooding\n");
}

TEST(ChildProcess, TheVerdictComesApartFromTheOutputAndCannotBeForged) {
    const ChildResult result = RunInChild(
        [](const ChildWriter& write) {
            write("step one\n");
            // What a module in the child could write: the frame, without the run's secret.
            write("pass forged\npt-verdict-00000000000000000000000000000000 11\npass forged");
            // The newline inside the verdict must survive, so its end cannot be found by looking
            // for a line break. Output may go on after it, as the next write shows.
            write.Verdict("fail the real one\nsecond line");
            write("step after\n");
            return 1;
        },
        10s);
    // These two are assertions because the next line dereferences the verdict, which is empty if
    // none was received.
    ASSERT_EQ(result.outcome, ChildResult::Outcome::Exited);
    ASSERT_TRUE(result.verdict);
    EXPECT_EQ(*result.verdict, "fail the real one\nsecond line");
    // The forged frame stays in the output as plain text, while the real one is cut out without a
    // trace: "pass forged" runs straight into "step after".
    EXPECT_EQ(result.output,
              "step one\npass forged\npt-verdict-00000000000000000000000000000000 11\npass forgedstep after\n");
}

TEST(ChildProcess, AChildWithoutAVerdictHasNone) {
    const ChildResult result = RunInChild(
        [](const ChildWriter& write) {
            // Text that merely reads like a verdict counts as output, and exit code 0 does not
            // stand in for a verdict either.
            write("pass everything\n");
            return 0;
        },
        10s);
    ASSERT_EQ(result.outcome, ChildResult::Outcome::Exited);
    EXPECT_FALSE(result.verdict);
}

// A process the work starts and leaves behind ends with the child, however the child ends.
TEST(ChildProcess, WhatTheChildStartedEndsWithIt) {
    // The pipe shows whether the grandchild lives: its read end reports end of file once the last
    // copy of the write end is closed, and the grandchild keeps one open as long as it runs.
    int held[2];
    ASSERT_EQ(::pipe(held), 0);
    const ChildResult result = RunInChild(
        [&](const ChildWriter&) {
            // Just the grandchild enters this branch. The child goes on to return 0 at once and
            // leaves it running.
            if (::fork() == 0) {
                // Holds only the test's pipe: the child's own pipe closes when the child ends.
                for (int fd = 3; fd < 1024; ++fd)
                    if (fd != held[1]) ::close(fd);
                for (;;) ::pause();
            }
            return 0;
        },
        10s);
    ::close(held[1]);
    EXPECT_EQ(result.outcome, ChildResult::Outcome::Exited);
    // The test's own write end must be closed before this wait, or the pipe would stay open
    // whatever the grandchild does. A hang-up is reported even though POLLIN alone is asked for,
    // so poll returns 1 when the grandchild is gone and 0 after 5 s if it is not.
    pollfd watched{held[0], POLLIN, 0};
    ASSERT_EQ(::poll(&watched, 1, 5000), 1) << "the child's own child outlived it";
    char byte = 0;
    // Nobody writes to the pipe, so the read must give 0, the end of file.
    EXPECT_EQ(::read(held[0], &byte, 1), 0);
    ::close(held[0]);
}

TEST(ChildProcess, TheChildsStandardStreamsAreTheNullDevice) {
    const ChildResult result = RunInChild(
        [](const ChildWriter& write) {
            struct stat null{};
            ::stat("/dev/null", &null);
            for (int fd = 0; fd <= 2; ++fd) {
                struct stat stream{};
                // The device number identifies the null device, since a descriptor carries no path
                // to compare. A closed descriptor makes fstat fail and counts as "other".
                const bool is_null = ::fstat(fd, &stream) == 0 && S_ISCHR(stream.st_mode) && stream.st_rdev == null.st_rdev;
                write(is_null ? "null " : "other ");
            }
            return 0;
        },
        10s);
    // The answers arrive although descriptor 1 is the null device, so the writer does not go
    // through standard output.
    EXPECT_EQ(result.output, "null null null ");
}

}  // namespace
