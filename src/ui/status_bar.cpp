/*
 * Holds panel texts and their widths in two lists matched by index, and docks the bar at the
 * bottom; a change callback on the texts keeps the two the same length.
 */
#include "src/ui/status_bar.h"

namespace pt::ui {
namespace {

constexpr int kDefaultPanelWidth = 50;

}  // namespace

const ClassInfo& StatusBar::StaticClass() {
    static const auto info = ClassBuilder<StatusBar>("StatusBar", &WinControl::StaticClass())
                                 .Creatable()
                                 .StringList("Panels", [](StatusBar& s) -> Strings& { return s.Panels(); })
                                 .Build();
    return *info;
}

StatusBar::StatusBar(Component* owner) : WinControl(owner) {
    SetBounds(0, 0, 200, 19);
    SetAlign(Align::Bottom);
    // Widths at surviving indexes stay as they are; going from 2 panels to 3 adds one width of 50.
    panels_.SetOnChange([this] { widths_.resize(std::size_t(panels_.Count()), kDefaultPanelWidth); });
}

int StatusBar::PanelWidth(int index) const {
    return index >= 0 && index < int(widths_.size()) ? widths_[std::size_t(index)] : 0;
}

void StatusBar::SetPanelWidth(int index, int width) {
    if (index >= 0 && index < int(widths_.size())) widths_[std::size_t(index)] = width;
}

}  // namespace pt::ui
