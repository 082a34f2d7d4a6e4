// The base part of a blank's record text: typed keys and the history lines. A blank kind
// uses the same helpers for its own keys.
//
// History lines: "H.Count" holds the number of compact history lines and "H." + n
// (n = 0, 1, ... in decimal) line n. On reading, a line missing below the count is an
// empty line, which adds nothing to the history; so only the lines present are read and a
// count far beyond the text costs nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "src/blank/blank_history.h"
#include "src/blank/record_text_lines.h"

namespace pt::blank {

inline constexpr std::string_view kHistoryCountKey = "H.Count";
inline constexpr std::string_view kHistoryLinePrefix = "H.";

// The value of `name` as a decimal integer (an optional sign, digits only); `def` when
// the line is missing or its value is no such number of 32 bits.
std::int32_t ReadIntKey(const tRecordTextReader& text, std::string_view name, std::int32_t def);
// The value of `name` as a 14-digit date-time text; `fallback` when missing or not valid.
double ReadDateTimeKey(const tRecordTextReader& text, std::string_view name, double fallback);
void WriteDateTimeKey(tRecordTextWriter& text, std::string_view name, double value);

// Sets "H.Count" and the numbered lines of the compact history; nothing for an empty one.
void WriteHistoryLines(tRecordTextWriter& text, const tBlankHistory& history);
std::string HistoryToLines(std::string_view text, const tBlankHistory& history);

// Clears the history and refills it from the numbered lines below "H.Count".
// Throws HistoryLoadError for an hour line of an impossible date and hour.
void ReadHistoryLines(const tRecordTextReader& text, tBlankHistory& history);
void LinesToHistory(std::string_view text, tBlankHistory& history);

}  // namespace pt::blank
