// RadioGroup: a captioned box of choices (Items), one of them chosen (ItemIndex, -1 for
// none). The user's choice runs OnClick.
#pragma once

#include "src/ui/strings.h"
#include "src/ui/win_control.h"

namespace pt::ui {

class RadioGroup : public WinControl {
public:
    explicit RadioGroup(Component* owner);

    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    Strings& Items() { return items_; }
    const Strings& Items() const { return items_; }
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index) { itemIndex_ = (index >= 0 && index < items_.Count()) ? index : -1; }
    void SelectByUser(int index);

private:
    Strings items_;
    int itemIndex_ = -1;
};

}  // namespace pt::ui
