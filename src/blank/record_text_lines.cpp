/*
 * Looks up values in a name=value text by name or by numbered prefix, and builds or edits such a
 * text. The reader does its work in the constructor: it files each named line under its plain name
 * or its stem, then orders the numbered lines so that lookups can use binary search. The writer
 * appends lines to one byte store and keeps their offsets in a table, with an index to the first
 * live line of each name. As long as the store still equals the text it is handed out as it is;
 * after a removal or a change of length the text is assembled from the table.
 */
#include "src/blank/record_text_lines.h"

#include <algorithm>

namespace pt::blank {

namespace {

constexpr std::string_view kLineBreak = "\r\n";

// Splits "name=value"; false for a line without "=".
bool SplitLine(std::string_view line, std::string_view& name, std::string_view& value) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return false;
    name = line.substr(0, equals);
    value = line.substr(equals + 1);
    return true;
}

// An upper bound of the number of lines, to size the tables once.
std::size_t LineBreaks(std::string_view text) {
    // CR LF counts twice and the last line may lack a break, so "a=1", CR LF, "b=2", CR LF gives 5
    // for two lines. The result serves for reserving room and not as a line count.
    return std::size_t(std::count_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; })) + 1;
}

}  // namespace

tRecordTextReader::tRecordTextReader(std::string_view text) {
    // The name indexes work with positions in the vectors, and these callbacks turn a position
    // back into its name.
    const auto plainName = [this](std::int32_t line) { return plain_[std::size_t(line)].name; };
    const auto stemName = [this](std::int32_t stem) { return stems_[std::size_t(stem)].stem; };
    ForEachTextLine(text, [&](std::string_view text_line) {
        Line line;
        if (!SplitLine(text_line, line.name, line.value)) return;
        std::string_view stem;
        std::int32_t number = 0;
        if (!SplitNumberedName(line.name, stem, number)) {
            // The line goes in before the index is asked, since the callback reads the name from
            // plain_. When the name is already there the line is taken out again, so the first one
            // counts.
            plain_.push_back(line);
            if (plainIndex_.FindOrInsert(std::int32_t(plain_.size() - 1), plainName) != tNameIndex::kNone)
                plain_.pop_back();
            return;
        }
        std::int32_t index = stemIndex_.Find(stem, stemName);
        if (index == tNameIndex::kNone) {
            // The stem must be in stems_ before Insert, which reads it back through stemName.
            stems_.push_back({stem, {}});
            index = std::int32_t(stems_.size() - 1);
            stemIndex_.Insert(index, stemName);
        }
        stems_[std::size_t(index)].lines.push_back({number, line.value});
    });
    const auto byNumber = [](const NumberedLine& a, const NumberedLine& b) { return a.number < b.number; };
    const auto sameNumber = [](const NumberedLine& a, const NumberedLine& b) { return a.number == b.number; };
    for (Stem& stem : stems_) {
        // The plug-in writes the lines in order; only a text put together elsewhere needs
        // sorting. The sort keeps text order among equal numbers, so the first one stays.
        if (!std::is_sorted(stem.lines.begin(), stem.lines.end(), byNumber))
            std::stable_sort(stem.lines.begin(), stem.lines.end(), byNumber);
        // Unique drops equal neighbours only, so it has to follow the sort. Numbers 2, 0, 2 become
        // 0, 2 with the value of the first 2, and the binary searches rely on this ascending order
        // without repeats.
        stem.lines.erase(std::unique(stem.lines.begin(), stem.lines.end(), sameNumber), stem.lines.end());
    }
}

bool tRecordTextReader::Has(std::string_view name) const { return FindNumbered(name) || FindPlain(name); }

std::string_view tRecordTextReader::Value(std::string_view name) const {
    if (const NumberedLine* numbered = FindNumbered(name)) return numbered->value;
    if (const Line* plain = FindPlain(name)) return plain->value;
    // A missing name and a name with an empty value look the same here; Has tells them apart.
    return {};
}

