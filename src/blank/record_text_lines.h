// The name=value lines of a blank's record text, read and written in one pass each.
//
// A line is "name=value": the name ends at the first "=", the value may hold further "=".
// Names match regardless of letter case (Cyrillic included) and the first line of a name
// counts; a line without "=" has no name. Lines end at CR LF, LF or CR. Both classes index
// the names, so a record text with a million history lines costs one pass and not a
// search per key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "src/blank/line_index.h"
#include "src/blank/name_index.h"

namespace pt::blank {

// A line numbered by a key of the form prefix + n.
struct NumberedLine {
    std::int32_t number = 0;
    std::string_view value;
};

// Reads a record text. The reader keeps views into the text: the text must outlive it.
class tRecordTextReader {
public:
    explicit tRecordTextReader(std::string_view text);

    bool Has(std::string_view name) const;
    // The value of the first line named `name`; empty when there is none.
    std::string_view Value(std::string_view name) const;

    // The lines named prefix + n for 0 <= n < count, n written in decimal without padding
    // ("H.0", "H.17"; "H.07" is no such line), the first of each n, ordered by n. Only
    // lines present in the text come back, so a count far beyond the text costs nothing.
    // The prefix must not end in a digit. The view lasts as long as the reader.
    std::span<const NumberedLine> Numbered(std::string_view prefix, std::int32_t count) const;

private:
    struct Line {
        std::string_view name;
        std::string_view value;
    };
    // The lines whose names are one stem followed by a number ("H." + n), first of each
    // number only, ordered by number. Numbered names are indexed by their stem, so the
    // million lines of a long history share one index entry instead of filling the index.
    struct Stem {
        std::string_view stem;
        std::vector<NumberedLine> lines;
    };

    const NumberedLine* FindNumbered(std::string_view name) const;
    const Line* FindPlain(std::string_view name) const;

    std::vector<Line> plain_;  // the first line of each other name
    tNameIndex plainIndex_;
    std::vector<Stem> stems_;
    tNameIndex stemIndex_;
};

// Builds a record text with the set rules of name=value lists: setting a name that is
// present replaces its first line in place by "name=value", a new name is appended, and an
// empty value removes the line.
//
// A value cannot hold a line break: it would end the line and turn the rest of the value
// into a line of its own, shifting or forging other keys on reload. Every CR and LF of a
// value is written as a blank instead.
class tRecordTextWriter {
public:
    tRecordTextWriter() = default;
    // Starts from the lines of an existing record text.
    explicit tRecordTextWriter(std::string_view text);

    void Set(std::string_view name, std::string_view value);
    void SetInt(std::string_view name, std::int64_t value);

    // Room for `lines` more lines of `bytes` more name and value bytes.
    void Reserve(std::size_t lines, std::size_t bytes);

    // The lines, each followed by CR LF; no lines give an empty text.
    std::string Text() const&;
    std::string Text() &&;

private:
    // A part of the byte store.
    struct Span {
        std::size_t offset = 0;
        std::size_t length = 0;
    };
    struct Line {
        Span name;  // the whole line when it has no "="
        Span value;
        std::int32_t nextSameName = -1;  // the next line of this name, for removals
        bool named = false;
        bool removed = false;
    };

    std::string_view View(Span span) const { return std::string_view(bytes_).substr(span.offset, span.length); }
    std::string_view NameOf(std::int32_t line) const { return View(lines_[std::size_t(line)].name); }
    std::int32_t AppendLine(std::string_view name, std::string_view value, bool named);
    void DropLastLine(std::size_t bytesBefore);
    void Replace(Line& line, std::string_view name, std::string_view value);
    void Remove(std::int32_t index);
    void BlankLineBreaks(Span span);
    std::string Assemble() const;

    // The lines are stored one after the other as "name=value" CR LF, so that as long as
    // none was removed or changed in length the store is the text itself. A line costs no
    // allocation of its own; a value replaced by one of another length is stored anew at
    // the end, and the text is then put together line by line.
    std::string bytes_;
    bool bytesAreText_ = true;
    std::vector<Line> lines_;
    tLineIndex index_;            // the first live line of each name
    std::size_t textLength_ = 0;  // of the live lines, line breaks included
};

// Calls `line(text)` for every line of a record text (CR LF, LF or CR end a line; a final
// line break starts no further line).
template <class F>
void ForEachTextLine(std::string_view text, F&& line) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
        line(text.substr(start, end - start));
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
}

}  // namespace pt::blank
