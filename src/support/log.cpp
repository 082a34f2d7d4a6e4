#include "src/support/log.h"

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

#include "src/base/cp1251_literal.h"
#include "src/base/format.h"
#include "src/base/ini_file.h"
#include "src/platform/files.h"
#include "src/platform/paths.h"
#include "src/support/uni_log.h"

namespace pt::support {
namespace {

// Hourly files in one folder per day beside the host: <host folder>Logs/YYYY_MM_DD/HH_<module>.log.
// Filled with Format first, then a date-time pattern whose quoted parts are literal.
#if defined(_WIN32)
constexpr std::string_view kNamePattern = R"("%sLogs\"YYYY"_"MM"_"DD"\"HH"_%s.log")";
#else
constexpr std::string_view kNamePattern = R"("%sLogs/"YYYY"_"MM"_"DD"/"HH"_%s.log")";
#endif
static_assert(kNamePattern.size() == 37);

constexpr std::string_view kDebugSection = "Debug";

struct LogState {
    // Held for every use of the log, so that FreeLog cannot pull it from under a writer.
    std::recursive_mutex mutex;
    std::unique_ptr<tUniLog> log;
    std::string exeName;
    std::string moduleName;
};

LogState& State() {
    static LogState state;
    return state;
}

// Said once, as the first line, when the log is not beside the host executable.
constexpr std::string_view kBesideTheModule =
    "Путь к программе не определён: журнал ведётся в папке модуля, сервер журнала не используется"_w1251;

// The log server the host's ini file names for this module; empty when it names none or the
// host's path is unknown (an ini file of no folder would be looked for in the current one).
std::string ReadServerName(const std::string& hostPath, const std::string& moduleName) {
    if (hostPath.empty()) return std::string();
    const std::string iniPath = platform::ChangeFileExt(hostPath, ".ini");
    if (!platform::FileExists(iniPath)) return std::string();
    const std::optional<std::string> text = platform::ReadWholeFile(iniPath);
    if (!text) throw std::runtime_error("cannot read " + iniPath);
    return base::IniFile::FromText(*text).ReadString(kDebugSection, moduleName, "");
}

// Beside the host executable; beside the module when the host's path is unknown; nowhere
// when neither is (no folder is guessed, the current one least of all).
std::unique_ptr<tUniLog> MakeLog(LogState& s) {
    const std::string hostPath = platform::HostExecutablePath();
    const std::string& folderOf = hostPath.empty() ? platform::ModulePath() : hostPath;
    s.exeName = platform::ExtractFileName(hostPath);
    s.moduleName = platform::ModuleFileName();
    if (s.moduleName.empty() || folderOf.empty()) return nullptr;
    std::string pattern = base::Format(kNamePattern, platform::ExtractFilePath(folderOf), s.moduleName);
    const std::string server = ReadServerName(hostPath, s.moduleName);
    auto log = std::make_unique<tUniLog>(std::move(pattern), server, s.exeName, s.moduleName);
    if (hostPath.empty()) log->WriteLine(kBesideTheModule);
    return log;
}

}  // namespace

bool Log(std::string_view text) {
    LogState& s = State();
    std::lock_guard guard(s.mutex);
    if (!s.log) return false;
    try {
        s.log->WriteLine(text);
        return true;
    } catch (...) {
        return false;
    }
}

void CreateLog() {
    LogState& s = State();
    std::lock_guard guard(s.mutex);
    if (s.log) return;
    try {
        s.log = MakeLog(s);
    } catch (...) {
        s.log.reset();
    }
}

void FreeLog() {
    LogState& s = State();
    std::lock_guard guard(s.mutex);
    s.log.reset();
}

}  // namespace pt::support
