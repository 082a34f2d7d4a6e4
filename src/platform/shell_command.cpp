// Only the separators and the quoting differ between the systems; std::system and the
// environment are the standard library's on both.
#include "src/platform/shell_command.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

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

bool ProgramOnPath(std::string_view name) {
    const char* path = std::getenv("PATH");
    if (!path || name.empty()) return false;
    const std::string folders = path;
    const std::string file = std::string(name) + std::string(kProgramSuffix);
    std::size_t at = 0;
    // With <= an empty last entry still gets its turn: for "/bin:" the second round starts at 5,
    // the size, and takes an empty folder, so the bare file name is looked up in the current
    // folder.
    while (at <= folders.size()) {
        std::size_t end = folders.find(kPathListDelimiter, at);
        if (end == std::string::npos) end = folders.size();
        // With ec, a folder that cannot be read counts as a miss instead of throwing.
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::path(folders.substr(at, end - at)) / file, ec))
            return true;
        at = end + 1;
    }
    return false;
}

std::string ShellQuoted(std::string_view argument) {
#if defined(_WIN32)
    return "\"" + std::string(argument) + "\"";
#else
    std::string text = "'";
    // Nothing can be escaped inside single quotes, so a quote closes them, adds an escaped one and
    // opens them again: it's becomes 'it'\''s'.
    for (char c : argument) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
#endif
}

}  // namespace pt::platform
