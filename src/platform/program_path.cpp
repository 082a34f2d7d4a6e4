// The search of PATH is the same on both systems but for the list delimiter and the program
// file's suffix; starting the program is each system's own (posix/ and win32/program_run.cpp).
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "src/platform/program_run.h"

namespace pt::platform {

namespace {

#if defined(_WIN32)
constexpr char kPathListDelimiter = ';';
constexpr std::string_view kProgramSuffix = ".exe";
#else
constexpr char kPathListDelimiter = ':';
constexpr std::string_view kProgramSuffix = "";
#endif

}  // namespace

std::optional<std::string> ProgramOnPath(std::string_view name) {
    const char* path = std::getenv("PATH");
    if (!path || name.empty()) return std::nullopt;
    const std::string folders = path;
    const std::string file = std::string(name) + std::string(kProgramSuffix);
    std::size_t at = 0;
    while (at <= folders.size()) {
        std::size_t end = folders.find(kPathListDelimiter, at);
        if (end == std::string::npos) end = folders.size();
        const std::filesystem::path folder(folders.substr(at, end - at));
        at = end + 1;
        if (!folder.is_absolute()) continue;
        std::error_code ec;
        const std::filesystem::path candidate = folder / file;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
    }
    return std::nullopt;
}

}  // namespace pt::platform
