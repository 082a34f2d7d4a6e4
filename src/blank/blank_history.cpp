#include "src/blank/blank_history.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "src/base/date_time.h"
#include "src/base/number_parse.h"
#include "src/base/string_list.h"
#include "src/base/text_trim.h"
#include "src/base/win1251.h"

namespace pt::blank {

namespace {

constexpr char kSeparator = '|';
constexpr std::size_t kStampLength = 14;
constexpr std::size_t kHourDigits = 10;  // "YYYYMMDDHH"
constexpr std::int64_t kSecondsPerDay = 86400;

void AppendDigits(std::string& out, int value, int digits) {
    char buffer[8];
    for (int i = digits - 1; i >= 0; --i) {
        buffer[i] = char('0' + value % 10);
        value /= 10;
    }
    out.append(buffer, std::size_t(digits));
}

// Characters [first, first + length) of the text, as far as it goes, trimmed, read as a
// decimal number; a value with its low 16 bits all set counts as unreadable.
bool ReadField(std::string_view text, std::size_t first, std::size_t length, int& value) {
    const std::string_view field = first < text.size() ? base::Trim(text.substr(first, length)) : "";
    std::int32_t number = 0;
    if (!base::TryParseInt32(field, number) || (number & 0xFFFF) == 0xFFFF) return false;
    value = number;
    return true;
}

bool LineLess(const std::string& a, const std::string& b) { return base::CompareText(a, b) < 0; }

// Inserts after the lines that compare equal. Histories mostly grow at their end, so
// that place is tried before the binary search.
int InsertSorted(std::vector<std::string>& lines, std::string line) {
    if (lines.empty() || !LineLess(line, lines.back())) {
        lines.push_back(std::move(line));
        return int(lines.size() - 1);
    }
    const auto index = std::upper_bound(lines.begin(), lines.end(), line, LineLess) - lines.begin();
    lines.insert(lines.begin() + index, std::move(line));
    return int(index);
}

// The start of the current hour group while loading: a day number and an hour.
struct HourBase {
    double day = 0;
    int hour = 0;
};

// "H" + year(4) month(2) day(2) hour(2). Unreadable: base unchanged.
void ReadHourLine(std::string_view line, HourBase& base) {
    int year = 0, month = 0, day = 0, hour = 0;
    if (!ReadField(line, 1, 4, year) || !ReadField(line, 5, 2, month) || !ReadField(line, 7, 2, day) ||
        !ReadField(line, 9, 2, hour))
        return;
    double date = 0;
    if (!base::TryEncodeDate(year, month, day, date) || hour < 0 || hour > 23)
        throw HistoryLoadError("history: impossible hour line \"" + std::string(line) + "\"");
    base = {date, hour};
}

// "I" + minutes(2) seconds(2) + text. Unreadable: false.
bool ReadEntryLine(std::string_view line, const HourBase& base, double& dateTime, std::string_view& text) {
    int minutes = 0, seconds = 0;
    if (!ReadField(line, 1, 2, minutes) || !ReadField(line, 3, 2, seconds)) return false;
    // The offset is added on the calendar, so that days before 30 December 1899 (whose
    // time of day counts forward from a negative day number) come out right as well.
    const std::int64_t total = std::int64_t(base.hour) * 3600 + minutes * 60 + seconds;
    const std::int64_t dayShift = total >= 0 ? total / kSecondsPerDay : -((-total + kSecondsPerDay - 1) / kSecondsPerDay);
    const std::int64_t secondOfDay = total - dayShift * kSecondsPerDay;
    dateTime = base::CombineDateTime(base.day + double(dayShift), double(secondOfDay) / double(kSecondsPerDay));
    text = line.size() > 5 ? line.substr(5) : std::string_view();
    return true;
}

}  // namespace

std::string DateTimeToText14(double value) {
    base::DateTimeParts p;
    if (!base::TryDecodeDateTime(value, p)) p = {1899, 12, 30, 0, 0, 0, 0};
    std::string out;
    out.reserve(kStampLength);
    AppendDigits(out, p.year, 4);
    AppendDigits(out, p.month, 2);
    AppendDigits(out, p.day, 2);
    AppendDigits(out, p.hour, 2);
    AppendDigits(out, p.minute, 2);
    AppendDigits(out, p.second, 2);
    return out;
}

double TextToDateTime14(std::string_view text, double fallback) {
    text = base::Trim(text);
    if (text.empty()) return fallback;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!ReadField(text, 0, 4, year) || !ReadField(text, 4, 2, month) || !ReadField(text, 6, 2, day) ||
        !ReadField(text, 8, 2, hour) || !ReadField(text, 10, 2, minute) || !ReadField(text, 12, 2, second))
        return fallback;
    double date = 0;
    double time = 0;
    if (!base::TryEncodeDate(year, month, day, date) || !base::TryEncodeTime(hour, minute, second, 0, time))
        return fallback;
    return base::CombineDateTime(date, time);
}

