#include "src/support/file_log.h"

#include <algorithm>
#include <mutex>

#include "src/base/format_date_time.h"
#include "src/platform/clock.h"
#include "src/platform/files.h"
#include "src/platform/paths.h"

namespace pt::support {
namespace {

constexpr std::string_view kLineBreak = "\r\n";
// Room for the stamp and the text: the line break always fits, so a long line never runs
// into the next one.
constexpr std::size_t kMaxContentBytes = tFileLog::kMaxLineBytes - kLineBreak.size();

// Appends as much of the piece as the line still has room for.
void AppendCapped(std::string& line, std::string_view piece) {
    const std::size_t room = kMaxContentBytes - std::min(line.size(), kMaxContentBytes);
    line.append(piece.substr(0, room));
}

std::string BuildLine(std::string_view text, bool stamped) {
    std::string line;
    line.reserve(tFileLog::kMaxLineBytes);
    if (stamped) AppendCapped(line, base::FormatDateTime("hh:nn:ss.zzz ", platform::Now()));
    AppendCapped(line, text);
    line.append(kLineBreak);
    return line;
}

std::string Prefixed(const std::string& name, std::string_view prefix) {
    std::string result = platform::ExtractFilePath(name);
    result.append(prefix);
    result.push_back('_');
    result.append(platform::ExtractFileName(name));
    return result;
}

}  // namespace

tFileLog::tFileLog(std::string fileName) : FileName(std::move(fileName)) {}

bool tFileLog::WriteLine(std::string_view text) { return Append(text, {}, true); }

std::string tFileLog::GetFileName() { return FileName; }

bool tFileLog::WriteLineTo(std::string_view text, std::string_view prefix) { return Append(text, prefix, true); }

bool tFileLog::WriteRaw(std::string_view text) { return Append(text, {}, false); }

bool tFileLog::WriteRawTo(std::string_view text, std::string_view prefix) { return Append(text, prefix, false); }

bool tFileLog::Append(std::string_view text, std::string_view prefix, bool stamped) {
    std::lock_guard guard(Lock);
    std::string name = GetFileName();
    // Without a file there is nothing to prefix: a bare "ABC_" would land in the working folder.
    if (name.empty()) return false;
    if (!prefix.empty()) name = Prefixed(name, prefix);
    return platform::AppendToFile(name, BuildLine(text, stamped));
}

}  // namespace pt::support
