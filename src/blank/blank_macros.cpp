/*
 * Turns the named fields of a blank into text for templates, and for most of them also writes the
 * value itself, typed, through a tMacroValue built on the caller's record. ExpandMacro upper-cases
 * the name, compares it with the known keys and hands times, operator ids and the duration to
 * small helpers that treat an unset value as nothing. RenderHistory walks the history by index and
 * supplies the HISTORY key. GetMacroHelp and GetDefaultTemplate are put together from constants
 * and read nothing from the blank.
 */
#include "src/blank/blank_macros.h"

#include <array>
#include <cmath>
#include <string_view>

#include "src/base/cp1251_literal.h"
#include "src/base/format.h"
#include "src/base/format_date_time.h"
#include "src/base/win1251.h"
#include "src/blank/blank_class_object.h"
#include "src/blank/macro_value.h"
#include "src/blank/rmt_blank.h"
#include "src/platform/clock.h"

namespace pt::blank {

namespace {

constexpr std::string_view kLineBreak = "\r\n";
constexpr std::string_view kNumberFormat = "%d";
constexpr std::string_view kTextFormat = "%s";
constexpr std::string_view kTimeFormat = "DD.MM.YYYY HH:NN";
constexpr std::string_view kHistoryDayFormat = "DD MMMM YYYY";
constexpr std::string_view kHistoryTimeFormat = "  HH:NN:SS ";
// Column at which the descriptions start. It must not be less than the longest name in kMacroHelp:
// GetMacroHelp subtracts unsigned sizes, so a longer name would wrap round to a huge padding.
// "%ORDERTIME" has 10 characters and gets 3 blanks.
constexpr std::size_t kHelpNameWidth = 13;

struct MacroHelpLine {
    std::string_view name;
    std::string_view description;
};

constexpr std::array<MacroHelpLine, 11> kMacroHelp = {{
    {"%NORDER", "Номер заказа"_w1251},
    {"%PAYMTYPE", "Тип бланка"_w1251},
    {"%NOW", "Текущие дата и время"_w1251},
    {"%ORDERTIME", "Время создания бланка"_w1251},
    {"%PROCTIME", "Заказанное время разговора"_w1251},
    {"%CLOSETIME", "Время закрытия бланка"_w1251},
    {"%STATUS", "Статус заказа"_w1251},
    {"%CUROPER", "ID оператора, работающего с бланком"_w1251},
    {"%FIRSTOPER", "ID оператора, создавшего бланк"_w1251},
    {"%LASTOPER", "ID последнего оператора, работавшего с бланком"_w1251},
    {"%HISTORY", "История исполнения заказа"_w1251},
}};

std::string_view FormatOr(std::string_view format, std::string_view def) { return format.empty() ? def : format; }

// A code without a case gives an empty text, which STATUS then both writes and returns.
std::string_view StatusText(std::int32_t status) {
    switch (status) {
    case 5:
        return "Архивирован"_w1251;
    case 6:
        return "Аннулирован"_w1251;
    case 1:
        return "Отложен"_w1251;
    case 2:
        return "На обслуживании"_w1251;
    default:
        return {};
    }
}

// A time that is set (above 0) as formatted text and a date-time value; else nothing.
std::string ExpandTime(double value, std::string_view format, tMacroValue& out) {
    // The negated comparison also catches a NaN, which "value <= 0" would let through to the
    // formatter.
    if (!(value > 0)) {
        out.WriteNothing();
        return {};
    }
    // Formatted before the value is written, so if the formatter throws, WriteDateTime has not
    // run.
    std::string text = base::FormatDateTime(FormatOr(format, kTimeFormat), value);
    out.WriteDateTime(value);
    return text;
}

// An operator id that is known (not below 0) as formatted text and an int32; else nothing.
std::string ExpandOperator(std::int32_t id, std::string_view format, tMacroValue& out) {
    if (id < 0) {
        out.WriteNothing();
        return {};
    }
    std::string text = base::Format(FormatOr(format, kNumberFormat), id);
    out.WriteInt32(id);
    return text;
}

// The ordered duration in seconds; the format gets it whole and as hours, minutes, seconds.
std::string ExpandDuration(std::int32_t seconds, std::string_view format, tMacroValue& out) {
    // Zero is a real duration here; just negative values count as unset.
    if (seconds < 0) {
        out.WriteNothing();
        return {};
    }
    // The default format uses just the first number; the other three are there for a caller's
    // format. 3725 seconds passes 3725, 1, 2 and 5.
    std::string text = base::Format(FormatOr(format, kNumberFormat), seconds, seconds / 3600, seconds % 3600 / 60,
                                     seconds % 60);
    out.WriteInt32(seconds);
    return text;
}

}  // namespace

std::string RenderHistory(const tBlankHistory& history) {
    std::string text;
    double previousDay = 0;
    double when = 0;
    std::string entry;
    // ReadEntry returns false for the index after the last entry, which ends the loop; an empty
    // history never enters it.
    for (int i = 0; history.ReadEntry(i, when, entry); ++i) {
        // Truncation, not floor: before 30 December 1899 the time of day counts forward from a
        // negative day number, so -1.25 is 06:00 of day -1, and floor would put it on day -2.
        const double day = std::trunc(when);
        // The first entry needs its own test because 0, the starting previousDay, is itself a
        // valid day number.
        if (i == 0 || day != previousDay) {
            text += base::FormatDateTime(kHistoryDayFormat, when);
            text += kLineBreak;
            previousDay = day;
        }
        text += base::FormatDateTime(kHistoryTimeFormat, when);
        text += entry;
        text += kLineBreak;
    }
    return text;
}

std::string tRMTBlank::ExpandMacro(std::int32_t /*argument*/, const std::string& name,
                                   const base::RecordView* value, std::string_view format) {
    tMacroValue out(value);
    // The keys below must be written in capitals, without the "%" of the help lines. Templates may
    // use any case, as "Norder" in GetDefaultTemplate does.
    const std::string key = base::UpperCase(name);
    if (key == "NORDER") {
        const std::int32_t number = GetOrderNumber();
        std::string text = base::Format(FormatOr(format, kNumberFormat), number);
        out.WriteInt32(number);
        return text;
    }
    if (key == "PAYMTYPE") {
        const char* typeName = BlankClass().GetTypeName();
        const std::string_view type = typeName ? std::string_view(typeName) : std::string_view();
        std::string text = base::Format(FormatOr(format, kTextFormat), type);
        out.WriteText(type);
        return text;
    }
    if (key == "NOW") {
        // The clock is read once, so that the text and the written value name the same moment.
        const double now = platform::Now();
        std::string text = base::FormatDateTime(FormatOr(format, kTimeFormat), now);
        out.WriteDateTime(now);
        return text;
    }
    if (key == "ORDERTIME") return ExpandTime(GetOrderTime(), format, out);
    if (key == "PROCTIME") return ExpandTime(GetProcTime(), format, out);
    if (key == "CLOSETIME") return ExpandTime(GetCloseTime(), format, out);
    if (key == "ZAKDUR") return ExpandDuration(GetOrderDuration(), format, out);
    if (key == "STATUS") {
        const std::string_view text = StatusText(GetStatus());
        out.WriteText(text);
        return std::string(text);
    }
    if (key == "CUROPER") return ExpandOperator(GetCurrentOperator(), format, out);
    if (key == "FIRSTOPER") return ExpandOperator(GetFirstOperator(), format, out);
    if (key == "LASTOPER") return ExpandOperator(GetLastOperator(), format, out);
    // Returns text alone: the format is not used and no typed value is written.
    if (key == "HISTORY") return RenderHistory(*History);
    return {};
}

std::string tRMTBlank::GetMacroHelp(std::int32_t /*argument*/) {
    std::string text;
    for (const MacroHelpLine& line : kMacroHelp) {
        // The break goes before each line but the first, so the text does not end with one.
        if (!text.empty()) text += kLineBreak;
        text += line.name;
        text.append(kHelpNameWidth - line.name.size(), ' ');
        text += line.description;
    }
    return text;
}

std::string tRMTBlank::GetDefaultTemplate() {
    std::string text;
    text += "  ";
    text += "Заказ №"_w1251;
    text += " {\\Norder   }  ";
    text += "от"_w1251;
    text += " {\\OrderTime,\"DD.MM.YYYY HH:NN\"}";
    text += kLineBreak;
    text += kLineBreak;
    text += "  ";
    text += "История:"_w1251;
    text += ' ';
    text += kLineBreak;
    text += std::string(10, ' ');
    text += "{\\History";
    text += std::string(38, ' ');
    text += '}';
    return text;
}

}  // namespace pt::blank