int tBlankHistory::AddEntry(std::string_view text, double dateTime) {
    std::string line = DateTimeToText14(dateTime);
    line += kSeparator;
    line += text;
    return InsertSorted(lines_, std::move(line));
}

bool tBlankHistory::RemoveEntry(std::string_view text, double dateTime) {
    std::string line = DateTimeToText14(dateTime);
    line += kSeparator;
    line += text;
    for (auto it = lines_.rbegin(); it != lines_.rend(); ++it) {
        if (*it != line) continue;
        lines_.erase(std::next(it).base());
        return true;
    }
    return false;
}

bool tBlankHistory::ReadEntry(int index, double& dateTime, std::string& text) const {
    dateTime = 0;
    text.clear();
    if (index < 0 || index >= EntryCount()) return false;
    const std::string& line = lines_[std::size_t(index)];
    const std::size_t bar = line.find(kSeparator);
    if (bar == std::string::npos) {
        text = line;
        return true;
    }
    dateTime = TextToDateTime14(std::string_view(line).substr(0, bar), 0);
    text = line.substr(bar + 1);
    return true;
}

void tBlankHistory::SaveToLines(base::StringList* list) const {
    if (!list) return;
    list->Clear();
    // Every stamp was written by DateTimeToText14, so an entry's hour and its minutes and
    // seconds are digits of its line: comparing the hour digits groups exactly by hour,
    // with no floating-point rounding at the hour's edge.
    std::string_view previousHour;
    for (const std::string& line : lines_) {
        const std::string_view stamp = std::string_view(line).substr(0, kStampLength);
        const std::string_view hour = stamp.substr(0, kHourDigits);
        if (previousHour.empty() || hour != previousHour) {
            std::string hourLine(1, 'H');
            hourLine += hour;
            list->Add(std::move(hourLine));
            previousHour = hour;
        }
        std::string entry = "I";
        entry.reserve(line.size() - kStampLength + 4);
        entry += stamp.substr(kHourDigits);
        entry.append(line, kStampLength + 1);
        list->Add(std::move(entry));
    }
}

void tBlankHistory::LoadFromLines(const base::StringList* list) {
    ClearEntries();
    if (!list) return;
    std::vector<std::string_view> lines;
    lines.reserve(std::size_t(list->Count()));
    for (int i = 0; i < list->Count(); ++i) lines.push_back(list->Get(i));
    LoadFromLines(lines);
}

void tBlankHistory::LoadFromLines(std::span<const std::string_view> lines) {
    ClearEntries();
    std::vector<std::string> loaded;
    loaded.reserve(lines.size());
    HourBase base;
    for (const std::string_view line : lines) {
        if (line.empty()) continue;
        if (line.front() == 'H') {
            ReadHourLine(line, base);
        } else if (line.front() == 'I') {
            double dateTime = 0;
            std::string_view text;
            if (!ReadEntryLine(line, base, dateTime, text)) continue;
            std::string entry;
            entry.reserve(kStampLength + 1 + text.size());
            entry += DateTimeToText14(dateTime);
            entry += kSeparator;
            entry += text;
            InsertSorted(loaded, std::move(entry));
        }
    }
    lines_ = std::move(loaded);
}

}  // namespace pt::blank
