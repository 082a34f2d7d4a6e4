// Where the form and its parts stand on the screen.
#include "src/forms/custom_mtf_form.h"
#include "src/platform/screen.h"
#include "src/ui/panel.h"
#include "src/ui/shape.h"
#include "src/ui/ui_error.h"

namespace pt::forms {

namespace {

constexpr ui::Point kContentInset{3, 3};

}  // namespace

plugin::tScreenPoint TfmCustomMTF::GetContentOrigin() {
    // The inset is in MainPanel's client coordinates, so the origin moves with the panel.
    const ui::Point p = MainPanel->ClientToScreen(kContentInset);
    return {p.x, p.y};
}

std::string TfmCustomMTF::GetScreenSuffix() {
    const int width = platform::GetScreenMetrics().width;
    // Each bound belongs to the larger size: 1023 gives "_800", 1024 gives "_1024" and 1280 gives
    // "_1280".
    if (width < 1024) return "_800";
    if (width < 1280) return "_1024";
    return "_1280";
}

void TfmCustomMTF::AddUnderline(ui::Control& control) {
    ui::Component* owner = control.Owner();
    ui::WinControl* parent = control.Parent();
    // Checked before the shape is created, so a refusal leaves nothing behind.
    if (!owner || !parent) throw ui::UiError("'" + control.Name() + "' has no owner or parent to hold its underline");
    ui::Shape& line = ui::Create<ui::Shape>(*owner);
    line.SetParent(parent);
    // One pixel row stays free: a control with Top 10 and Height 20 fills rows 10 to 29, and the
    // line lies at 31.
    line.SetBounds(control.Left(), control.Top() + control.Height() + 1, control.Width(), 1);
    line.SetPenColor(ui::colors::kGray);
    line.SetBrushColor(ui::colors::kGray);
}

}  // namespace pt::forms
