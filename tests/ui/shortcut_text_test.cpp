// The shortcut texts the menus show beside their items: the layouts give shortcuts as numbers
// (key code plus modifier bits), and a wrong bit or key name shows the operator a wrong key.
#include <gtest/gtest.h>

#include "src/ui/shortcut_text.h"

namespace pt::ui {
namespace {

TEST(ShortCutText, NamesModifiersAndKeysAsMenusShowThem) {
    const struct {
        ShortCut shortCut;
        const char* text;
    } cases[] = {
        {0, ""},
        {35, "End"},
        {45, "Ins"},
        {46, "Del"},
        {33, "PgUp"},
        {27, "Esc"},
        {0x404F, "Ctrl+O"},
        {16417, "Ctrl+PgUp"},
        {kShortCutShift | kShortCutCtrl | (keys::kF1 + 4), "Ctrl+Shift+F5"},
        {kShortCutAlt | '7', "Alt+7"},
        {keys::kF24, "F24"},
        {kShortCutCtrl | 0x07, ""},  // no key a menu can name
    };
    for (const auto& c : cases) EXPECT_EQ(ShortCutText(c.shortCut), c.text) << c.shortCut;
}

}  // namespace
}  // namespace pt::ui
