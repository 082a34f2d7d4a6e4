// The keys of the `field` check and the check itself (field_check.h).
#include "tools/pt-host/scenario/field_check.h"

#include <exception>
#include <map>
#include <optional>

#include "src/base/win1251.h"
#include "src/ui/color.h"
#include "tools/pt-host/scenario/check_values.h"
#include "tools/pt-host/scenario/scenario_run.h"
#include "tools/pt-host/scenario/yaml_node.h"

namespace pt::host {

namespace {

// Reads the `field` block of a scenario into a function that later compares the state of controls
// with the expected texts. Reading checks the shape of the map and looks every key up in the
// FieldKeys() table, so a bad key throws before any step of the check runs. The returned function
// owns its list of controls, wanted values and pointers into that table. When run, it takes the
// state of a control once, turns it into text through the `read` of each key and hands both texts
// to AddCheck. The helpers here fix the text forms that a scenario has to write.
std::string Flag(bool value) { return value ? "true" : "false"; }

// The words come in this fixed order whatever the scenario writes, so bold with underline is
// "bold,underline" and not the reverse. No bits set gives an empty text.
std::string FontStyleText(unsigned style) {
    std::vector<std::string> words;
    if (style & ui::kFontBold) words.push_back("bold");
    if (style & ui::kFontItalic) words.push_back("italic");
    if (style & ui::kFontUnderline) words.push_back("underline");
    if (style & ui::kFontStrikeOut) words.push_back("strikeout");
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : ",") + word;
    return text;
}

// The style is added only when there is one, so no comma is left at the end: "Arial,10" for a
// plain font, "Arial,10,bold" for a bold one.
std::string FontText(const ui::Font& font) {
    const std::string style = FontStyleText(font.style);
    return font.name + "," + std::to_string(font.Size()) + (style.empty() ? "" : "," + style);
}

// The last two numbers are a size, not the right and bottom edges: left 10, top 20, width 100 and
// height 30 give "10,20,100,30".
std::string BoundsText(const ui::Rect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.Width()) + "," +
           std::to_string(r.Height());
}

struct Expected {
    std::string value;
    bool contains = false;
};

// A map means the `{contains: TEXT}` form, anything else is read as the whole value. The longer
// `what` in the map case lets an error name the inner key.
Expected ReadExpected(const YAML::Node& node, const std::string& file, const std::string& what) {
    if (node.IsMap()) {
        OnlyKeys(node, file, what, {"contains"});
        return {ScalarOf(node["contains"], file, what + ".contains"), true};
    }
    return {ScalarOf(node, file, what), false};
}

// Names match exactly, case included. The pointer leads into the static table of FieldKeys(), so a
// checker may keep it; nullptr means an unknown key, which the caller must turn into an error.
const FieldKey* FindKey(const std::string& name) {
    for (const FieldKey& key : FieldKeys())
        if (key.name == name) return &key;
    return nullptr;
}

std::string KeyList() {
    std::string list;
    // The name is a string_view, which has to become a string before it can be joined with +.
    for (const FieldKey& key : FieldKeys()) list += (list.empty() ? "" : ", ") + std::string(key.name);
    return list;
}

}  // namespace