std::span<const NumberedLine> tRecordTextReader::Numbered(std::string_view prefix, std::int32_t count) const {
    const std::int32_t index =
        stemIndex_.Find(prefix, [this](std::int32_t stem) { return stems_[std::size_t(stem)].stem; });
    if (index == tNameIndex::kNone || count <= 0) return {};
    const std::vector<NumberedLine>& lines = stems_[std::size_t(index)].lines;
    const auto end = std::lower_bound(lines.begin(), lines.end(), count,
                                      [](const NumberedLine& line, std::int32_t n) { return line.number < n; });
    return std::span<const NumberedLine>(lines.data(), std::size_t(end - lines.begin()));
}

const NumberedLine* tRecordTextReader::FindNumbered(std::string_view name) const {
    std::string_view stem;
    std::int32_t number = 0;
    if (!SplitNumberedName(name, stem, number)) return nullptr;
    const std::int32_t index =
        stemIndex_.Find(stem, [this](std::int32_t held) { return stems_[std::size_t(held)].stem; });
    if (index == tNameIndex::kNone) return nullptr;
    const std::vector<NumberedLine>& lines = stems_[std::size_t(index)].lines;
    const auto found = std::lower_bound(lines.begin(), lines.end(), number,
                                        [](const NumberedLine& line, std::int32_t n) { return line.number < n; });
    // The search may stop at the end or at a larger number, so both have to be ruled out before
    // the line is a match.
    return found != lines.end() && found->number == number ? &*found : nullptr;
}

const tRecordTextReader::Line* tRecordTextReader::FindPlain(std::string_view name) const {
    const std::int32_t index =
        plainIndex_.Find(name, [this](std::int32_t held) { return plain_[std::size_t(held)].name; });
    return index == tNameIndex::kNone ? nullptr : &plain_[std::size_t(index)];
}

tRecordTextWriter::tRecordTextWriter(std::string_view text) {
    const std::size_t expected = LineBreaks(text);
    Reserve(expected, text.size() + expected * kLineBreak.size());
    const auto nameOf = [this](std::int32_t line) { return NameOf(line); };
    // The last line of each name so far, to chain the lines of a name for removals.
    tLineIndex lastOfName;
    ForEachTextLine(text, [&](std::string_view text_line) {
        std::string_view name, value;
        if (!SplitLine(text_line, name, value)) {
            // A line without "=" keeps its place in the text but enters no index, so Set can
            // neither find nor change it.
            AppendLine(text_line, {}, false);
            return;
        }
        const std::int32_t index = AppendLine(name, value, true);
        const std::int32_t last = lastOfName.FindOrInsert(index, nameOf);
        if (last == tNameIndex::kNone) {
            index_.FindOrInsert(index, nameOf);
            return;
        }
        lines_[std::size_t(last)].nextSameName = index;
        lastOfName.Replace(name, index, nameOf);
    });
}

void tRecordTextWriter::Set(std::string_view name, std::string_view value) {
    const auto nameOf = [this](std::int32_t line) { return NameOf(line); };
    // One call removes one line: with a=1 and a=3 present, an empty value for "a" leaves a=3 as
    // the line that counts.
    if (value.empty()) {
        const std::int32_t index = index_.Find(name, nameOf);
        if (index != tNameIndex::kNone) Remove(index);
        return;
    }
    // Mostly the name is new: append the line, and take it back when the name is present.
    const std::size_t bytesBefore = bytes_.size();
    const std::int32_t added = AppendLine(name, value, true);
    const std::int32_t present = index_.FindOrInsert(added, nameOf);
    if (present == tNameIndex::kNone) return;
    // The trial line must go before Replace, which may add the new value at the end of the store;
    // cutting the store back afterwards would lose that value.
    DropLastLine(bytesBefore);
    Replace(lines_[std::size_t(present)], name, value);
}

void tRecordTextWriter::SetInt(std::string_view name, std::int64_t value) { Set(name, std::to_string(value)); }

