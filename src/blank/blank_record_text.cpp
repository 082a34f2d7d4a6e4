/*
 * Turns a blank's base fields and its history into a text of keyed lines and back. SaveToText and
 * LoadFromText share the keys below, so a key must change for both at once, and texts already
 * stored still carry the old one. Missing or unreadable values fall back to a default instead of
 * failing the load. The history travels in the same text as numbered lines, and HistoryToLines and
 * LinesToHistory do that part alone for callers that hold the text as a string.
 */
#include "src/blank/blank_record_text.h"

#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "src/base/number_parse.h"
#include "src/base/string_list.h"
#include "src/blank/rmt_blank.h"
#include "src/platform/clock.h"

namespace pt::blank {

namespace {

// Base keys, in the order they are written.
constexpr std::string_view kTagKey = "0";
constexpr std::string_view kOrderNumberKey = "1";
constexpr std::string_view kOrderTimeKey = "2";
constexpr std::string_view kProcTimeKey = "3";
constexpr std::string_view kExecTimeKey = "50";
constexpr std::string_view kStatusKey = "99.-1";
constexpr std::string_view kFirstOperatorKey = "99.-10";
constexpr std::string_view kLastOperatorKey = "99.-11";
constexpr std::string_view kCloseTimeKey = "99.-12";
constexpr std::string_view kOrderDurationKey = "14";
// Read when there is no "50" line; never written.
constexpr std::string_view kExecTimeFallbackKey = "ExecTime";

// Status of a text read back without a status line: in service.
constexpr std::int32_t kLoadedStatusDefault = 2;

}  // namespace

std::int32_t ReadIntKey(const tRecordTextReader& text, std::string_view name, std::int32_t def) {
    return base::StrToIntDef(text.Value(name), def);
}

double ReadDateTimeKey(const tRecordTextReader& text, std::string_view name, double fallback) {
    return TextToDateTime14(text.Value(name), fallback);
}

void WriteDateTimeKey(tRecordTextWriter& text, std::string_view name, double value) {
    text.Set(name, DateTimeToText14(value));
}

void WriteHistoryLines(tRecordTextWriter& text, const tBlankHistory& history) {
    // Without a count line, ReadHistoryLines takes the count as 0 and ends with an empty history,
    // so an empty one survives the round trip.
    if (history.EntryCount() == 0) return;
    base::StringList lines;
    history.SaveToLines(&lines);
    std::size_t bytes = 0;
    for (const auto& line : lines.Items()) bytes += line.text.size();
    // A name of "H." and at most ten digits per line.
    text.Reserve(std::size_t(lines.Count()) + 1, bytes + std::size_t(lines.Count()) * 12 + 16);
    // The reservation above has one line more than the history for this count. Three lines of 20
    // bytes reserve 4 lines and 60 + 36 + 16 = 112 bytes.
    text.SetInt(kHistoryCountKey, lines.Count());
    std::string name(kHistoryLinePrefix);
    for (int n = 0; n < lines.Count(); ++n) {
        // Cuts the name back to the prefix so one buffer serves all lines: "H.9" becomes "H." and
        // then "H.10". Without the cut the digits would pile up.
        name.resize(kHistoryLinePrefix.size());
        name += std::to_string(n);
        text.Set(name, lines[n]);
    }
}

std::string HistoryToLines(std::string_view text, const tBlankHistory& history) {
    if (history.EntryCount() == 0) return std::string(text);
    // The writer starts from the given text, so its other lines stay and the history lines are set
    // among them.
    tRecordTextWriter lines(text);
    WriteHistoryLines(lines, history);
    return std::move(lines).Text();
}

void ReadHistoryLines(const tRecordTextReader& text, tBlankHistory& history) {
    // Clearing comes before the count is looked at, so a text without history lines also removes
    // the old entries.
    history.ClearEntries();
    const std::int32_t count = ReadIntKey(text, kHistoryCountKey, 0);
    if (count <= 0) return;
    // The lines missing below the count would be empty lines, which the history skips.
    const std::span<const NumberedLine> numbered = text.Numbered(kHistoryLinePrefix, count);
    // Holds views and no copies, so the text behind the reader must stay alive until LoadFromLines
    // returns.
    std::vector<std::string_view> lines;
    lines.reserve(numbered.size());
    for (const NumberedLine& line : numbered) lines.push_back(line.value);
    history.LoadFromLines(lines);
}

void LinesToHistory(std::string_view text, tBlankHistory& history) { ReadHistoryLines(tRecordTextReader(text), history); }

// Goes through the getters, not the fields: for a blank with a host handle, the order number and
// order time are asked from the host while the text is built.
std::string tRMTBlank::SaveToText() {
    tRecordTextWriter text;
    text.SetInt(kTagKey, GetTag());
    text.SetInt(kOrderNumberKey, GetOrderNumber());
    WriteDateTimeKey(text, kOrderTimeKey, GetOrderTime());
    WriteDateTimeKey(text, kProcTimeKey, GetProcTime());
    WriteDateTimeKey(text, kExecTimeKey, GetExecTime());
    text.SetInt(kStatusKey, GetStatus());
    text.SetInt(kFirstOperatorKey, GetFirstOperator());
    text.SetInt(kLastOperatorKey, GetLastOperator());
    WriteDateTimeKey(text, kCloseTimeKey, GetCloseTime());
    text.SetInt(kOrderDurationKey, GetOrderDuration());
    WriteHistoryLines(text, *History);
    return std::move(text).Text();
}

void tRMTBlank::LoadFromText(const std::string& text) {
    const tRecordTextReader lines(text);
    // Taken once, so an order time and a processing time that are both missing get the same
    // instant.
    const double now = platform::Now();
    Tag = ReadIntKey(lines, kTagKey, 0);
    OrderNumber = ReadIntKey(lines, kOrderNumberKey, -1);
    OrderTime = ReadDateTimeKey(lines, kOrderTimeKey, now);
    ProcTime = ReadDateTimeKey(lines, kProcTimeKey, now);
    // The presence of the "50" line picks the key, not its content: a "50" line that cannot be
    // read gives 0 and does not fall back to the other key.
    ExecTime = ReadDateTimeKey(lines, lines.Has(kExecTimeKey) ? kExecTimeKey : kExecTimeFallbackKey, 0);
    Status = ReadIntKey(lines, kStatusKey, kLoadedStatusDefault);
    FirstOperator = ReadIntKey(lines, kFirstOperatorKey, -1);
    LastOperator = ReadIntKey(lines, kLastOperatorKey, -1);
    CloseTime = ReadDateTimeKey(lines, kCloseTimeKey, 0);
    OrderDuration = ReadIntKey(lines, kOrderDurationKey, -1);
    // Comes last and may throw HistoryLoadError; by then the fields above already hold the loaded
    // values.
    ReadHistoryLines(lines, *History);
}

}  // namespace pt::blank
