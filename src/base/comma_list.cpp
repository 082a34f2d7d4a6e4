/*
 * Turns a one-line text into a list of strings and back, and looks items up in such a list.
 * Reading moves a single cursor forward: blanks are skipped, the next character picks the quoted
 * or unquoted reader, and at most one comma is taken after the item. Writing decides item by item
 * whether quotes are needed.
 */
#include "src/base/comma_list.h"

#include "src/base/win1251.h"

namespace pt::base {
namespace {

constexpr char kQuote = '"';
constexpr char kComma = ',';

bool IsSkippable(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code >= 1 && code <= 32;
}

// The cast matters where char is signed: a Windows-1251 letter such as 0xC0 would be negative
// there, pass as a code below 32 and split the word.
bool EndsUnquotedItem(char c) { return c == kComma || static_cast<unsigned char>(c) <= 32; }

// The text as far as its first zero byte.
std::string_view UpToZero(std::string_view text) {
    const std::size_t zero = text.find('\0');
    return zero == std::string_view::npos ? text : text.substr(0, zero);
}

void SkipBlanks(std::string_view text, std::size_t& pos) {
    while (pos < text.size() && IsSkippable(text[pos])) ++pos;
}

// Reads the quoted item starting at text[pos] (an opening quote); leaves pos after the
// closing quote, or at the end when the quote never closes.
std::string ReadQuoted(std::string_view text, std::size_t& pos) {
    std::string item;
    ++pos;
    while (pos < text.size()) {
        if (text[pos] != kQuote) {
            item += text[pos++];
        } else if (pos + 1 < text.size() && text[pos + 1] == kQuote) {
            item += kQuote;
            pos += 2;
        } else {
            // Text directly behind the closing quote starts a new item, so "a"b reads as a and b.
            ++pos;
            break;
        }
    }
    return item;
}

std::string ReadUnquoted(std::string_view text, std::size_t& pos) {
    const std::size_t begin = pos;
    while (pos < text.size() && !EndsUnquotedItem(text[pos])) ++pos;
    return std::string(text.substr(begin, pos - begin));
}

bool NeedsQuotes(std::string_view item) {
    for (char c : item)
        if (IsSkippable(c) || c == kQuote || c == kComma) return true;
    return false;
}

std::string Quoted(std::string_view item) {
    std::string out(1, kQuote);
    for (char c : item) {
        out += c;
        if (c == kQuote) out += kQuote;
    }
    out += kQuote;
    return out;
}

}  // namespace

std::vector<std::string> ReadCommaList(std::string_view raw) {
    const std::string_view text = UpToZero(raw);
    std::vector<std::string> items;
    std::size_t pos = 0;
    SkipBlanks(text, pos);
    while (pos < text.size()) {
        // A comma standing here yields an empty item without moving pos; the comma is consumed
        // below, so the loop still advances. a,,b gives a, an empty item and b.
        items.push_back(text[pos] == kQuote ? ReadQuoted(text, pos) : ReadUnquoted(text, pos));
        SkipBlanks(text, pos);
        if (pos < text.size() && text[pos] == kComma) {
            if (pos + 1 == text.size()) items.emplace_back();
            ++pos;
            SkipBlanks(text, pos);
        }
    }
    return items;
}

std::string WriteCommaList(const std::vector<std::string>& items) {
    // Longer lists need no such case: a followed by an empty item is written as a, and reads back
    // as two.
    if (items.size() == 1 && items.front().empty()) return std::string(2, kQuote);
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += kComma;
        out += NeedsQuotes(items[i]) ? Quoted(items[i]) : items[i];
    }
    return out;
}

int FindCommaItem(const std::vector<std::string>& items, std::string_view item) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (SameText(items[i], item)) return int(i);
    return -1;
}

}  // namespace pt::base
