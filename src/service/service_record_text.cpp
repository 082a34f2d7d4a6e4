// The service blank's keys in its record text, appended after the base keys and the
// history lines, and read back after the base has read its own.
//
// The memo ("17.") and the panel values ("F.") are stored as a count and numbered lines
// ("17.0", "17.1", ...); an empty line is not written and the count brings it back. A
// count and a line number are only claims of the text, though: a line missing below the
// count comes back empty, but never more missing lines than the text has bytes, so that a
// count of two thousand million, or one line numbered so, costs no more than the text
// itself. Every line that is present is kept, in the order of its number.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/base/string_list.h"
#include "src/base/text_trim.h"
#include "src/blank/blank_record_text.h"
#include "src/blank/record_text_lines.h"
#include "src/service/service_mtf.h"

namespace pt::service {

namespace {

constexpr std::string_view kServNotesKey = "ServNotes";
constexpr std::string_view kInputZoneIdKey = "InputZoneID";
constexpr std::string_view kInputZoneNameKey = "InputZoneName";
constexpr std::string_view kAccountCurrIdKey = "AccountCurrID";
constexpr std::string_view kAccountCurrNameKey = "AccountCurrName";
constexpr std::string_view kNotesCountKey = "17.Count";
constexpr std::string_view kNotesLinePrefix = "17.";
constexpr std::string_view kFieldCountKey = "F.Count";
constexpr std::string_view kFieldLinePrefix = "F.";
constexpr std::string_view kNumLkbKey = "numLKB";
constexpr std::string_view kDestPhonesKey = "destPhones";
constexpr std::string_view kLocalPhoneKey = "localPhone";
constexpr std::string_view kActualDurKey = "ActualDur";

constexpr std::string_view kLineBreak = "\r\n";
// Room for "=" and a line number of up to ten digits after the prefix.
constexpr std::size_t kNumberedNameRoom = 11;

std::vector<std::string_view> LinesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    blank::ForEachTextLine(text, [&](std::string_view line) { lines.push_back(line); });
    return lines;
}

std::vector<std::string_view> EntriesOf(const base::StringList& list) {
    std::vector<std::string_view> entries;
    entries.reserve(list.Items().size());
    for (const base::StringList::Item& item : list.Items()) entries.emplace_back(item.text);
    return entries;
}

// The count and the lines prefix + n; an empty line sets nothing (the writer drops empty values).
void WriteNumberedLines(blank::tRecordTextWriter& text, std::string_view count_key, std::string_view prefix,
                        const std::vector<std::string_view>& lines) {
    std::size_t bytes = count_key.size() + kNumberedNameRoom;
    for (const std::string_view line : lines) bytes += prefix.size() + kNumberedNameRoom + line.size();
    text.Reserve(lines.size() + 1, bytes);
    text.SetInt(count_key, std::int64_t(lines.size()));
    std::string name(prefix);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        name.resize(prefix.size());
        name += std::to_string(n);
        text.Set(name, lines[n]);
    }
}

// Calls `line(value)` for the lines prefix + 0 ... count - 1 in order: the lines present
// with their values, the missing ones as empty lines while `empty_budget` lasts.
template <class Line>
void ForEachStoredLine(const blank::tRecordTextReader& text, std::string_view count_key, std::string_view prefix,
                       std::size_t empty_budget, Line&& line) {
    const std::int32_t count = blank::ReadIntKey(text, count_key, 0);
    if (count <= 0) return;
    std::int64_t next = 0;
    const auto emptyLinesUpTo = [&](std::int64_t number) {
        const std::size_t missing = std::min(std::size_t(number - next), empty_budget);
        empty_budget -= missing;
        for (std::size_t i = 0; i < missing; ++i) line(std::string_view());
    };
    for (const blank::NumberedLine& stored : text.Numbered(prefix, count)) {
        emptyLinesUpTo(stored.number);
        line(stored.value);
        next = std::int64_t(stored.number) + 1;
    }
    emptyLinesUpTo(count);
}

std::string ReadNotes(const blank::tRecordTextReader& text, std::size_t empty_budget) {
    // Sized first: a memo of a million lines is not copied over and over as it grows.
    std::size_t bytes = 0;
    ForEachStoredLine(text, kNotesCountKey, kNotesLinePrefix, empty_budget,
                      [&](std::string_view line) { bytes += line.size() + kLineBreak.size(); });
    std::string notes;
    notes.reserve(bytes);
    ForEachStoredLine(text, kNotesCountKey, kNotesLinePrefix, empty_budget, [&](std::string_view line) {
        notes += line;
        notes += kLineBreak;
    });
    return notes;
}

void ReadFieldValues(const blank::tRecordTextReader& text, std::size_t empty_budget, base::StringList& values) {
    values.Clear();
    ForEachStoredLine(text, kFieldCountKey, kFieldLinePrefix, empty_budget,
                      [&](std::string_view entry) { values.Add(std::string(entry)); });
}

}  // namespace

std::string tServiceMTF::SaveToText() {
    blank::tRecordTextWriter text(tRMTBlank::SaveToText());
    text.Set(kServNotesKey, base::Trim(ServNotes));
    text.SetInt(kInputZoneIdKey, CurrentInputZoneId());
    // Only a blank that knew its zone's name keeps one, whatever the zone list could tell.
    if (!InputZoneName.empty()) text.Set(kInputZoneNameKey, CurrentInputZoneName());
    text.SetInt(kAccountCurrIdKey, GetAccountCurrencyID());
    text.Set(kAccountCurrNameKey, GetAccountCurrencyName());
    if (!base::Trim(Notes).empty()) WriteNumberedLines(text, kNotesCountKey, kNotesLinePrefix, LinesOf(Notes));
    if (InfoFieldValues && !InfoFieldValues->Empty())
        WriteNumberedLines(text, kFieldCountKey, kFieldLinePrefix, EntriesOf(*InfoFieldValues));
    text.SetInt(kNumLkbKey, NumLKB);
    text.Set(kDestPhonesKey, DestPhones);
    text.Set(kLocalPhoneKey, GetLocalPhone());
    text.SetInt(kActualDurKey, GetTalkDuration());
    return std::move(text).Text();
}

void tServiceMTF::LoadFromText(const std::string& text) {
    tRMTBlank::LoadFromText(text);
    const blank::tRecordTextReader lines(text);
    ServNotes = std::string(lines.Value(kServNotesKey));
    InputZoneID = blank::ReadIntKey(lines, kInputZoneIdKey, -1);
    InputZoneName = std::string(lines.Value(kInputZoneNameKey));
    AccountCurrID = blank::ReadIntKey(lines, kAccountCurrIdKey, -1);
    AccountCurrName = std::string(base::Trim(lines.Value(kAccountCurrNameKey)));
    InfoPanelHtml.clear();
    Notes = ReadNotes(lines, text.size());
    if (!InfoFieldValues) InfoFieldValues = std::make_unique<base::StringList>();
    ReadFieldValues(lines, text.size(), *InfoFieldValues);
    NumLKB = blank::ReadIntKey(lines, kNumLkbKey, -1);
    SetDestPhones(std::string(lines.Value(kDestPhonesKey)));
    LocalPhone = std::string(lines.Value(kLocalPhoneKey));
    SetTalkDuration(blank::ReadIntKey(lines, kActualDurKey, 0));
}

}  // namespace pt::service
