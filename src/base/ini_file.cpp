/*
 * Reads ini text into a list of sections, each holding its key and value pairs in file order, and
 * answers lookups from it. Parsing trims each line and adds entries to the section opened last.
 * Lookups by key go through FindSection and FindValue, which scan from the front, so the first
 * match wins, and report a missing item as null for the public readers to turn into their own
 * answer.
 */
#include "src/base/ini_file.h"

#include <charconv>

#include "src/base/string_list.h"
#include "src/base/text_trim.h"
#include "src/base/win1251.h"

namespace pt::base {
namespace {

bool IsSectionLine(std::string_view line) {
    return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

// A whole decimal number: optional sign, at least one digit, nothing else, within int.
bool ParseDecimal(std::string_view text, int& value) {
    // from_chars takes a minus but no plus, so the plus is removed here; the digit test then keeps
    // +-5 out.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    }
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Overflow sets ec, and 12ab stops before the end.
    return ec == std::errc() && ptr == end;
}

}  // namespace

IniFile IniFile::FromText(std::string_view text) {
    IniFile ini;
    // Points into sections_, whose elements may move when a section is added; it is set anew from
    // each OpenSection call, the only place that adds one.
    Section* current = nullptr;
    const StringList lines = StringList::FromText(text);
    for (const StringList::Item& item : lines.Items()) {
        const std::string_view line = Trim(item.text);
        if (line.empty() || line.front() == ';') continue;
        if (IsSectionLine(line)) {
            current = &ini.OpenSection(Trim(line.substr(1, line.size() - 2)));
            continue;
        }
        const std::size_t eq = line.find('=');
        if (current == nullptr || eq == std::string_view::npos) continue;
        // Only the first = splits, so a=b=c has key a and value b=c.
        current->entries.emplace_back(std::string(Trim(line.substr(0, eq))), std::string(Trim(line.substr(eq + 1))));
    }
    return ini;
}

const IniFile::Section* IniFile::FindSection(std::string_view name) const {
    for (const Section& section : sections_)
        if (SameText(section.name, name)) return &section;
    return nullptr;
}

IniFile::Section& IniFile::OpenSection(std::string_view name) {
    for (Section& section : sections_)
        if (SameText(section.name, name)) return section;
    sections_.push_back(Section{std::string(name), {}});
    return sections_.back();
}

// A key with an empty value gives a pointer to an empty string, not null; ValueExists and
// ReadString rely on that.
const std::string* IniFile::FindValue(std::string_view section, std::string_view key) const {
    const Section* found = FindSection(section);
    if (found == nullptr) return nullptr;
    for (const auto& [name, value] : found->entries)
        if (SameText(name, key)) return &value;
    return nullptr;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
    const std::string* value = FindValue(section, key);
    return value ? *value : std::string(def);
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int def) const {
    const std::string* value = FindValue(section, key);
    int parsed = 0;
    return value && ParseDecimal(*value, parsed) ? parsed : def;
}

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
    return FindValue(section, key) != nullptr;
}

bool IniFile::SectionExists(std::string_view section) const { return FindSection(section) != nullptr; }

std::vector<std::pair<std::string, std::string>> IniFile::ReadSection(std::string_view section) const {
    const Section* found = FindSection(section);
    return found ? found->entries : std::vector<std::pair<std::string, std::string>>{};
}

}  // namespace pt::base
