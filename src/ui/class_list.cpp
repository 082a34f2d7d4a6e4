// The component classes a layout can name.
#include <array>

#include "src/base/win1251.h"
#include "src/ui/button.h"
#include "src/ui/combo_box.h"
#include "src/ui/image.h"
#include "src/ui/label.h"
#include "src/ui/layout_loader.h"
#include "src/ui/list_box.h"
#include "src/ui/list_view.h"
#include "src/ui/masked_edit.h"
#include "src/ui/memo.h"
#include "src/ui/page_control.h"
#include "src/ui/panel.h"
#include "src/ui/popup_menu.h"
#include "src/ui/radio_group.h"
#include "src/ui/rich_edit.h"
#include "src/ui/shape.h"
#include "src/ui/status_bar.h"
#include "src/ui/tab_set.h"
#include "src/ui/timer.h"

namespace pt::ui {

// Compares the wanted name with the registered name of each class in table order, letter case
// ignored, so "button" finds Button. A name that no entry carries gives nullptr, so the result
// must be tested before it is used.
const ClassInfo* FindComponentClass(std::string_view name) {
    using Getter = const ClassInfo& (*)();
    // The table holds getters rather than ClassInfo objects, so it can be constexpr while a
    // class's info is reached only when its entry is called. The size must be raised together with
    // the list: a size larger than the number of entries would leave null pointers at the end,
    // which the loop would call.
    static constexpr std::array<Getter, 23> kClasses = {
        &Panel::StaticClass,       &GroupBox::StaticClass,    &Label::StaticClass,      &Edit::StaticClass,
        &MaskEdit::StaticClass,    &ComboBox::StaticClass,    &ListBox::StaticClass,    &CheckListBox::StaticClass,
        &Memo::StaticClass,        &RichEdit::StaticClass,    &PageControl::StaticClass, &TabSheet::StaticClass,
        &TabSet::StaticClass,      &Button::StaticClass,      &RadioButton::StaticClass, &RadioGroup::StaticClass,
        &Image::StaticClass,       &Shape::StaticClass,       &PopupMenu::StaticClass,  &MenuItem::StaticClass,
        &Timer::StaticClass,       &ListView::StaticClass,    &StatusBar::StaticClass,
    };
    for (Getter get : kClasses)
        if (base::SameText(get().Name(), name)) return &get();
    return nullptr;
}

}  // namespace pt::ui
