// Starting a program on Windows: CreateProcessW with the program's exact path and a command
// line quoted for the program's own start-up code, no command processor (which would look in
// the current folder first, run scripts by PATHEXT and expand %NAME% inside quotes).
#include "src/platform/program_run.h"

#include <windows.h>

#include "src/platform/win32/command_line.h"
#include "src/platform/win32/wide_text.h"

namespace pt::platform {

ProgramExit RunProgram(const std::string& program, const std::vector<std::string>& arguments) {
    ProgramExit result;
    const std::wstring path = win32::ToWide(program);
    std::vector<std::wstring> wide;
    for (const std::string& argument : arguments) wide.push_back(win32::ToWide(argument));
    std::wstring command = win32::CommandLine(path, wide);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(path.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process)) {
        result.error = "cannot start " + program + ": error " + std::to_string(::GetLastError());
        return result;
    }
    ::CloseHandle(process.hThread);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    result.started = true;
    result.exit_code = ::GetExitCodeProcess(process.hProcess, &code) ? int(code) : -1;
    ::CloseHandle(process.hProcess);
    return result;
}

}  // namespace pt::platform
