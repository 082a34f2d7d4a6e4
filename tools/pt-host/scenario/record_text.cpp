// Lines and history of a record text (record_text.h).
#include "tools/pt-host/scenario/record_text.h"

#include <cstdlib>
#include <utility>

namespace pt::host {

namespace {

// Lines split at CR LF (or a bare LF), each cut at its first '='.
std::vector<std::pair<std::string, std::string>> Lines(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        at = end + 1;
        const std::size_t equals = line.find('=');
        if (equals != std::string_view::npos)
            lines.emplace_back(std::string(line.substr(0, equals)), std::string(line.substr(equals + 1)));
    }
    return lines;
}

// An entry line holds "I", the entry's minutes and seconds (4 digits), then its text.
constexpr std::size_t kEntryStampLength = 5;

}  // namespace

std::map<std::string, std::string> RecordLines(std::string_view text) {
    std::map<std::string, std::string> lines;
    for (auto& [name, value] : Lines(text)) lines[name] = std::move(value);
    return lines;
}

std::vector<std::string> HistoryTexts(std::string_view text) {
    // Line n of the history is "H.n", wherever the text holds it: the numbers give the order.
    std::map<long, std::string> entries;
    for (const auto& [name, value] : Lines(text)) {
        if (name.rfind("H.", 0) != 0 || value.size() < kEntryStampLength || value[0] != 'I') continue;
        char* end = nullptr;
        const long n = std::strtol(name.c_str() + 2, &end, 10);
        if (end != name.c_str() + 2 && *end == 0 && n >= 0) entries[n] = value.substr(kEntryStampLength);
    }
    std::vector<std::string> texts;
    for (auto& [n, entry] : entries) texts.push_back(std::move(entry));
    return texts;
}

}  // namespace pt::host
