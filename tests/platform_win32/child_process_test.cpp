// Work in a child on Windows: the suite's program started again for a task (its tasks are in
// child_tasks_main.cpp). The child's exit code, its exception, a time-out or too much output
// comes back, with what it wrote, also before a crash or a hang, and its sealed verdict apart;
// its arguments arrive exactly as sent; it has the null device for its standard handles and
// no console; what it started ends with it.
#include "src/platform/child_process.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "src/base/cp1251_literal.h"

namespace {

using pt::platform::ChildResult;
using pt::platform::ChildTask;
using namespace std::chrono_literals;
using pt::base::operator""_w1251;

// A start of a program under the emulated Wine takes a second or more: limits are generous.
constexpr auto kLimit = 60s;

ChildResult RunTask(ChildTask task, std::chrono::milliseconds limit = kLimit) {
    return pt::platform::RunInChild({}, limit, task);
}

TEST(ChildProcessWin32, ExitCodeAndWhatTheChildWroteComeBack) {
    const ChildResult result = RunTask({"write", {"first ", "second", "42"}});
    ASSERT_EQ(result.outcome, ChildResult::Outcome::Exited) << result.error;
    EXPECT_EQ(result.exit_code, 42);
    EXPECT_EQ(result.output, "first second");
}

TEST(ChildProcessWin32, ArgumentsArriveExactlyAsSent) {
    const std::vector<std::string> arguments{"",
                                             "plain",
                                             "two words",
                                             "a \"quoted\" word",
                                             "C:\\folder with space\\",
                                             "back\\\\\"slashes",
                                             "\\\\server\\share\\",
                                             "tab\there",
                                             std::string("Папка Ёлки"_w1251)};
    const ChildResult result = RunTask({"echo", arguments});
    ASSERT_EQ(result.outcome, ChildResult::Outcome::Exited) << result.error;
    std::string expected;
    for (const std::string& argument : arguments) expected += argument + "|";
    EXPECT_EQ(result.output, expected);
}

TEST(ChildProcessWin32, OutputLargerThanThePipeArrivesWhole) {
    const ChildResult result = RunTask({"big", {}});
    ASSERT_EQ(result.outcome, ChildResult::Outcome::Exited) << result.error;
    EXPECT_EQ(result.output.size(), std::size_t(1 << 18) + 3);
    EXPECT_EQ(result.output.substr(1 << 18), "end");
}

// The exception a crash raises comes back named from the child's exit code.
struct CrashCase {
    const char* code;
    const char* name;
};

class ChildCrashWin32 : public ::testing::TestWithParam<CrashCase> {};

TEST_P(ChildCrashWin32, ExceptionIsNamedAndEarlierOutputKept) {
    const ChildResult result = RunTask({"raise", {GetParam().code}});
    ASSERT_EQ(result.outcome, ChildResult::Outcome::Crashed) << result.exit_code << " " << result.error;
    EXPECT_EQ(unsigned(result.signal), std::stoul(GetParam().code, nullptr, 16));
    EXPECT_EQ(result.signal_name, GetParam().name);
    EXPECT_EQ(result.output, "before the crash");
}

INSTANTIATE_TEST_SUITE_P(Exceptions, ChildCrashWin32,
                         ::testing::Values(CrashCase{"C0000005", "access violation"},
                                           CrashCase{"C00000FD", "stack overflow"},
                                           CrashCase{"80000003", "breakpoint"},
                                           CrashCase{"E0001234", "exception 0xE0001234"}),
                         [](const ::testing::TestParamInfo<CrashCase>& param) { return std::string(param.param.code); });

// A real fault, as the system reports it (Wine under qemu-i386 reports a write to address 0
// as an illegal instruction, native Windows as an access violation).
TEST(ChildProcessWin32, AFaultingChildCrashesWithItsOutputKept) {
    const ChildResult result = RunTask({"null-write", {}});
    ASSERT_EQ(result.outcome, ChildResult::Outcome::Crashed) << result.exit_code << " " << result.error;
    EXPECT_NE(result.signal_name, "");
    EXPECT_EQ(result.output, "before the crash");
}

TEST(ChildProcessWin32, AChildPastItsTimeLimitIsKilledWithItsOutputKept) {
    const ChildResult result = RunTask({"sleep", {}}, 15s);
    EXPECT_EQ(result.outcome, ChildResult::Outcome::TimedOut);
    EXPECT_EQ(result.output, "going to sleep");
}

TEST(ChildProcessWin32, ASilentChildThatWouldEndLateTimesOut) {
    const auto started = std::chrono::steady_clock::now();
    const ChildResult result = RunTask({"silent-sleep", {}}, 3s);
    EXPECT_EQ(result.outcome, ChildResult::Outcome::TimedOut);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 30s);
}

