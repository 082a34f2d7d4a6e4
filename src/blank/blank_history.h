// The execution history of one order blank: short texts stamped to the second, kept in
// time order, stored in the record text in a compact form grouped by hour.
//
// In memory each entry is the line "YYYYMMDDHHNNSS|text". The lines are sorted on the
// whole line without regard to letter case, so entries run in time order and entries of
// the same second by their texts; an entry equal to earlier ones goes after them.
//
// Compact form: "H" + "YYYYMMDDHH" starts each hour, "I" + "NNSS" + text is one entry of
// that hour.
#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pt::base {
class StringList;
}

namespace pt::blank {

// An hour line whose numbers parse but name no real date and hour ("H2013023112"). It
// ends LoadFromLines, which leaves the history empty; the record text load fails with it.
class HistoryLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The 14 digits "YYYYMMDDHHNNSS" of a date-time, fractions of a second dropped. A value
// that is no date-time of years 1-9999 (not finite, out of range) gives the zero
// date-time's text "18991230000000".
std::string DateTimeToText14(double value);

// Reads "YYYYMMDDHHNNSS" back. The text is trimmed; the six fields are cut by position
// (a field cut short by the end is used as far as it goes) and each is trimmed and read
// as a decimal number. Returns fallback for an empty text, an empty or unreadable field,
// a field whose low 16 bits are all ones (-1, 65535) and a date or time that does not
// exist. Characters after the 14th are ignored.
double TextToDateTime14(std::string_view text, double fallback);

class tBlankHistory {
public:
    int EntryCount() const { return int(lines_.size()); }
    void ClearEntries() { lines_.clear(); }

    // Inserts the entry at its place in time order and returns its index.
    int AddEntry(std::string_view text, double dateTime);

    // Takes back the latest entry with this text and stamp (one the caller added and whose
    // step did not happen); false when there is none.
    bool RemoveEntry(std::string_view text, double dateTime);

    // Entry `index` (0-based): its stamp and text. Out of range: false with dateTime 0
    // and an empty text.
    bool ReadEntry(int index, double& dateTime, std::string& text) const;

    // Replaces the list's lines by the compact form; nothing happens without a list.
    // (A list in sorted mode would reorder the lines: pass a plain one.)
    void SaveToLines(base::StringList* list) const;

    // Clears the history, then refills it from compact lines (none without a list).
    // Empty lines, lines of another kind and lines whose numbers do not read are skipped;
    // entry lines before the first hour line count from 30 December 1899, midnight.
    // Throws HistoryLoadError for an impossible hour line, leaving the history empty.
    void LoadFromLines(const base::StringList* list);
    // The same from lines that stay where they are (views into a record text), so a long
    // history is read without copying every line first.
    void LoadFromLines(std::span<const std::string_view> lines);

private:
    std::vector<std::string> lines_;
};

}  // namespace pt::blank
