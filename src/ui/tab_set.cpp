/*
 * Keeps a row of tabs with one selected index and works out where a tab is drawn. The index is
 * either -1 or a place in the list: the setter checks it on the way in, and the list's change
 * callback corrects it when tabs go.
 */
#include "src/ui/tab_set.h"

#include "src/ui/backend.h"

namespace pt::ui {

const ClassInfo& TabSet::StaticClass() {
    static const auto info = ClassBuilder<TabSet>("TabSet", &WinControl::StaticClass())
                                 .Creatable()
                                 .StringList("Tabs", [](TabSet& t) -> Strings& { return t.Tabs(); })
                                 .Integer("TabIndex", &TabSet::TabIndex, &TabSet::SetTabIndex)
                                 .Colour("BackgroundColor", &TabSet::BackgroundColor, &TabSet::SetBackgroundColor)
                                 .Colour("SelectedColor", &TabSet::SelectedColor, &TabSet::SetSelectedColor)
                                 .Colour("UnselectedColor", &TabSet::UnselectedColor, &TabSet::SetUnselectedColor)
                                 .Integer("StartMargin", &TabSet::StartMargin, &TabSet::SetStartMargin)
                                 .Build();
    return *info;
}

TabSet::TabSet(Component* owner) : WinControl(owner) {
    SetTabStop(true);
    SetBounds(0, 0, 185, 21);
    // When the list shrinks below the selection, the last tab is selected: index 3 with two tabs
    // left becomes 1, and an emptied list gives -1. OnClick is not run for this.
    tabs_.SetOnChange([this] {
        if (tabIndex_ >= tabs_.Count()) tabIndex_ = tabs_.Count() - 1;
    });
}

// The check is against the tabs present now, so an index set before the list is filled becomes -1.
void TabSet::SetTabIndex(int index) { tabIndex_ = (index >= 0 && index < tabs_.Count()) ? index : -1; }

void TabSet::SelectByUser(int index) {
    if (index < 0 || index >= tabs_.Count()) return;
    SetTabIndex(index);
    Click();
}

Rect TabSet::TabRect(int index) const {
    const Backend* backend = GetBackend();
    auto width = [&](int i) {
        return (backend ? backend->TextExtent(GetFont(), tabs_[i]).width : 0) + 12;
    };
    // With a margin of 5 and texts 20 and 30 wide, tab 1 starts at 5 + 32 = 37 and is 42 wide.
    int x = startMargin_;
    for (int i = 0; i < index; ++i) x += width(i);
    return MakeRect(x, 0, width(index), ClientSize().height);
}

}  // namespace pt::ui