void tRecordTextWriter::Reserve(std::size_t lines, std::size_t bytes) {
    lines_.reserve(lines_.size() + lines);
    // Each line takes three bytes beyond its name and value: the "=" and CR LF.
    bytes_.reserve(bytes_.size() + bytes + lines * (1 + kLineBreak.size()));
}

std::string tRecordTextWriter::Text() const& { return bytesAreText_ ? bytes_ : Assemble(); }

// This form can move the byte store out, after which the line table points at bytes that are gone,
// so the writer must not be used further.
std::string tRecordTextWriter::Text() && { return bytesAreText_ ? std::move(bytes_) : Assemble(); }

std::int32_t tRecordTextWriter::AppendLine(std::string_view name, std::string_view value, bool named) {
    Line& line = lines_.emplace_back();
    line.named = named;
    // Lines hold offsets and not pointers, so they stay valid when the store grows and moves.
    line.name = {bytes_.size(), name.size()};
    bytes_ += name;
    if (named) {
        bytes_ += '=';
        line.value = {bytes_.size(), value.size()};
        bytes_ += value;
        BlankLineBreaks(line.value);
    }
    bytes_ += kLineBreak;
    // Counts the name, "=", the value and the break: "a=12" adds 6.
    textLength_ += bytes_.size() - line.name.offset;
    return std::int32_t(lines_.size() - 1);
}

// Valid only directly after AppendLine, with the store size taken before it; otherwise bytes of
// other lines would be cut.
void tRecordTextWriter::DropLastLine(std::size_t bytesBefore) {
    textLength_ -= bytes_.size() - bytesBefore;
    bytes_.resize(bytesBefore);
    lines_.pop_back();
}

void tRecordTextWriter::Replace(Line& line, std::string_view name, std::string_view value) {
    // The line takes the spelling it is set with; names that match are of equal length.
    std::copy(name.begin(), name.end(), bytes_.begin() + std::ptrdiff_t(line.name.offset));
    textLength_ -= line.value.length;
    textLength_ += value.size();
    // Equal length is overwritten in place, and the store can remain the text. Otherwise, as from
    // a=5 to a=12, the new value goes to the end and the old bytes stay behind unused.
    if (value.size() == line.value.length) {
        std::copy(value.begin(), value.end(), bytes_.begin() + std::ptrdiff_t(line.value.offset));
    } else {
        line.value = {bytes_.size(), value.size()};
        bytes_ += value;
        bytesAreText_ = false;
    }
    BlankLineBreaks(line.value);
}

void tRecordTextWriter::Remove(std::int32_t index) {
    Line& line = lines_[std::size_t(index)];
    // The line is marked and not erased, because positions in the index and in nextSameName would
    // shift. Its name bytes also stay readable for the index update below.
    line.removed = true;
    bytesAreText_ = false;
    textLength_ -= line.name.length + (line.named ? 1 + line.value.length : 0) + kLineBreak.size();
    const auto nameOf = [this](std::int32_t held) { return NameOf(held); };
    // A later line of the same name becomes the one that counts.
    if (line.nextSameName >= 0)
        index_.Replace(View(line.name), line.nextSameName, nameOf);
    else
        index_.Replace(View(line.name), tLineIndex::kNone, nameOf);
}

void tRecordTextWriter::BlankLineBreaks(Span span) {
    const auto first = bytes_.begin() + std::ptrdiff_t(span.offset);
    // One character replaces one character, so the spans and textLength_ remain right.
    std::replace_if(first, first + std::ptrdiff_t(span.length), [](char c) { return c == '\r' || c == '\n'; }, ' ');
}

std::string tRecordTextWriter::Assemble() const {
    std::string text;
    text.reserve(textLength_);
    // The order comes from the line table and not from the store, so a value moved to the end
    // still appears on its old line.
    for (const Line& line : lines_) {
        if (line.removed) continue;
        text += View(line.name);
        if (line.named) {
            text += '=';
            text += View(line.value);
        }
        text += kLineBreak;
    }
    return text;
}

}  // namespace pt::blank
