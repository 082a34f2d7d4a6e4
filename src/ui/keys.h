// Virtual key codes, shift states and menu shortcuts (key code plus 0x2000 Shift, 0x4000
// Ctrl, 0x8000 Alt), as the host and the forms exchange them.
#pragma once

#include <cstdint>

namespace pt::ui {

using Key = std::uint16_t;

namespace keys {
inline constexpr Key kBack = 8;
inline constexpr Key kTab = 9;
inline constexpr Key kReturn = 13;
inline constexpr Key kShift = 16;
inline constexpr Key kControl = 17;
inline constexpr Key kMenu = 18;  // Alt
inline constexpr Key kPause = 19;
inline constexpr Key kEscape = 27;
inline constexpr Key kSpace = 32;
inline constexpr Key kPrior = 33;  // PgUp
inline constexpr Key kNext = 34;   // PgDn
inline constexpr Key kEnd = 35;
inline constexpr Key kHome = 36;
inline constexpr Key kLeft = 37;
inline constexpr Key kUp = 38;
inline constexpr Key kRight = 39;
inline constexpr Key kDown = 40;
inline constexpr Key kInsert = 45;
inline constexpr Key kDelete = 46;
inline constexpr Key kApps = 93;  // the context-menu key
inline constexpr Key kF1 = 112;
inline constexpr Key kF4 = 115;
inline constexpr Key kF24 = 135;
}  // namespace keys

using ShiftState = unsigned;
inline constexpr ShiftState kShiftKey = 1;
inline constexpr ShiftState kAltKey = 2;
inline constexpr ShiftState kCtrlKey = 4;
inline constexpr ShiftState kLeftButton = 8;
inline constexpr ShiftState kRightButton = 16;

using ShortCut = std::uint16_t;
inline constexpr ShortCut kShortCutShift = 0x2000;
inline constexpr ShortCut kShortCutCtrl = 0x4000;
inline constexpr ShortCut kShortCutAlt = 0x8000;

constexpr ShortCut MakeShortCut(Key key, ShiftState shift) {
    ShortCut s = ShortCut(key & 0x1FFF);
    if (shift & kShiftKey) s = ShortCut(s | kShortCutShift);
    if (shift & kCtrlKey) s = ShortCut(s | kShortCutCtrl);
    if (shift & kAltKey) s = ShortCut(s | kShortCutAlt);
    return s;
}

// The character a key gives on a plain Latin keyboard (letters by the Shift state, digits,
// Space, Enter, Esc, Tab, Backspace), or 0 when it gives none.
constexpr char KeyChar(Key key, ShiftState shift) {
    if (key >= 'A' && key <= 'Z') return (shift & kShiftKey) ? char(key) : char(key - 'A' + 'a');
    if (key >= '0' && key <= '9') return char(key);
    switch (key) {
        case keys::kSpace: return ' ';
        case keys::kReturn: return '\r';
        case keys::kEscape: return '\x1b';
        case keys::kTab: return '\t';
        case keys::kBack: return '\b';
        default: return 0;
    }
}

}  // namespace pt::ui