const std::vector<FieldKey>& FieldKeys() {
    using S = const ui::ControlState&;
    // Built on the first call and kept until the process ends. Checkers hold pointers to its
    // elements, so it must stay constant and never be rebuilt.
    static const std::vector<FieldKey> kKeys{
        {"text", "the text of an edit or combo box; the caption elsewhere", [](S s) { return base::Cp1251ToUtf8(s.text); }},
        {"caption", "the window text as stored, accelerator marks kept", [](S s) { return base::Cp1251ToUtf8(s.caption); }},
        {"enabled", "true when it and every parent are enabled", [](S s) { return Flag(s.effectivelyEnabled); }},
        {"visible", "true when it shows: visible with every parent on a shown form", [](S s) { return Flag(s.showing); }},
        {"focused", "true when it has the keyboard focus", [](S s) { return Flag(s.focused); }},
        {"checked", "radio buttons, check boxes, menu items", [](S s) { return Flag(s.checked); }},
        {"items", "[a, b] the items, lines, tabs, pages, columns or panels",
         [](S s) {
             // Each item is converted before joining, so Joined gets UTF-8 like the expected text
             // from the scenario.
             std::vector<std::string> items;
             for (const std::string& item : s.items) items.push_back(base::Cp1251ToUtf8(item));
             return Joined(items);
         }},
        {"selected", "the item index, tab index or active page; -1 for none", [](S s) { return std::to_string(s.selected); }},
        {"kind", "the control's class (Edit, ComboBox, Label, ...)", [](S s) { return s.className; }},
        {"bounds", "left,top,width,height in screen pixels (where the form stands)", [](S s) { return BoundsText(s.bounds); }},
        {"width", "in pixels", [](S s) { return std::to_string(s.bounds.Width()); }},
        {"height", "in pixels", [](S s) { return std::to_string(s.bounds.Height()); }},
        {"color", "the background: a colour name (Window, ButtonFace, ...) or #RRGGBB", [](S s) { return ui::ColorToText(s.color); }},
        {"font", "name,points[,bold][,italic][,underline][,strikeout]", [](S s) { return FontText(s.font); }},
        {"font_name", "", [](S s) { return s.font.name; }},
        {"font_size", "in points", [](S s) { return std::to_string(s.font.Size()); }},
        {"font_style", "bold,italic,underline,strikeout as set; empty for none", [](S s) { return FontStyleText(s.font.style); }},
        {"font_color", "a colour name or #RRGGBB", [](S s) { return ui::ColorToText(s.font.color); }},
    };
    return kKeys;
}

// Control names are not checked here, since the form is needed for that; a wrong one shows up as a
// failed check when the function runs.
FieldChecker ReadFieldCheck(const YAML::Node& value, const std::string& file) {
    if (!value.IsMap()) throw ScenarioError(PlaceOf(value, file), "field: a map of control: {text, enabled, ...}");
    // Vectors rather than maps keep the controls and keys in the order they are read, and the
    // results follow that order.
    std::vector<std::pair<std::string, std::vector<std::pair<const FieldKey*, Expected>>>> expected;
    for (const auto& item : value) {
        const std::string control = ScalarOf(item.first, file, "field");
        if (!item.second.IsMap()) throw ScenarioError(PlaceOf(item.second, file), "field." + control + ": a map of key: value");
        std::vector<std::pair<const FieldKey*, Expected>> keys;
        for (const auto& entry : item.second) {
            const std::string name = ScalarOf(entry.first, file, "field." + control);
            const FieldKey* key = FindKey(name);
            if (!key)
                throw ScenarioError(PlaceOf(entry.first, file),
                                    "field: unknown key \"" + name + "\" (keys: " + KeyList() + ")");
            keys.emplace_back(key, ReadExpected(entry.second, file, "field." + control + "." + name));
        }
        expected.emplace_back(control, std::move(keys));
    }
    // The list is captured by value because the function is used after this call has returned.
    // Only the pointers to the table entries are copied, not the entries.
    return [expected](ScenarioRun& run, std::vector<CheckResult>& checks) {
        const ui::Automation automation = run.Operator();
        for (const auto& [control, keys] : expected) {
            ui::ControlState state;
            // A control whose state cannot be read gives one failed check with the reason as its
            // actual value, in place of one per key. The loop then goes on, so the remaining
            // controls are still reported.
            try {
                state = automation.State(control);
            } catch (const std::exception& e) {
                checks.push_back({"field." + control, "a control", e.what(), false});
                continue;
            }
            // All keys of a control are read from the same copy of its state, so they describe one
            // moment.
            for (const auto& [key, want] : keys)
                AddCheck(checks, "field." + control + "." + std::string(key->name), want.value, key->read(state),
                         want.contains);
        }
    };
}

}  // namespace pt::host
