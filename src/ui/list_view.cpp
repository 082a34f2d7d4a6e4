/*
 * Registers the report list's properties and keeps one width for each column caption, adjusted
 * when the caption list reports a change.
 */
#include "src/ui/list_view.h"

namespace pt::ui {
namespace {

constexpr int kDefaultColumnWidth = 50;

}  // namespace

const ClassInfo& ListView::StaticClass() {
    static const auto info = [] {
        ClassBuilder<ListView> b("ListView", &WinControl::StaticClass());
        b.Creatable().StringList("Columns", [](ListView& l) -> Strings& { return l.Columns(); });
        return WithBorderProperties(b).Build();
    }();
    return *info;
}

ListView::ListView(Component* owner) : WinControl(owner) {
    SetTabStop(true);
    SetBorderStyle(BorderStyle::Single);
    SetColor(colors::kWindow);
    SetBounds(0, 0, 250, 150);
    // Widths stay by position: removing the first of three captions drops the last width, not the
    // first.
    columns_.SetOnChange([this] { widths_.resize(std::size_t(columns_.Count()), kDefaultColumnWidth); });
}

int ListView::ColumnWidth(int index) const {
    // An unknown column reads as width 0, and setting its width does nothing.
    return index >= 0 && index < int(widths_.size()) ? widths_[std::size_t(index)] : 0;
}

void ListView::SetColumnWidth(int index, int width) {
    if (index >= 0 && index < int(widths_.size())) widths_[std::size_t(index)] = width;
}

}  // namespace pt::ui
