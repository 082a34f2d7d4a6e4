// Child processes on Windows, which forks none: the program starts its own executable again
// with --pt-child, the number of an inherited pipe handle for what the child writes back,
// and the task. The parent keeps the deadline; the child and whatever it started run in a
// job that is ended as a whole when the deadline passes. A crash is the exception code the
// child's exit code carries.
#include "src/platform/child_process.h"

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <shellapi.h>
#include <string>
#include <thread>

#include "src/platform/win32/command_line.h"
#include "src/platform/win32/crash_names.h"
#include "src/platform/win32/wide_text.h"

namespace pt::platform {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kChildSwitch = "--pt-child";
constexpr UINT kKilledExitCode = 137;

struct Handle {
    HANDLE value = nullptr;
    Handle() = default;
    explicit Handle(HANDLE h) : value(h) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { Close(); }
    void Close() {
        if (value != nullptr && value != INVALID_HANDLE_VALUE) ::CloseHandle(value);
        value = nullptr;
    }
};

std::string SystemError(const char* what, DWORD code) {
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
        reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message = length ? win32::FromWide(std::wstring_view(text, length)) : "error " + std::to_string(code);
    ::LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
        message.pop_back();
    return std::string(what) + ": " + message;
}

std::wstring OwnExecutable() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
        if (length == 0) return std::wstring();
        if (length < buffer.size()) return buffer.substr(0, length);
        if (buffer.size() >= 32768) return std::wstring();
        buffer.resize(buffer.size() * 2);
    }
}

std::wstring ChildCommandLine(const std::wstring& program, HANDLE pipe, const ChildTask& task) {
    std::vector<std::wstring> arguments{win32::ToWide(kChildSwitch),
                                        std::to_wstring(reinterpret_cast<std::uintptr_t>(pipe)),
                                        win32::ToWide(task.name)};
    for (const std::string& argument : task.arguments) arguments.push_back(win32::ToWide(argument));
    return win32::CommandLine(program, arguments);
}

// Whatever the pipe holds now, without waiting for more.
void ReadAvailable(HANDLE pipe, std::string& output) {
    char buffer[4096];
    for (;;) {
        DWORD available = 0;
        if (!::PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) || available == 0) return;
        DWORD got = 0;
        const DWORD want = available < sizeof buffer ? available : DWORD(sizeof buffer);
        if (!::ReadFile(pipe, buffer, want, &got, nullptr) || got == 0) return;
        output.append(buffer, got);
    }
}

// Reads what the child writes until it ends or the deadline passes; true when it ended.
bool ReadUntilEnded(HANDLE pipe, HANDLE process, Clock::time_point deadline, std::string& output) {
    for (;;) {
        ReadAvailable(pipe, output);
        if (::WaitForSingleObject(process, 1) == WAIT_OBJECT_0) return true;
        if (Clock::now() >= deadline) return false;
    }
}

void Describe(DWORD exit_code, ChildResult& result) {
    const std::string crash = win32::CrashName(exit_code);
    if (!crash.empty()) {
        result.outcome = ChildResult::Outcome::Crashed;
        result.signal = int(exit_code);
        result.signal_name = crash;
        return;
    }
    result.outcome = ChildResult::Outcome::Exited;
    result.exit_code = int(exit_code);
}

// Starts the child suspended, in a job of its own when the system gives one, then lets it run.
bool Start(std::wstring& command, const std::wstring& program, HANDLE job, PROCESS_INFORMATION& process,
           bool& in_job, std::string& error) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (!::CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr,
                          nullptr, &startup, &process)) {
        error = SystemError("no child process", ::GetLastError());
        return false;
    }
    if (job != nullptr && !::AssignProcessToJobObject(job, process.hProcess)) job = nullptr;
    in_job = job != nullptr;
    ::ResumeThread(process.hThread);
    ::CloseHandle(process.hThread);
    return true;
}

void Kill(HANDLE job, bool in_job, HANDLE process) {
    if (!in_job || !::TerminateJobObject(job, kKilledExitCode)) ::TerminateProcess(process, kKilledExitCode);
    ::WaitForSingleObject(process, 5000);
}

void WriteAll(HANDLE pipe, std::string_view text) {
    while (!text.empty()) {
        DWORD written = 0;
        if (!::WriteFile(pipe, text.data(), DWORD(text.size()), &written, nullptr) || written == 0)
            return;  // the parent is gone; nobody is left to read
        text.remove_prefix(written);
    }
}

// The command line as the system splits it: argv is in the ANSI code page, which loses
// what a path may hold.
std::vector<std::string> WideArguments() {
    int count = 0;
    std::unique_ptr<wchar_t*, decltype(&::LocalFree)> words(::CommandLineToArgvW(::GetCommandLineW(), &count),
                                                             &::LocalFree);
    std::vector<std::string> arguments;
    if (!words) return arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(win32::FromWide(words.get()[i]));
    return arguments;
}

}  // namespace

ChildResult RunInChild(const ChildBody&, std::chrono::milliseconds time_limit, const ChildTask& task) {
    ChildResult result;
    if (task.name.empty()) {
        result.error = "the work names no task, and a Windows child can only be started for one";
        return result;
    }
    const std::wstring program = OwnExecutable();
    if (program.empty()) {
        result.error = SystemError("the program's own path is unknown", ::GetLastError());
        return result;
    }
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    Handle read;
    Handle write;
    if (!::CreatePipe(&read.value, &write.value, &inherited, 0)) {
        result.error = SystemError("no pipe", ::GetLastError());
        return result;
    }
    ::SetHandleInformation(read.value, HANDLE_FLAG_INHERIT, 0);
    std::wstring command = ChildCommandLine(program, write.value, task);
    Handle job(::CreateJobObjectW(nullptr, nullptr));
    const auto deadline = Clock::now() + time_limit;
    PROCESS_INFORMATION process{};
    bool in_job = false;
    if (!Start(command, program, job.value, process, in_job, result.error)) return result;
    Handle child(process.hProcess);
    write.Close();  // the child's copy is the one left: the pipe breaks when the child ends

    if (ReadUntilEnded(read.value, child.value, deadline, result.output)) {
        DWORD exit_code = 0;
        ::GetExitCodeProcess(child.value, &exit_code);
        Describe(exit_code, result);
    } else {
        Kill(job.value, in_job, child.value);
        result.outcome = ChildResult::Outcome::TimedOut;
    }
    ReadAvailable(read.value, result.output);
    return result;
}

std::optional<ChildRequest> ChildRequestOf(int argc, char** argv) {
    if (argc < 4 || argv[1] != kChildSwitch) return std::nullopt;
    const std::vector<std::string> arguments = WideArguments();
    if (arguments.size() < 4) return std::nullopt;
    char* end = nullptr;
    const unsigned long long number = std::strtoull(arguments[2].c_str(), &end, 10);
    if (end == arguments[2].c_str() || *end != '\0') return std::nullopt;
    // A crash ends the child at once with its code, with no error box for anyone to close.
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    HANDLE pipe = reinterpret_cast<HANDLE>(std::uintptr_t(number));
    ChildRequest request;
    request.task.name = arguments[3];
    request.task.arguments.assign(arguments.begin() + 4, arguments.end());
    request.write = [pipe](std::string_view text) { WriteAll(pipe, text); };
    return request;
}

}  // namespace pt::platform
