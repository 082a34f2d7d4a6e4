// Starting a program on Linux: posix_spawn with the argument vector, no shell.
#include "src/platform/program_run.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace pt::platform {

ProgramExit RunProgram(const std::string& program, const std::vector<std::string>& arguments) {
    ProgramExit result;
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of words, so words must not grow or change from here
    // until the spawn.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns the error number itself instead of setting errno, and takes the path as
    // given, without searching PATH.
    const int error = ::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        result.error = std::string("cannot start ") + program + ": " + std::strerror(error);
        return result;
    }
    result.started = true;
    int status = 0;
    // A signal the caller handles can interrupt the wait, which is then taken up again.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace pt::platform
