// Ini text held in memory. Only parses text; reading the file is the caller's business.
//
// Every line is trimmed (codes 0 to 32 at both ends); empty lines and lines beginning
// with ";" are ignored. "[Name]" opens a section (the name is trimmed too); "key=value"
// lines belong to the last opened section, with the blanks around the first "=" dropped.
// Lines before the first section and lines without "=" are ignored. Section and key names
// match regardless of letter case. A section that appears again continues the first one.
// Where a key occurs more than once the first occurrence is the one read, while
// ReadSection lists every line.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pt::base {

class IniFile {
public:
    static IniFile FromText(std::string_view text);

    // The value of `key` in `section`, or `def` when either is missing. A key present with an
    // empty value gives the empty value.
    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
    // The value as a whole decimal number (an optional sign and digits, within int range), or
    // `def` when the key is missing or its value is anything else.
    int ReadInteger(std::string_view section, std::string_view key, int def) const;
    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;
    // Every key=value line of `section` in file order; empty when the section is missing.
    std::vector<std::pair<std::string, std::string>> ReadSection(std::string_view section) const;

private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;
    };

    const Section* FindSection(std::string_view name) const;
    const std::string* FindValue(std::string_view section, std::string_view key) const;
    Section& OpenSection(std::string_view name);

    std::vector<Section> sections_;
};

}  // namespace pt::base
