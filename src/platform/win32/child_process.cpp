// Child processes on Windows, which forks none: the program starts its own executable again
// with --pt-child, the numbers of two inherited pipe handles (one for what the child writes
// back, one that brings it the run's seal and is closed at once) and the task. The child's
// standard handles are the null device, it has no console, and it inherits nothing else. The
// parent keeps the deadline and the output limit; the child and whatever it started run in a
// job that is ended as a whole however the child ends, and also when the parent goes. A crash
// is the exception code the child's exit code carries.
#include "src/platform/child_process.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <shellapi.h>
#include <string>
#include <thread>

#include "src/platform/child_verdict.h"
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

std::wstring ChildCommandLine(const std::wstring& program, HANDLE pipe, HANDLE seal, const ChildTask& task) {
    std::vector<std::wstring> arguments{win32::ToWide(kChildSwitch),
                                        std::to_wstring(reinterpret_cast<std::uintptr_t>(pipe)),
                                        std::to_wstring(reinterpret_cast<std::uintptr_t>(seal)),
                                        win32::ToWide(task.name)};
    for (const std::string& argument : task.arguments) arguments.push_back(win32::ToWide(argument));
    return win32::CommandLine(program, arguments);
}

// Reads what the pipe holds now, without waiting for more, at most one byte past the limit;
// false when it held nothing.
bool ReadSome(HANDLE pipe, std::string& output) {
    char buffer[4096];
    DWORD available = 0;
    if (!::PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) || available == 0) return false;
    const std::size_t room = kChildOutputLimit + 1 - std::min(output.size(), kChildOutputLimit);
    const DWORD want = DWORD(std::min({std::size_t(available), sizeof buffer, room}));
    DWORD got = 0;
    if (!::ReadFile(pipe, buffer, want, &got, nullptr) || got == 0) return false;
    output.append(buffer, got);
    return true;
}

enum class ReadEnd { Ended, TimedOut, Flooded };

// Reads what the child writes until it ends, the deadline passes or it writes too much. The
// deadline and the limit are looked at before every read: a writer that keeps the pipe full
// must not keep the parent reading.
ReadEnd ReadUntilEnded(HANDLE pipe, HANDLE process, Clock::time_point deadline, std::string& output) {
    for (;;) {
        if (output.size() > kChildOutputLimit) return ReadEnd::Flooded;
        if (Clock::now() >= deadline) return ReadEnd::TimedOut;
        if (ReadSome(pipe, output)) continue;
        if (::WaitForSingleObject(process, 1) == WAIT_OBJECT_0) return ReadEnd::Ended;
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

// A job whose processes all end when its last handle closes; nullptr when the system gives none.
HANDLE NewJob() {
    HANDLE job = ::CreateJobObjectW(nullptr, nullptr);
    if (job == nullptr) return nullptr;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    ::SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    return job;
}

// The handles a child is given: its two pipe ends and the null device for its standard
// handles; only these are inherited where the system can say so.
struct ChildHandles {
    HANDLE write = nullptr;
    HANDLE seal = nullptr;
    HANDLE null = nullptr;
};

class InheritList {
public:
    explicit InheritList(const ChildHandles& handles) : handles_{handles.write, handles.seal, handles.null} {
        SIZE_T size = 0;
        ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        storage_.resize(size);
        auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data());
        if (size == 0 || !::InitializeProcThreadAttributeList(list, 1, 0, &size)) return;
        if (!::UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_, sizeof handles_, nullptr,
                                         nullptr)) {
            ::DeleteProcThreadAttributeList(list);
            return;
        }
        list_ = list;
    }
    ~InheritList() {
        if (list_) ::DeleteProcThreadAttributeList(list_);
    }
    InheritList(const InheritList&) = delete;
    InheritList& operator=(const InheritList&) = delete;
    LPPROC_THREAD_ATTRIBUTE_LIST Get() const { return list_; }

private:
    HANDLE handles_[3];
    std::vector<char> storage_;
    LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
};

// Starts the child suspended and lets it run only once it is in the job.
bool Start(std::wstring& command, const std::wstring& program, const ChildHandles& handles, HANDLE job,
           PROCESS_INFORMATION& process, std::string& error) {
    InheritList inherit(handles);
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = handles.null;
    startup.StartupInfo.hStdOutput = handles.null;
    startup.StartupInfo.hStdError = handles.null;
    startup.lpAttributeList = inherit.Get();
    const DWORD flags = CREATE_SUSPENDED | DETACHED_PROCESS | (inherit.Get() ? EXTENDED_STARTUPINFO_PRESENT : 0);
    if (!::CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, flags, nullptr, nullptr,
                          &startup.StartupInfo, &process)) {
        error = SystemError("no child process", ::GetLastError());
        return false;
    }
    if (job == nullptr || !::AssignProcessToJobObject(job, process.hProcess)) {
        // Without a job nothing would end what the child starts: it is not let run.
        error = SystemError("no job for the child process", ::GetLastError());
        ::TerminateProcess(process.hProcess, kKilledExitCode);
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
        return false;
    }
    ::ResumeThread(process.hThread);
    ::CloseHandle(process.hThread);
    return true;
}

