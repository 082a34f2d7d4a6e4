// The command numbers of menu items, as the system's WM_COMMAND carries them from a menu to
// its window: an item's number is its place among its form's menu items, counted through the
// form's components in order from 1. Numbers are found again by walking the form, so no
// number outlives the item it stood for.
#pragma once

namespace pt::ui {
class Form;
class MenuItem;
}  // namespace pt::ui

namespace pt::ui::win32 {

// The form the item belongs to (through its owners), null when none.
Form* FormOfMenuItem(const MenuItem& item);
// 0 when the item is on no form.
unsigned MenuCommandOf(const MenuItem& item);
// Null when the form has no item with this number.
MenuItem* MenuItemOfCommand(Form& form, unsigned command);

}  // namespace pt::ui::win32
