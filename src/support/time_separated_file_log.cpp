/*
 * Works out the log file's path from the date-time pattern and the current time whenever the base
 * log asks for it, creating the folder on the way.
 */
#include "src/support/time_separated_file_log.h"

#include <mutex>

#include "src/base/format_date_time.h"
#include "src/platform/clock.h"
#include "src/platform/files.h"
#include "src/platform/paths.h"

namespace pt::support {

tTimeSeparatedFileLog::tTimeSeparatedFileLog(std::string pattern) : tFileLog(std::string()), NamePattern(std::move(pattern)) {}

std::string tTimeSeparatedFileLog::GetFileName() {
    // Append already holds this lock when it calls here, so the lock has to be recursive.
    std::lock_guard guard(Lock);
    std::string name = base::FormatDateTime(NamePattern, platform::Now());
    // An empty name makes Append return false without writing.
    FileName = platform::ForceDirectories(platform::ExtractFilePath(name)) ? std::move(name) : std::string();
    return FileName;
}

}  // namespace pt::support
