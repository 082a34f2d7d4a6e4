/*
 * Turns a date-time value into text by walking a pattern from left to right. The value is split
 * into its parts once, then the writer matches runs of the same letter against the tokens and
 * appends to one output buffer. A token that stands for a pattern of the settings sends the walk
 * back into itself one level deeper. The flag telling whether an M means minutes belongs to the
 * writer, so it carries across these nested patterns.
 */
#include "src/base/format_date_time.h"

#include <string>

#include "src/base/date_time.h"

namespace pt::base {

namespace {

// Patterns of the settings may name each other (C, T ...); deeper than this is a loop.
constexpr int kMaxNesting = 3;

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// Pads with zeros but never cuts: 7 with two digits gives 07, 123 stays 123.
void AppendNumber(std::string& out, int value, std::size_t digits) {
    const std::string text = std::to_string(value);
    if (text.size() < digits) out.append(digits - text.size(), '0');
    out += text;
}

class DateTimeWriter {
public:
    DateTimeWriter(double value, const FormatSettings& settings)
        : value_(value), parts_(DecodeDateTime(value)), settings_(settings) {}

    void Write(std::string_view format, int depth) {
        std::size_t i = 0;
        while (i < format.size()) {
            const char c = format[i];
            if (c == '"' || c == '\'') {
                // Without a closing quote the literal runs to the end of the pattern.
                const std::size_t end = format.find(c, i + 1);
                const std::size_t stop = end == std::string_view::npos ? format.size() : end;
                out_.append(format.substr(i + 1, stop - i - 1));
                i = stop + 1;
                continue;
            }
            const char token = Upper(c);
            std::size_t run = 1;
            while (i + run < format.size() && Upper(format[i + run]) == token) ++run;
            if (!Token(token, run, depth)) {
                // Only the first character is copied, in its own letter case; the rest of the run
                // is looked at again.
                out_ += c;
                run = 1;
            }
            i += run;
        }
    }

    std::string Result() { return std::move(out_); }

private:
    // Writes one token of the given run length; false when the letter is none.
    bool Token(char token, std::size_t run, int depth) {
        switch (token) {
        case '/': out_.append(run, settings_.DateSeparator); return true;
        case ':': out_.append(run, settings_.TimeSeparator); return true;
        case 'Y':
            // 2005 gives 05 for one or two letters and 2005 for three or more.
            AppendNumber(out_, run <= 2 ? parts_.year % 100 : parts_.year, run <= 2 ? 2 : 4);
            afterHour_ = false;
            return true;
        case 'M': Month(run); return true;
        case 'D': Day(run, depth); return true;
        case 'H':
            AppendNumber(out_, parts_.hour, run >= 2 ? 2 : 1);
            afterHour_ = true;
            return true;
        case 'N': AppendNumber(out_, parts_.minute, run >= 2 ? 2 : 1); return true;
        case 'S': AppendNumber(out_, parts_.second, run >= 2 ? 2 : 1); return true;
        case 'Z': AppendNumber(out_, parts_.millisecond, run >= 2 ? 3 : 1); return true;
        case 'T': Nested(run >= 2 ? settings_.LongTimeFormat : settings_.ShortTimeFormat, depth); return true;
        case 'C':
            Nested(settings_.ShortDateFormat, depth);
            if (parts_.hour || parts_.minute || parts_.second || parts_.millisecond) {
                out_ += ' ';
                Nested(settings_.LongTimeFormat, depth);
            }
            return true;
        default: return false;
        }
    }

    void Month(std::size_t run) {
        // In h:mm the M gives minutes; the flag is then cleared, so a later M is the month again.
        // Separators, N, S and Z leave it set.
        if (afterHour_) {
            AppendNumber(out_, parts_.minute, run >= 2 ? 2 : 1);
        } else if (run <= 2) {
            AppendNumber(out_, parts_.month, run);
        } else {
            out_ += (run == 3 ? settings_.ShortMonthNames : settings_.LongMonthNames)[std::size_t(parts_.month - 1)];
        }
        afterHour_ = false;
    }

    void Day(std::size_t run, int depth) {
        // The name arrays begin with Sunday at index 0, so DayOfWeek has to give 1 for Sunday.
        const std::size_t weekday = std::size_t(DayOfWeek(value_) - 1);
        switch (run) {
        case 1:
        case 2: AppendNumber(out_, parts_.day, run); break;
        case 3: out_ += settings_.ShortDayNames[weekday]; break;
        case 4: out_ += settings_.LongDayNames[weekday]; break;
        case 5: Nested(settings_.ShortDateFormat, depth); break;
        default: Nested(settings_.LongDateFormat, depth); break;
        }
        afterHour_ = false;
    }

    // Depth 0 is the caller's pattern, so three levels of settings patterns are expanded; a token
    // that would open a fourth writes nothing, which ends a pattern that names itself.
    void Nested(std::string_view format, int depth) {
        if (depth < kMaxNesting) Write(format, depth + 1);
    }

    double value_;
    DateTimeParts parts_;
    const FormatSettings& settings_;
    bool afterHour_ = false;
    std::string out_;
};

}  // namespace

std::string FormatDateTime(std::string_view format, double value, const FormatSettings& settings) {
    DateTimeWriter writer(value, settings);
    writer.Write(format, 0);
    return writer.Result();
}

}  // namespace pt::base
