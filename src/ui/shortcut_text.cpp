/*
 * Builds a shortcut's label by splitting its value into a key and modifier flags; a key without a
 * name yields an empty label, whatever the modifiers.
 */
#include "src/ui/shortcut_text.h"

#include <array>
#include <utility>

namespace pt::ui {
namespace {

// The names menus use for keys that give no character of their own.
std::string KeyName(Key key) {
    static constexpr std::array<std::pair<Key, const char*>, 19> kNames{{
        {keys::kBack, "BkSp"}, {keys::kTab, "Tab"},     {keys::kReturn, "Enter"}, {keys::kPause, "Pause"},
        {keys::kEscape, "Esc"}, {keys::kSpace, "Space"}, {keys::kPrior, "PgUp"},   {keys::kNext, "PgDn"},
        {keys::kEnd, "End"},   {keys::kHome, "Home"},   {keys::kLeft, "Left"},    {keys::kUp, "Up"},
        {keys::kRight, "Right"}, {keys::kDown, "Down"}, {keys::kInsert, "Ins"},   {keys::kDelete, "Del"},
        {keys::kApps, "Apps"}, {keys::kShift, "Shift"}, {keys::kControl, "Ctrl"},
    }};
    for (const auto& [code, name] : kNames)
        if (code == key) return name;
    // These key codes equal their ASCII characters, so the code itself is the name.
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::string(1, char(key));
    // kF1 + 4 gives 4 + 1, so "F5".
    if (key >= keys::kF1 && key <= keys::kF24) return "F" + std::to_string(key - keys::kF1 + 1);
    return {};
}

}  // namespace

std::string ShortCutText(ShortCut shortCut) {
    // The low 13 bits are the key; the modifier flags are tested on the whole value, in a fixed
    // order.
    const std::string key = KeyName(Key(shortCut & 0x1FFF));
    if (key.empty()) return {};
    std::string text;
    if (shortCut & kShortCutCtrl) text += "Ctrl+";
    if (shortCut & kShortCutShift) text += "Shift+";
    if (shortCut & kShortCutAlt) text += "Alt+";
    return text + key;
}

}  // namespace pt::ui
