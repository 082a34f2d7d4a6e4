// StatusBar: a row of panels along the bottom of a form, each with a text and a width.
// Panels is the list of texts; widths follow by index (default 50).
#pragma once

#include <vector>

#include "src/ui/strings.h"
#include "src/ui/win_control.h"

namespace pt::ui {

class StatusBar : public WinControl {
public:
    explicit StatusBar(Component* owner);

    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }
    bool TakesFocusOnClick() const override { return false; }

    Strings& Panels() { return panels_; }
    const Strings& Panels() const { return panels_; }
    int PanelWidth(int index) const;
    void SetPanelWidth(int index, int width);

private:
    Strings panels_;
    std::vector<int> widths_;
};

}  // namespace pt::ui
