// TabSet: a row of tabs (Tabs) with one selected (TabIndex, -1 for none), drawn with a
// background, a selected-tab and an other-tab colour. Clicking a tab selects it and runs
// OnClick.
#pragma once

#include <functional>

#include "src/ui/strings.h"
#include "src/ui/win_control.h"

namespace pt::ui {

class TabSet : public WinControl {
public:
    explicit TabSet(Component* owner);

    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    Strings& Tabs() { return tabs_; }
    const Strings& Tabs() const { return tabs_; }
    int TabIndex() const { return tabIndex_; }
    void SetTabIndex(int index);
    // The user clicks tab `index`: it is selected, then OnClick.
    void SelectByUser(int index);

    Color BackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(Color c) { backgroundColor_ = c; }
    Color SelectedColor() const { return selectedColor_; }
    void SetSelectedColor(Color c) { selectedColor_ = c; }
    Color UnselectedColor() const { return unselectedColor_; }
    void SetUnselectedColor(Color c) { unselectedColor_ = c; }
    int StartMargin() const { return startMargin_; }
    void SetStartMargin(int m) { startMargin_ = m; }
    // Where tab `index` is drawn: its text's width plus 12, after the start margin.
    Rect TabRect(int index) const;

private:
    Strings tabs_;
    int tabIndex_ = -1;
    Color backgroundColor_ = colors::kButtonFace;
    Color selectedColor_ = colors::kButtonFace;
    Color unselectedColor_ = colors::kWindow;
    int startMargin_ = 5;
};

}  // namespace pt::ui
