// An ordered list of text lines, each with an attached integer object, with the name=value
// access that record texts, field-value lists and caches use, and an optional sorted mode.
//
// Name=value lines: the name is the text before the first "=", the value everything after
// it (it may hold further "="). Names match regardless of letter case and the first matching
// line wins. A line without "=" has no name and never matches.
//
// Sorted mode keeps the lines in CompareText order and accepts duplicates: Add inserts
// after the lines that compare equal. Insert and Set are refused in sorted mode (they would
// break the order); SetValue keeps the order by removing and re-adding the line.
//
// Indexes out of range throw std::out_of_range.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pt::base {

class StringList {
public:
    struct Item {
        std::string text;
        std::intptr_t object = 0;
    };

    StringList() = default;
    // A list holding the lines of `text` (see SetText).
    static StringList FromText(std::string_view text);

    int Count() const { return int(items_.size()); }
    bool Empty() const { return items_.empty(); }

    // Appends (or, sorted, inserts in order) and returns the line's index.
    int Add(std::string text, std::intptr_t object = 0);
    // index 0..Count(); throws std::logic_error when sorted.
    void Insert(int index, std::string text, std::intptr_t object = 0);
    void Delete(int index);
    void Clear() { items_.clear(); }

    const std::string& Get(int index) const;
    const std::string& operator[](int index) const { return Get(index); }
    // Throws std::logic_error when sorted.
    void Set(int index, std::string text);
    std::intptr_t Object(int index) const;
    void SetObject(int index, std::intptr_t object);

    // Index of the first line equal to `text` regardless of letter case, or -1.
    int IndexOf(std::string_view text) const;

    // Every line followed by CR LF, the last one included; an empty list gives "".
    std::string Text() const;
    // Replaces the lines by those of `text`, split at CR LF, LF or CR. A final line break
    // does not start another line; an empty text gives no lines.
    void SetText(std::string_view text);

    // Name and value of line `index`; both empty for a line without "=".
    std::string Name(int index) const;
    std::string ValueFromIndex(int index) const;
    // Index of the first line whose name equals `name` regardless of case, or -1.
    int IndexOfName(std::string_view name) const;
    // Value of the first line named `name`; empty when there is none.
    std::string Value(std::string_view name) const;
    // Replaces the first line named `name` by "name=value" in place, or appends it when
    // there is none; an empty value removes that line instead.
    void SetValue(std::string_view name, std::string_view value);

    bool Sorted() const { return sorted_; }
    // Switching sorted mode on sorts the lines (stably, so equal lines keep their order).
    void SetSorted(bool sorted);

    const std::vector<Item>& Items() const { return items_; }

private:
    std::size_t CheckedIndex(int index) const;
    std::size_t SortedPosition(std::string_view text) const;

    std::vector<Item> items_;
    bool sorted_ = false;
};

}  // namespace pt::base
