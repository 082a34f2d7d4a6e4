// Work run in a child process comes back as the child ended: its exit code, the signal
// that killed it, or a time-out; with everything it wrote, also before a crash or a hang.
#include "src/platform/child_process.h"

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

TEST(ChildProcess, OutputLargerThanThePipeArrivesWhole) {
    const std::string block(1 << 20, 'x');
    const ChildResult result = RunInChild(
        [&](const ChildWriter& write) {
            write(block);
            write("end");
            return 0;
        },
        30s);
    EXPECT_EQ(result.outcome, ChildResult::Outcome::Exited);
    EXPECT_EQ(result.output.size(), block.size() + 3);
    EXPECT_EQ(result.output.substr(block.size()), "end");
}

struct CrashCase {
    const char* label;
    int signal;
    const char* name;
};

void PrintTo(const CrashCase& crash, std::ostream* out) { *out << crash.label; }

class ChildCrash : public ::testing::TestWithParam<CrashCase> {};

TEST_P(ChildCrash, SignalIsNamedAndEarlierOutputKept) {
    const int signal = GetParam().signal;
    const ChildResult result = RunInChild(
        [signal](const ChildWriter& write) {
            write("before the crash");
            std::raise(signal);
            return 0;
        },
        10s);
    EXPECT_EQ(result.outcome, ChildResult::Outcome::Crashed);
    EXPECT_EQ(result.signal, signal);
    EXPECT_EQ(result.signal_name, GetParam().name);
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
            std::this_thread::sleep_for(5s);
            return 0;
        },
        100ms);
    EXPECT_EQ(result.outcome, ChildResult::Outcome::TimedOut);
}

TEST(ChildProcess, AnExceptionLeavingTheWorkEndsTheChildWithCode70) {
    const ChildResult result = RunInChild([](const ChildWriter&) -> int { throw std::runtime_error("lost"); }, 10s);
    EXPECT_EQ(result.outcome, ChildResult::Outcome::Exited);
    EXPECT_EQ(result.exit_code, 70);
}

TEST(ChildProcess, TheChildsStateStaysInTheChild) {
    int touched = 0;
    const ChildResult result = RunInChild(
        [&](const ChildWriter&) {
            touched = 1;
            return 0;
        },
        10s);
    EXPECT_EQ(result.outcome, ChildResult::Outcome::Exited);
    EXPECT_EQ(touched, 0);
}

}  // namespace
