// ComboBox: a text with a list that drops down. The drop-down list style shows only items
// (typing a character picks the next item starting with it); the drop-down style also
// takes typed text. Opening the list (F4, Alt+Down, or DroppedDown = true) runs
// OnDropDown first, which may fill the items; Esc or Enter while it is open closes it.
// Clearing the items clears the text; setting the text selects the matching item, if any.
// OnChange follows the user's changes only.
#pragma once

#include <functional>

#include "src/ui/strings.h"
#include "src/ui/win_control.h"

namespace pt::ui {

enum class ComboStyle { DropDown, DropDownList, Simple };

class ComboBox : public WinControl {
public:
    explicit ComboBox(Component* owner);

    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    Strings& Items() { return items_; }
    const Strings& Items() const { return items_; }
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);
    ComboStyle Style() const { return style_; }
    void SetStyle(ComboStyle s) { style_ = s; }
    bool Sorted() const { return items_.Sorted(); }
    void SetSorted(bool v) { items_.SetSorted(v); }
    int DropDownCount() const { return dropDownCount_; }
    void SetDropDownCount(int v) { dropDownCount_ = v; }
    bool DroppedDown() const { return droppedDown_; }
    void SetDroppedDown(bool v);

    void SetText(std::string text) override;
    // The user picks item `index` (as with the mouse in the open list): the list closes,
    // the item is selected and OnChange runs.
    void SelectByUser(int index);

    bool WantsKey(Key key, ShiftState shift) const override;
    bool HandleKey(Key key, ShiftState shift) override;
    bool HandleChar(char ch) override;

    std::function<void(ComboBox&)> OnDropDown;
    std::function<void(ComboBox&)> OnChange;

private:
    void ItemsChanged();

    Strings items_;
    int itemIndex_ = -1;
    ComboStyle style_ = ComboStyle::DropDown;
    int dropDownCount_ = 8;
    bool droppedDown_ = false;
};

}  // namespace pt::ui
