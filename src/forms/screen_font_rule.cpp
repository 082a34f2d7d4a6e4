/*
 * Swaps one bitmap font for Arial through a whole tree of controls when the screen is not at 96
 * DPI. The public call consults the remembered DPI answer, treats the root without reducing its
 * size, then walks the children depth first. The answer sits in one function-local static, asked
 * for on first use and again after it is forgotten.
 */
#include "src/forms/screen_font_rule.h"

#include <optional>

#include "src/base/win1251.h"
#include "src/platform/screen.h"
#include "src/ui/edit.h"
#include "src/ui/win_control.h"

namespace pt::forms {
namespace {

constexpr int kStandardDpi = 96;

std::optional<bool>& RememberedStandardDpi() {
    static std::optional<bool> standard;
    return standard;
}

// True when the font was "MS Sans Serif" and is now "Arial".
bool ReplaceBitmapFont(ui::Control& control, bool reduceSize) {
    ui::Font font = control.GetFont();
    if (!base::SameText(font.name, "MS Sans Serif")) return false;
    font.name = "Arial";
    // 10 points become 8, while 9 stay 9.
    if (reduceSize && font.Size() > 9) font.SetSize(font.Size() - 2);
    control.SetFont(font);
    return true;
}

void ApplyToChildren(ui::WinControl& parent, bool reduceSizes) {
    for (ui::Control* child : parent.Controls()) {
        const bool isEdit = dynamic_cast<ui::CustomEdit*>(child) != nullptr;
        ReplaceBitmapFont(*child, reduceSizes && !isEdit);
        // The walk goes on inside a container even when its own font was left alone.
        if (auto* container = dynamic_cast<ui::WinControl*>(child)) ApplyToChildren(*container, reduceSizes);
    }
}

}  // namespace

bool IsStandardDpi() {
    auto& standard = RememberedStandardDpi();
    if (!standard) standard = platform::GetScreenMetrics().dpi == kStandardDpi;
    return *standard;
}

void ForgetStandardDpi() { RememberedStandardDpi().reset(); }

void ApplyScreenFontRule(ui::Control& control, bool reduceSizes) {
    if (IsStandardDpi()) return;
    ReplaceBitmapFont(control, false);
    if (auto* container = dynamic_cast<ui::WinControl*>(&control)) ApplyToChildren(*container, reduceSizes);
}

}  // namespace pt::forms
