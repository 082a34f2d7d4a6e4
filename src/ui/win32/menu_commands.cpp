/*
 * Translates between menu items and command numbers by walking the form's tree of owned components
 * in one fixed order. Both directions share that walk, so they agree as long as the components
 * have not changed in between.
 */
#include "src/ui/win32/menu_commands.h"

#include <functional>

#include "src/ui/form.h"
#include "src/ui/popup_menu.h"

namespace pt::ui::win32 {
namespace {

// Visits the menu items under `owner` in order until `visit` says stop; false then.
bool EachMenuItem(const Component& owner, const std::function<bool(MenuItem&)>& visit) {
    for (Component* c : owner.Components()) {
        // An item is visited before the components it owns: if A owns B and C follows A, they are
        // numbered 1, 2 and 3.
        if (auto* item = dynamic_cast<MenuItem*>(c); item && !visit(*item)) return false;
        if (!EachMenuItem(*c, visit)) return false;
    }
    return true;
}

}  // namespace

Form* FormOfMenuItem(const MenuItem& item) {
    for (Component* c = item.Owner(); c; c = c->Owner())
        if (auto* form = dynamic_cast<Form*>(c)) return form;
    return nullptr;
}

unsigned MenuCommandOf(const MenuItem& item) {
    const Form* form = FormOfMenuItem(item);
    if (!form) return 0;
    unsigned command = 0;
    bool found = false;
    EachMenuItem(*form, [&](MenuItem& each) {
        ++command;
        found = &each == &item;
        // Stopping at the item leaves its own number in the counter.
        return !found;
    });
    return found ? command : 0;
}

MenuItem* MenuItemOfCommand(Form& form, unsigned command) {
    MenuItem* found = nullptr;
    unsigned counted = 0;
    EachMenuItem(form, [&](MenuItem& each) {
        // Counting starts at 1, so command 0 finds nothing.
        if (++counted == command) found = &each;
        return !found;
    });
    return found;
}

}  // namespace pt::ui::win32
