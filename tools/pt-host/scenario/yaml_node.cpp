// Scenario values out of YAML nodes (yaml_node.h).
#include "tools/pt-host/scenario/yaml_node.h"

#include <algorithm>
#include <charconv>

namespace pt::host {

namespace {

// Turns YAML nodes into the text, numbers, flags, maps, codes and letters of a scenario, or throws
// a ScenarioError carrying the file and line. The typed readers go through ScalarOf, which refuses
// null nodes, maps and lists, and then convert its text themselves. Numbers pass through
// ParseInteger, which takes decimal or 0x hex and wants the whole text used up: "0x1F" gives 31,
// while "12ab", a bare "0x" and an empty text give nothing. The `what` argument only words the
// error.
std::optional<std::int64_t> ParseInteger(const std::string& text) {
    std::int64_t value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    int base = 10;
    bool negative = false;
    if (begin != end && *begin == '-') {
        negative = true;
        ++begin;
    }
    if (end - begin > 2 && begin[0] == '0' && (begin[1] == 'x' || begin[1] == 'X')) {
        begin += 2;
        base = 16;
    }
    const auto [stop, ec] = std::from_chars(begin, end, value, base);
    if (ec != std::errc() || stop != end || begin == end) return std::nullopt;
    return negative ? -value : value;
}

}  // namespace

SourcePlace PlaceOf(const YAML::Node& node, const std::string& file) {
    const YAML::Mark mark = node.Mark();
    return {file, mark.line >= 0 ? mark.line + 1 : 0};
}

std::string OneLine(const YAML::Node& node) {
    YAML::Emitter out;
    // Flow style writes nested maps and lists inline with braces and brackets, which keeps them on
    // one line inside an error message.
    out.SetMapFormat(YAML::Flow);
    out.SetSeqFormat(YAML::Flow);
    out << node;
    return out.c_str();
}

std::string ScalarOf(const YAML::Node& node, const std::string& file, const std::string& what) {
    if (!node.IsDefined() || node.IsNull()) throw ScenarioError(PlaceOf(node, file), what + ": a value is missing");
    if (!node.IsScalar()) throw ScenarioError(PlaceOf(node, file), what + ": expected a single value, got " + OneLine(node));
    return node.Scalar();
}

std::int64_t IntegerOf(const YAML::Node& node, const std::string& file, const std::string& what) {
    const std::string text = ScalarOf(node, file, what);
    const auto value = ParseInteger(text);
    if (!value) throw ScenarioError(PlaceOf(node, file), what + ": \"" + text + "\" is not a whole number");
    return *value;
}

bool BoolOf(const YAML::Node& node, const std::string& file, const std::string& what) {
    const std::string text = ScalarOf(node, file, what);
    // The spellings are compared exactly, so "True" and "on" are refused.
    if (text == "true" || text == "yes" || text == "1") return true;
    if (text == "false" || text == "no" || text == "0") return false;
    throw ScenarioError(PlaceOf(node, file), what + ": \"" + text + "\" is not true or false");
}

std::map<std::string, std::string> ScalarMapOf(const YAML::Node& node, const std::string& file,
                                               const std::string& what) {
    if (!node.IsMap()) throw ScenarioError(PlaceOf(node, file), what + ": expected a map of name: value");
    std::map<std::string, std::string> values;
    for (const auto& item : node) {
        const std::string key = ScalarOf(item.first, file, what);
        // A key with nothing after its colon is a null node; it is let through as empty text here
        // because ScalarOf would throw on it. Other values are reported as what.key, which names
        // the entry at fault.
        values[key] = item.second.IsNull() ? std::string() : ScalarOf(item.second, file, what + "." + key);
    }
    return values;
}

void OnlyKeys(const YAML::Node& node, const std::string& file, const std::string& what,
              std::initializer_list<const char*> keys) {
    if (!node.IsMap()) throw ScenarioError(PlaceOf(node, file), what + ": expected a map");
    for (const auto& item : node) {
        const std::string key = ScalarOf(item.first, file, what);
        if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; })) {
            std::string known;
            for (const char* k : keys) known += known.empty() ? k : std::string(", ") + k;
            // The place is that of the key itself, so the error leads to the misspelt line and not
            // to the start of the map.
            throw ScenarioError(PlaceOf(item.first, file), what + ": unknown key \"" + key + "\" (known: " + known + ")");
        }
    }
}

std::int32_t CodeOf(const YAML::Node& node, const std::string& file, Direction direction) {
    const std::string text = ScalarOf(node, file, "code");
    // Numbers are tried first and need no entry in the protocol table, so a scenario can send a
    // code the table does not list; "0x30043" gives 196675. Names must match a layout of the same
    // direction.
    if (const auto number = ParseInteger(text)) return std::int32_t(*number);
    for (const RecordLayout& layout : AllLayouts())
        if (layout.direction == direction && layout.name == text) return layout.code;
    throw ScenarioError(PlaceOf(node, file), "unknown " + std::string(DirectionName(direction)) + " code \"" + text + "\"");
}

char LetterOf(const YAML::Node& node, const std::string& file) {
    const std::string text = ScalarOf(node, file, "call letter");
    // Either case is accepted but the upper-case letter is returned, so callers compare with 'A'
    // and 'B' alone.
    if (text == "A" || text == "a") return 'A';
    if (text == "B" || text == "b") return 'B';
    throw ScenarioError(PlaceOf(node, file), "call letter: \"" + text + "\" is not A or B");
}

}  // namespace pt::host
