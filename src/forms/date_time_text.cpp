/*
 * Converts between date-time numbers and the text of the form's fields. Reading splits the text at
 * the separator, turns each part into a number and leaves it to the base encoders to reject
 * impossible dates or times. For dates, the short date format decides which number is day, month
 * or year, and the clock supplies a missing year or the century of a short one. ReadDateAndTime
 * joins both readers and falls back on the current moment for each part separately.
 */
#include "src/forms/date_time_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <optional>
#include <vector>

#include "src/base/date_time.h"
#include "src/base/format_date_time.h"
#include "src/base/text_trim.h"
#include "src/platform/clock.h"

namespace pt::forms {

namespace {

// Enough digits for any field, few enough never to overflow.
constexpr std::size_t kMaxDigits = 9;
// Two-digit years fall within this many years before the current one.
constexpr int kCenturyWindow = 50;

// Empty parts are kept, so "1//2" gives three parts and an empty text gives one; Number refuses an
// empty part later. The views point into `text`, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) return parts;
        from = at + 1;
    }
}

// A trimmed run of digits, and how many there were.
std::optional<std::pair<int, std::size_t>> Number(std::string_view part) {
    const std::string_view digits = base::Trim(part);
    // Leading zeros count towards the limit; 999999999 still fits a 32-bit int.
    if (digits.empty() || digits.size() > kMaxDigits) return std::nullopt;
    int value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return std::pair{value, digits.size()};
}

enum class Field { Day, Month, Year };

// The order of day, month and year in a date format ("dd/mm/yyyy": day first).
std::array<Field, 3> FieldOrder(std::string_view format) {
    // Positions past the end stand for letters the format lacks, which then sort last in the order
    // day, month, year.
    std::array<std::pair<std::size_t, Field>, 3> found{{{format.size(), Field::Day},
                                                       {format.size() + 1, Field::Month},
                                                       {format.size() + 2, Field::Year}}};
    // Scanning backwards leaves each letter's first position: "dd/mm/yyyy" gives 0, 3 and 6.
    for (std::size_t i = format.size(); i-- > 0;) {
        switch (std::tolower(static_cast<unsigned char>(format[i]))) {
            case 'd': found[0].first = i; break;
            case 'm': found[1].first = i; break;
            case 'y': found[2].first = i; break;
            default: break;
        }
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return {found[0].second, found[1].second, found[2].second};
}

int CurrentYear() {
    base::DateTimeParts now;
    return base::TryDecodeDateTime(platform::Now(), now) ? now.year : 2000;
}

// If the current year is 2024, the base is 1974: 74 becomes 1974, while 73 first becomes 1973 and
// then 2073. A year of three or more digits is taken as written.
int ExpandYear(int year, std::size_t digits) {
    if (digits > 2) return year;
    const int base = CurrentYear() - kCenturyWindow;
    year += base / 100 * 100;
    return year < base ? year + 100 : year;
}

}  // namespace

std::string DateText(double value) { return base::FormatDateTime("dd\".\"mm\".\"yyyy", value); }
std::string TimeText(double value) { return base::FormatDateTime("hh\":\"nn", value); }
std::string DateTimeText(double value) { return base::FormatDateTime("dd\".\"mm\".\"yyyy hh\":\"nn", value); }

bool TryReadDate(std::string_view text, double& date, const base::FormatSettings& settings) {
    const std::vector<std::string_view> parts = Split(text, settings.DateSeparator);
    if (parts.size() != 2 && parts.size() != 3) return false;
    std::array<Field, 3> order = FieldOrder(settings.ShortDateFormat);
    // Moves the year last and keeps the order of the other two: with "yyyy-mm-dd" the two parts
    // are month, then day.
    if (parts.size() == 2) std::stable_partition(order.begin(), order.end(), [](Field f) { return f != Field::Year; });
    int day = 0, month = 0, year = CurrentYear();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto number = Number(parts[i]);
        if (!number) return false;
        switch (order[i]) {
            case Field::Day: day = number->first; break;
            case Field::Month: month = number->first; break;
            case Field::Year: year = ExpandYear(number->first, number->second); break;
        }
    }
    return base::TryEncodeDate(year, month, day, date);
}

bool TryReadTime(std::string_view text, double& time, const base::FormatSettings& settings) {
    const std::vector<std::string_view> parts = Split(text, settings.TimeSeparator);
    if (parts.size() != 2 && parts.size() != 3) return false;
    // Zeroed, so absent seconds count as 0.
    std::array<int, 3> values{};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto number = Number(parts[i]);
        if (!number) return false;
        values[i] = number->first;
    }
    return base::TryEncodeTime(values[0], values[1], values[2], 0, time);
}

double ReadDateAndTime(std::string_view date_text, std::string_view time_text) {
    // One clock reading serves both defaults, so they cannot fall on different sides of midnight.
    const double now = platform::Now();
    double date = base::DateOf(now);
    double time = base::TimeOf(now);
    // A failed read leaves its default in place, so one unreadable field does not discard the
    // other.
    TryReadDate(date_text, date);
    TryReadTime(time_text, time);
    return base::CombineDateTime(date, time);
}

}  // namespace pt::forms
