/*
 * Keeps the chosen index inside the item list: the list's change callback clears an index that has
 * fallen off the end, and a user's pick is checked before it is stored.
 */
#include "src/ui/radio_group.h"

namespace pt::ui {

const ClassInfo& RadioGroup::StaticClass() {
    static const auto info = ClassBuilder<RadioGroup>("RadioGroup", &WinControl::StaticClass())
                                 .Creatable()
                                 .Text("Caption", &RadioGroup::Caption, &RadioGroup::SetCaption)
                                 .StringList("Items", [](RadioGroup& r) -> Strings& { return r.Items(); })
                                 .Integer("ItemIndex", &RadioGroup::ItemIndex, &RadioGroup::SetItemIndex)
                                 .Build();
    return *info;
}

RadioGroup::RadioGroup(Component* owner) : WinControl(owner) {
    SetTabStop(true);
    SetBounds(0, 0, 185, 105);
    items_.SetOnChange([this] {
        // With index 2 chosen, cutting the list to two items leaves nothing chosen.
        if (itemIndex_ >= items_.Count()) itemIndex_ = -1;
    });
}

void RadioGroup::SelectByUser(int index) {
    if (index < 0 || index >= items_.Count()) return;
    // Stored before Click, so that a handler reads the new choice.
    itemIndex_ = index;
    Click();
}

}  // namespace pt::ui
