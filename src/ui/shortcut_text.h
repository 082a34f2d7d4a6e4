// The text a menu shows beside an item for its shortcut: modifiers, then the key
// ("Ctrl+Shift+F5", "End", "Alt+A"); empty for no shortcut.
#pragma once

#include <string>

#include "src/ui/keys.h"

namespace pt::ui {

std::string ShortCutText(ShortCut shortCut);

}  // namespace pt::ui
