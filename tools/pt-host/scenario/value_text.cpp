// Date-time, number and duration texts of the workbench (value_text.h).
#include "tools/pt-host/scenario/value_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "src/base/date_time.h"

namespace pt::host {

std::string DateTimeText(double value) {
    base::DateTimeParts p;
    // A value that is no valid date-time is shown as a plain number, so the reader still sees what
    // was there.
    if (!base::TryDecodeDateTime(value, p)) return std::to_string(value);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute,
                  p.second);
    return text;
}

std::optional<double> ParseDateTime(std::string_view text) {
    base::DateTimeParts p;
    const std::string s(text);
    // Catches anything after the seconds: "2024-01-02 03:04:05" reads six items, the same text
    // with "x" behind it seven, and a date alone three. Only six is accepted.
    char tail = 0;
    const int read = std::sscanf(s.c_str(), "%d-%d-%d %d:%d:%d%c", &p.year, &p.month, &p.day, &p.hour, &p.minute,
                                 &p.second, &tail);
    if (read != 6) return std::nullopt;
    double value = 0;
    if (!base::TryEncodeDateTime(p, value)) return std::nullopt;
    return value;
}

std::string NumberText(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", value);
    // Four decimals, then the zeros at the end go: 12.5000 gives "12.5" and 100.0000 gives "100",
    // as the point stops the stripping. A tiny negative such as -0.00001 ends as "-0" and is
    // written "0".
    std::string s = text;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

std::optional<std::int64_t> ParseDuration(std::string_view text) {
    std::int64_t total = 0;
    bool any = false;
    while (!text.empty()) {
        std::int64_t number = 0;
        // Each round takes one number and its unit: "1h30m" adds 3600 and 1800 to 5400. A number
        // without a unit means seconds and must stand alone.
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (ec != std::errc() || number < 0) return std::nullopt;
        text.remove_prefix(std::size_t(end - text.data()));
        std::int64_t unit = 1;
        if (!text.empty()) {
            switch (text.front()) {
                case 's': unit = 1; break;
                case 'm': unit = 60; break;
                case 'h': unit = 3600; break;
                default: return std::nullopt;
            }
            text.remove_prefix(1);
        } else if (any) {
            return std::nullopt;  // "1h30" is ambiguous
        }
        total += number * unit;
        any = true;
    }
    // An empty text is malformed, not zero seconds.
    if (!any) return std::nullopt;
    return total;
}

}  // namespace pt::host
