// The suite's own program is the child the suite starts: asked for a task (by RunInChild), it
// does the task's work and ends; otherwise it runs the tests.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "src/platform/child_process.h"
#include "src/platform/win32/command_line.h"
#include "src/platform/win32/wide_text.h"

namespace {

using pt::platform::ChildRequest;
using namespace std::chrono_literals;

// Before GoogleTest sees the command line, main asks ChildRequestOf whether this process was
// started for a task. If so, the return value of Serve becomes the exit code and no test runs.
// Serve compares the task's name with one branch after another and sends its output through
// request.write; some branches return, others crash, write on or sleep until they are ended from
// outside. StartGrandchild starts this same program once more, with an argument that main answers
// by sleeping.
[[noreturn]] void SleepForever() {
    for (;;) std::this_thread::sleep_for(1h);
}

// A child of the child, left running; its process id goes back to the test.
void StartGrandchild(const ChildRequest& request) {
    wchar_t own[MAX_PATH];
    ::GetModuleFileNameW(nullptr, own, MAX_PATH);
    // main looks for the sleep switch in argv[2] and wants argc to be 3, so the filter must stay
    // in front of it. The filter "-*" excludes every test.
    std::wstring command = pt::platform::win32::CommandLine(own, {L"--gtest_filter=-*", L"--sleep-forever"});
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // On failure nothing is written, so the test receives no process id.
    if (!::CreateProcessW(own, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) return;
    request.write(std::to_string(process.dwProcessId));
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
}

int Serve(const ChildRequest& request) {
    const auto& task = request.task;
    const auto& args = task.arguments;
    if (task.name == "write") {
        // The last argument is the exit code, not text: {"a", "b", "3"} writes "a" and "b" and
        // returns 3. At least one argument is needed, because args.back() is read in any case.
        for (std::size_t i = 0; i + 1 < args.size(); ++i) request.write(args[i]);
        return std::atoi(args.back().c_str());
    }
    if (task.name == "echo") {
        // The bar closes each argument, so empty ones and inner spaces stay visible: {"a b", ""}
        // arrives as "a b||".
        for (const std::string& argument : args) request.write(argument + "|");
        return 0;
    }
    if (task.name == "big") {
        // 1 << 18 is 262144 bytes; the "end" after it shows that the output behind a large block
        // arrives too.
        request.write(std::string(1 << 18, 'x'));
        request.write("end");
        return 0;
    }
    if (task.name == "null-write") {
        request.write("before the crash");
        // The pointer itself is volatile, so the compiler has to read it and cannot reason from
        // its being null.
        int* volatile nowhere = nullptr;
        *nowhere = 1;
    }
    if (task.name == "raise") {
        request.write("before the crash");
        ::RaiseException(DWORD(std::stoul(args.at(0), nullptr, 16)), EXCEPTION_NONCONTINUABLE, 0, nullptr);
    }
    if (task.name == "sleep") {
        request.write("going to sleep");
        SleepForever();
    }
    if (task.name == "silent-sleep") {
        std::this_thread::sleep_for(60s);
        return 0;
    }
    if (task.name == "grandchild") {
        StartGrandchild(request);
        SleepForever();
    }
    if (task.name == "grandchild-and-exit") {
        StartGrandchild(request);
        return 0;
    }
    if (task.name == "flood") {
        const std::string block(4096, 'x');
        for (;;) request.write(block);
    }
    if (task.name == "verdict") {
        request.write("step one\n");
        request.write.Verdict("done");
        return 0;
    }
    if (task.name == "standard-handles") {
        for (const DWORD which : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
            const HANDLE handle = ::GetStdHandle(which);
            DWORD mode = 0;
            // A console is a character device as well, but GetConsoleMode succeeds on it; a
            // character device on which it fails is taken for the null device.
            const bool null = ::GetFileType(handle) == FILE_TYPE_CHAR && !::GetConsoleMode(handle, &mode);
            request.write(null ? "null " : "other ");
        }
        request.write(::GetConsoleWindow() == nullptr ? "no console" : "a console");
        return 0;
    }
    // A task name that matches no branch ends here, with a code of its own.
    return 99;
}

}  // namespace

int main(int argc, char** argv) {
    if (const auto request = pt::platform::ChildRequestOf(argc, argv)) return Serve(*request);
    if (argc == 3 && std::string(argv[2]) == "--sleep-forever") SleepForever();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