// The process the child started, by the id the child wrote, has ended (or is gone).
void ExpectEnded(const ChildResult& result) {
    ASSERT_FALSE(result.output.empty()) << "the child started no process of its own";
    const DWORD id = DWORD(std::stoul(result.output));
    HANDLE grandchild = ::OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, id);
    if (grandchild == nullptr) return;  // gone already
    const bool ended = ::WaitForSingleObject(grandchild, 5000) == WAIT_OBJECT_0;
    EXPECT_TRUE(ended) << "the child's own child outlived it";
    if (!ended) ::TerminateProcess(grandchild, 1);
    ::CloseHandle(grandchild);
}

// What the child started goes with it, as a process group does on Linux, however it ends.
TEST(ChildProcessWin32, WhatTheChildStartedEndsWithIt) {
    const ChildResult result = RunTask({"grandchild", {}}, 15s);
    ASSERT_EQ(result.outcome, ChildResult::Outcome::TimedOut);
    ExpectEnded(result);
}

TEST(ChildProcessWin32, WhatTheChildStartedEndsWithItAlsoWhenItEndsByItself) {
    const ChildResult result = RunTask({"grandchild-and-exit", {}});
    ASSERT_EQ(result.outcome, ChildResult::Outcome::Exited) << result.error;
    ExpectEnded(result);
}

TEST(ChildProcessWin32, AChildThatWritesWithoutEndIsEndedAtTheOutputLimit) {
    const ChildResult result = RunTask({"flood", {}});
    EXPECT_EQ(result.outcome, ChildResult::Outcome::Flooded);
    EXPECT_EQ(result.output.size(), pt::platform::kChildOutputLimit);
}

TEST(ChildProcessWin32, TheVerdictComesApartFromTheOutput) {
    const ChildResult result = RunTask({"verdict", {}});
    ASSERT_EQ(result.outcome, ChildResult::Outcome::Exited) << result.error;
    ASSERT_TRUE(result.verdict);
    EXPECT_EQ(*result.verdict, "done");
    EXPECT_EQ(result.output, "step one\n");
}

TEST(ChildProcessWin32, TheChildHasTheNullDeviceForItsStandardHandlesAndNoConsole) {
    const ChildResult result = RunTask({"standard-handles", {}});
    ASSERT_EQ(result.outcome, ChildResult::Outcome::Exited) << result.error;
    EXPECT_EQ(result.output, "null null null no console");
}

TEST(ChildProcessWin32, WorkThatNamesNoTaskIsNotStarted) {
    const ChildResult result = RunTask({"", {"argument"}});
    EXPECT_EQ(result.outcome, ChildResult::Outcome::NotStarted);
    EXPECT_NE(result.error, "");
}

TEST(ChildProcessWin32, AProgramStartedNormallyIsNoChild) {
    char program[] = "test_platform_win32.exe";
    char flag[] = "--gtest_filter=*";
    char* argv[] = {program, flag, nullptr};
    EXPECT_FALSE(pt::platform::ChildRequestOf(2, argv));
}

}  // namespace