// Ends the child and everything it started, and waits for the child.
void EndAll(HANDLE job, HANDLE process) {
    ::TerminateJobObject(job, kKilledExitCode);
    ::WaitForSingleObject(process, 5000);
}

// Hands the seal over through a pipe of its own; the child reads it and closes the pipe
// before the task starts.
bool SendSeal(HANDLE pipe, const std::string& seal) {
    DWORD written = 0;
    return ::WriteFile(pipe, seal.data(), DWORD(seal.size()), &written, nullptr) && written == seal.size();
}

std::string ReceiveSeal(HANDLE pipe) {
    std::string seal;
    char buffer[64];
    DWORD got = 0;
    while (seal.size() < 256 && ::ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0)
        seal.append(buffer, got);
    ::CloseHandle(pipe);
    return seal;
}

HANDLE HandleFrom(const std::string& number) {
    char* end = nullptr;
    const unsigned long long value = std::strtoull(number.c_str(), &end, 10);
    if (end == number.c_str() || *end != '\0') return nullptr;
    return reinterpret_cast<HANDLE>(std::uintptr_t(value));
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
    Handle seal_read;
    Handle seal_write;
    if (!::CreatePipe(&read.value, &write.value, &inherited, 0) ||
        !::CreatePipe(&seal_read.value, &seal_write.value, &inherited, 0)) {
        result.error = SystemError("no pipe", ::GetLastError());
        return result;
    }
    ::SetHandleInformation(read.value, HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(seal_write.value, HANDLE_FLAG_INHERIT, 0);
    const std::string seal = NewChildSeal();
    if (!SendSeal(seal_write.value, seal)) {
        result.error = SystemError("no pipe", ::GetLastError());
        return result;
    }
    seal_write.Close();
    Handle null(::CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                              OPEN_EXISTING, 0, nullptr));
    if (null.value == INVALID_HANDLE_VALUE) {
        result.error = SystemError("no null device", ::GetLastError());
        return result;
    }
    std::wstring command = ChildCommandLine(program, write.value, seal_read.value, task);
    Handle job(NewJob());
    const auto deadline = Clock::now() + time_limit;
    PROCESS_INFORMATION process{};
    if (!Start(command, program, {write.value, seal_read.value, null.value}, job.value, process, result.error))
        return result;
    Handle child(process.hProcess);
    write.Close();  // the child's copy is the one left: the pipe breaks when the child's job ends
    seal_read.Close();
    null.Close();

    const ReadEnd end = ReadUntilEnded(read.value, child.value, deadline, result.output);
    EndAll(job.value, child.value);
    while (result.output.size() <= kChildOutputLimit && ReadSome(read.value, result.output)) {
    }
    if (end == ReadEnd::TimedOut) {
        result.outcome = ChildResult::Outcome::TimedOut;
    } else if (end == ReadEnd::Flooded || result.output.size() > kChildOutputLimit) {
        result.outcome = ChildResult::Outcome::Flooded;
    } else {
        DWORD exit_code = 0;
        ::GetExitCodeProcess(child.value, &exit_code);
        Describe(exit_code, result);
    }
    result.output.resize(std::min(result.output.size(), kChildOutputLimit));
    result.verdict = TakeVerdict(seal, result.output);
    return result;
}

std::optional<ChildRequest> ChildRequestOf(int argc, char** argv) {
    if (argc < 5 || argv[1] != kChildSwitch) return std::nullopt;
    const std::vector<std::string> arguments = WideArguments();
    if (arguments.size() < 5) return std::nullopt;
    HANDLE pipe = HandleFrom(arguments[2]);
    HANDLE seal_pipe = HandleFrom(arguments[3]);
    if (pipe == nullptr || seal_pipe == nullptr) return std::nullopt;
    // A crash ends the child at once with its code, with no error box for anyone to close.
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    ChildRequest request;
    request.task.name = arguments[4];
    request.task.arguments.assign(arguments.begin() + 5, arguments.end());
    request.write = ChildWriter([pipe](std::string_view text) { WriteAll(pipe, text); }, ReceiveSeal(seal_pipe));
    return request;
}

}  // namespace pt::platform
