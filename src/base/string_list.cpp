/*
 * Holds lines and their objects in one vector, either in the caller's order or in CompareText
 * order. Add chooses the position for both modes, and SetText and SetValue insert through it, so
 * they follow the current mode. Binary search relies on that order, which is why the calls that
 * could break it throw while the list is sorted.
 */
#include "src/base/string_list.h"

#include <algorithm>
#include <stdexcept>

#include "src/base/win1251.h"

namespace pt::base {
namespace {

bool LessText(const StringList::Item& a, const StringList::Item& b) {
    return CompareText(a.text, b.text) < 0;
}

}  // namespace

StringList StringList::FromText(std::string_view text) {
    StringList list;
    list.SetText(text);
    return list;
}

// Negative indexes are refused before the cast, which would turn them into huge positions. An
// empty list refuses every index.
std::size_t StringList::CheckedIndex(int index) const {
    if (index < 0 || index >= Count())
        throw std::out_of_range("string list index " + std::to_string(index) + " out of range 0.." +
                                std::to_string(Count() - 1));
    return std::size_t(index);
}

// Position after every line that compares equal to `text` or less.
std::size_t StringList::SortedPosition(std::string_view text) const {
    // Needs the lines already in order. With a, b, b, c, the text "B" gives position 3, behind
    // both equal lines.
    auto it = std::upper_bound(items_.begin(), items_.end(), text,
                               [](std::string_view t, const Item& item) { return CompareText(t, item.text) < 0; });
    return std::size_t(it - items_.begin());
}

int StringList::Add(std::string text, std::intptr_t object) {
    // The position is worked out before the text is moved into its item.
    const std::size_t pos = sorted_ ? SortedPosition(text) : items_.size();
    items_.insert(items_.begin() + std::ptrdiff_t(pos), Item{std::move(text), object});
    return int(pos);
}

void StringList::Insert(int index, std::string text, std::intptr_t object) {
    if (sorted_) throw std::logic_error("cannot insert at a position in a sorted string list");
    // Count() itself is allowed here, unlike in CheckedIndex, and appends.
    if (index < 0 || index > Count())
        throw std::out_of_range("string list insert position " + std::to_string(index) + " out of range");
    items_.insert(items_.begin() + index, Item{std::move(text), object});
}

void StringList::Delete(int index) { items_.erase(items_.begin() + std::ptrdiff_t(CheckedIndex(index))); }

const std::string& StringList::Get(int index) const { return items_[CheckedIndex(index)].text; }

void StringList::Set(int index, std::string text) {
    // The index is checked first, so a bad one throws out_of_range even when the list is sorted.
    const std::size_t i = CheckedIndex(index);
    if (sorted_) throw std::logic_error("cannot replace a line of a sorted string list");
    items_[i].text = std::move(text);
}

std::intptr_t StringList::Object(int index) const { return items_[CheckedIndex(index)].object; }

void StringList::SetObject(int index, std::intptr_t object) { items_[CheckedIndex(index)].object = object; }

int StringList::IndexOf(std::string_view text) const {
    if (sorted_) {
        // lower_bound stops at the first line not below the text, which may be a larger one, so
        // SameText has to confirm the match.
        auto it = std::lower_bound(items_.begin(), items_.end(), text,
                                   [](const Item& item, std::string_view t) { return CompareText(item.text, t) < 0; });
        return it != items_.end() && SameText(it->text, text) ? int(it - items_.begin()) : -1;
    }
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (SameText(items_[i].text, text)) return int(i);
    return -1;
}

std::string StringList::Text() const {
    std::string out;
    for (const Item& item : items_) {
        out += item.text;
        out += "\r\n";
    }
    return out;
}

void StringList::SetText(std::string_view text) {
    // Only the lines go; the sorted mode stays. The text must not point into this list's own
    // lines, which are destroyed here.
    Clear();
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Without a further break find_first_of gives npos, which min turns into the end of the
        // text.
        const std::size_t end = std::min(text.find_first_of("\r\n", pos), text.size());
        Add(std::string(text.substr(pos, end - pos)));
        pos = end;
        // CR then LF counts as one break, so "a\r\n\r\nb" gives "a", "" and "b"; LF then CR counts
        // as two.
        if (pos < text.size() && text[pos] == '\r') ++pos;
        if (pos < text.size() && text[pos] == '\n') ++pos;
    }
}

std::string StringList::Name(int index) const {
    const std::string& line = Get(index);
    const std::size_t eq = line.find('=');
    return eq == std::string::npos ? std::string() : line.substr(0, eq);
}

std::string StringList::ValueFromIndex(int index) const {
    const std::string& line = Get(index);
    const std::size_t eq = line.find('=');
    return eq == std::string::npos ? std::string() : line.substr(eq + 1);
}

int StringList::IndexOfName(std::string_view name) const {
    // Scans even a sorted list, because the order covers whole lines and not names: "a1=x" comes
    // before "a=x", as "1" is below "=".
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const std::string_view line = items_[i].text;
        const std::size_t eq = line.find('=');
        if (eq != std::string_view::npos && SameText(line.substr(0, eq), name)) return int(i);
    }
    return -1;
}

std::string StringList::Value(std::string_view name) const {
    const int index = IndexOfName(name);
    return index < 0 ? std::string() : ValueFromIndex(index);
}

void StringList::SetValue(std::string_view name, std::string_view value) {
    const int index = IndexOfName(name);
    if (value.empty()) {
        if (index >= 0) Delete(index);
        return;
    }
    // Built before the old line is deleted, so name and value may still point into it. The line
    // takes the letter case of the name passed in.
    std::string line = std::string(name) + "=" + std::string(value);
    if (index < 0) {
        Add(std::move(line));
    } else if (sorted_) {
        // The object is saved before Delete drops it. The line may move: in "a=1", "a=3", setting
        // a to 5 takes it from index 0 to 1.
        const std::intptr_t object = Object(index);
        Delete(index);
        Add(std::move(line), object);
    } else {
        // Only the text changes; the object stays attached.
        items_[std::size_t(index)].text = std::move(line);
    }
}

void StringList::SetSorted(bool sorted) {
    // A list already sorted is not sorted again, and switching the mode off leaves the lines where
    // they are.
    if (sorted && !sorted_) std::stable_sort(items_.begin(), items_.end(), LessText);
    sorted_ = sorted;
}

}  // namespace pt::base
