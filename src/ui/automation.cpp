/*
 * Plays a user on the forms and reads back what that user would see. An action packs its checks
 * and its delivery into one closure and hands it to Do, which runs it at once or posts it to the
 * application's modal queue. The checks therefore judge the forms as they are when the closure
 * runs, and a queued action's AutomationError arises then, not in the call that queued it.
 * Closures find their target by path, test it and pass it to the backend's UserActions; messages
 * are performed on the form directly. State reads at once, even on a queued copy.
 */
#include "src/ui/automation.h"

#include "src/base/win1251.h"
#include "src/ui/application.h"
#include "src/ui/button.h"
#include "src/ui/combo_box.h"
#include "src/ui/edit.h"
#include "src/ui/form.h"
#include "src/ui/list_box.h"
#include "src/ui/list_view.h"
#include "src/ui/memo.h"
#include "src/ui/page_control.h"
#include "src/ui/popup_menu.h"
#include "src/ui/radio_group.h"
#include "src/ui/status_bar.h"
#include "src/ui/tab_set.h"
#include "src/ui/ui_error.h"
#include "src/ui/user_actions.h"

namespace pt::ui {
namespace {

// Walks from the control itself up through its parents, so one disabled panel disables everything
// inside it although the inner controls' own flags stay true.
bool EffectivelyEnabled(const Control& c) {
    for (const Control* p = &c; p; p = p->Parent())
        if (!p->Enabled()) return false;
    return true;
}

// What only keys and menu choices may do while a menu holds the input.
void RequireNoMenuLoop(const Application& app) {
    if (const PopupMenu* menu = app.MenuInLoop())
        throw AutomationError("the popup menu '" + menu->Name() + "' is open: it takes keys and menu choices only");
}

void RequireUsable(const Control& c) {
    if (!c.Showing()) throw AutomationError("'" + c.Name() + "' is not showing");
    if (!EffectivelyEnabled(c)) throw AutomationError("'" + c.Name() + "' is disabled");
}

// Fills items and selected from whichever list-like kind the component is; other kinds leave both
// at their defaults (empty, -1). State reports the result and Select takes its index range from
// it, so a new kind of list must be added here for both to know it.
void FillLists(const Component& c, ControlState& s) {
    if (auto* l = dynamic_cast<const ListBox*>(&c)) {
        s.items = l->Items().ToVector();
        s.selected = l->ItemIndex();
        // This test sits inside the ListBox branch because a CheckListBox matches the ListBox cast
        // too; itemChecked gets one mark per item, in item order.
        if (auto* cl = dynamic_cast<const CheckListBox*>(&c))
            for (int i = 0; i < cl->Items().Count(); ++i) s.itemChecked.push_back(cl->Checked(i));
    } else if (auto* cb = dynamic_cast<const ComboBox*>(&c)) {
        s.items = cb->Items().ToVector();
        s.selected = cb->ItemIndex();
        s.droppedDown = cb->DroppedDown();
    } else if (auto* m = dynamic_cast<const Memo*>(&c)) {
        s.items = m->Lines().ToVector();
    } else if (auto* t = dynamic_cast<const TabSet*>(&c)) {
        s.items = t->Tabs().ToVector();
        s.selected = t->TabIndex();
    } else if (auto* p = dynamic_cast<const PageControl*>(&c)) {
        for (const TabSheet* page : p->Pages()) s.items.push_back(page->Caption());
        s.selected = p->ActivePageIndex();
    } else if (auto* r = dynamic_cast<const RadioGroup*>(&c)) {
        s.items = r->Items().ToVector();
        s.selected = r->ItemIndex();
    } else if (auto* v = dynamic_cast<const ListView*>(&c)) {
        s.items = v->Columns().ToVector();
    } else if (auto* b = dynamic_cast<const StatusBar*>(&c)) {
        s.items = b->Panels().ToVector();
    }
}

}  // namespace

// The copy points to the same application and the original keeps acting at once, so both can be
// used side by side.
Automation Automation::Queued() const {
    Automation a = *this;
    a.queued_ = true;
    return a;
}

// Without queuing, the description is dropped and an exception from the action goes straight to
// the caller.
void Automation::Do(std::string description, std::function<void()> action) const {
    if (queued_) app_->PostModal(std::move(action), std::move(description));
    else action();
}

std::unique_ptr<UserActions> Automation::Actions() const { return app_->GetBackend().UserActionsFor(*app_); }

Form& Automation::ActiveForm() const {
    Form* f = app_->ActiveForm();
    if (!f) throw AutomationError("no form is active");
    return *f;
}

// Splits at the first dot: "Main.Edit1" looks for Edit1 on the form Main, "Edit1" looks on the
// active form, and both "Main." and "" give the form itself. A path without a form name needs an
// active form, or ActiveForm throws.
Component& Automation::Find(std::string_view path) const {
    const std::size_t dot = path.find('.');
    Form* form = nullptr;
    std::string_view name = path;
    if (dot != std::string_view::npos) {
        form = app_->FindForm(path.substr(0, dot));
        if (!form) throw AutomationError("no form named '" + std::string(path.substr(0, dot)) + "'");
        name = path.substr(dot + 1);
    } else {
        form = &ActiveForm();
    }
    if (name.empty()) return *form;
    Component* c = form->FindComponent(name);
    if (!c) throw AutomationError("form '" + form->Name() + "' has no component '" + std::string(name) + "'");
    return *c;
}

template <class T>
T& Automation::FindAs(std::string_view path, const char* what) const {
    Component& c = Find(path);
    // The cast goes through a pointer so that a wrong kind gives null, and thus an AutomationError
    // naming the path, rather than std::bad_cast.
    T* t = dynamic_cast<T*>(&c);
    if (!t) throw AutomationError("'" + std::string(path) + "' is not " + what);
    return *t;
}

void Automation::Focus(std::string_view control) const {
    // The closure holds copies of the Automation and of the name: a queued one runs after this
    // call has returned, when the caller's string_view may point to nothing. The other actions
    // capture the same way.
    Do("focus " + std::string(control), [*this, name = std::string(control)] {
        RequireNoMenuLoop(*app_);
        auto& c = FindAs<WinControl>(name, "a control that takes the focus");
        RequireUsable(c);
        if (!c.CanFocus()) throw AutomationError("'" + name + "' cannot take the focus");
        // The form may refuse the change (SetFocusedControl); a user sees nothing happen then.
        Actions()->Focus(c);
    });
}

void Automation::Type(std::string_view text) const {
    Do("type", [*this, text = std::string(text)] {
        RequireNoMenuLoop(*app_);
        const auto actions = Actions();
        // The active form is asked for anew for each character: if the second character of "abc"
        // makes another form active, "c" goes to that one. If no form is left, ActiveForm throws
        // and the remaining characters are not typed.
        for (char ch : text) actions->Type(ActiveForm(), ch);
    });
}

void Automation::PressKey(Key key, ShiftState shift) const {
    // There is no RequireNoMenuLoop here, because an open menu takes keys. An active form is still
    // needed as the target, even then.
    Do("key " + std::to_string(key), [*this, key, shift] { Actions()->PressKey(ActiveForm(), key, shift); });
}

void Automation::AltChar(char ch) const {
    Do("alt char", [*this, ch] {
        RequireNoMenuLoop(*app_);
        Actions()->AltChar(ActiveForm(), ch);
    });
}

void Automation::ChooseMenuItem(std::string_view item) const {
    Do("menu " + std::string(item), [*this, name = std::string(item)] {
        auto& mi = FindAs<MenuItem>(name, "a menu item");
        if (!mi.Menu()) throw AutomationError("menu item '" + name + "' is in no menu");
        if (!mi.Visible()) throw AutomationError("menu item '" + name + "' is hidden");
        if (!mi.Enabled()) throw AutomationError("menu item '" + name + "' is disabled");
        // With menus nested, MenuInLoop is the innermost one, so items of the outer menus are
        // refused until it closes. With no menu loop running, an item of any menu passes.
        if (const PopupMenu* open = app_->MenuInLoop(); open && mi.Menu() != open)
            throw AutomationError("menu item '" + name + "' is not in the open menu '" + open->Name() + "'");
        Actions()->ChooseMenuItem(mi);
    });
}

void Automation::AnswerModal(std::string_view button) const {
    Do("answer " + std::string(button), [*this, name = std::string(button)] {
        RequireNoMenuLoop(*app_);
        // This must come before back(), which is undefined on an empty vector.
        if (app_->ModalForms().empty()) throw AutomationError("no modal form is open to answer with '" + name + "'");
        Form& top = *app_->ModalForms().back();
        // The name is looked up on the top modal form only, with no "FormName." part, so a button
        // of a form beneath it can't be pressed by mistake.
        auto* b = dynamic_cast<Button*>(top.FindComponent(name));
        if (!b) throw AutomationError("modal form '" + top.Name() + "' has no button '" + name + "'");
        RequireUsable(*b);
        Actions()->Press(*b);
    });
}

void Automation::CloseForm() const {
    Do("close", [*this] {
        RequireNoMenuLoop(*app_);
        Actions()->CloseBox(ActiveForm());
    });
}

void Automation::Click(std::string_view control) const {
    Do("click " + std::string(control), [*this, name = std::string(control)] {
        auto& c = FindAs<Control>(name, "a control");
        RequireUsable(c);
        // The middle is in client coordinates with integer division: a client area of 75 by 25 is
        // clicked at (37, 12).
        ClickAtPoint(c, {c.ClientSize().width / 2, c.ClientSize().height / 2});
    });
}

void Automation::ClickAt(std::string_view control, Point client) const {
    Do("click " + std::string(control), [*this, name = std::string(control), client] {
        auto& c = FindAs<Control>(name, "a control");
        RequireUsable(c);
        ClickAtPoint(c, client);
    });
}

// A control without a window is clicked through the window it is drawn on, as the
// windowing system would; another such control on top of it takes the click then.
void Automation::ClickAtPoint(Control& c, Point client) const {
    RequireNoMenuLoop(*app_);
    if (auto* w = dynamic_cast<WinControl*>(&c)) {
        Actions()->Click(*w, client);
        return;
    }
    // Shifts the point from the control's own coordinates to its parent's: a control at Left 10,
    // Top 20 clicked at (5, 5) gives the parent a click at (15, 25).
    WinControl* window = c.Parent();
    if (!window) throw AutomationError("'" + c.Name() + "' is on no window");
    Actions()->Click(*window, {c.Left() + client.x, c.Top() + client.y});
}

void Automation::Select(std::string_view control, int index) const {
    Do("select " + std::string(control), [*this, name = std::string(control), index] {
        RequireNoMenuLoop(*app_);
        auto& c = FindAs<Control>(name, "a control");
        RequireUsable(c);
        // A scratch state, used just to count the items: with three of them, indexes 0 to 2 pass.
        // A control FillLists doesn't know has none, so every index is refused.
        ControlState s;
        FillLists(c, s);
        if (index < 0 || index >= int(s.items.size()))
            throw AutomationError("'" + name + "' has no item " + std::to_string(index));
        Actions()->Select(c, index);
    });
}

std::intptr_t Automation::SendMessage(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam,
                                      std::string_view form) const {
    if (!queued_) {
        // The added dot makes Find read the text as a form's name; without it "Main" would be
        // sought as a component on the active form.
        Form& target = form.empty() ? ActiveForm() : FindAs<Form>(std::string(form) + ".", "a form");
        return target.Perform(msg, wParam, lParam);
    }
    Do("message " + std::to_string(msg), [*this, form = std::string(form), msg, wParam, lParam] {
        Form& target = form.empty() ? ActiveForm() : FindAs<Form>(form + ".", "a form");
        target.Perform(msg, wParam, lParam);
    });
    // The message has not run yet, so its real result can't be given; a caller that needs it must
    // send unqueued.
    return 0;
}

ControlState Automation::State(std::string_view control) const {
    const Component& c = Find(control);
    ControlState s;
    s.name = c.Name();
    s.className = c.Class().Name();
    // Menu items are not Controls, so they are answered here, before the Control cast below would
    // leave them with name and class only. They have no parents to ask, so showing and
    // effectivelyEnabled repeat the item's own flags.
    if (auto* mi = dynamic_cast<const MenuItem*>(&c)) {
        s.caption = s.text = mi->Caption();
        s.visible = s.showing = mi->Visible();
        s.enabled = s.effectivelyEnabled = mi->Enabled();
        s.checked = mi->Checked();
        s.shortCut = mi->ShortCutValue();
        return s;
    }
    auto* ctl = dynamic_cast<const Control*>(&c);
    if (!ctl) return s;
    s.caption = s.text = ctl->Text();
    s.visible = ctl->Visible();
    s.showing = ctl->Showing();
    s.enabled = ctl->Enabled();
    s.effectivelyEnabled = EffectivelyEnabled(*ctl);
    s.bounds = ctl->ScreenBounds();
    s.color = ctl->GetColor();
    s.font = ctl->GetFont();
    if (auto* w = dynamic_cast<const WinControl*>(ctl)) s.focused = w->Focused();
    if (auto* e = dynamic_cast<const CustomEdit*>(ctl)) s.modified = e->Modified();
    if (auto* r = dynamic_cast<const RadioButton*>(ctl)) s.checked = r->Checked();
    FillLists(c, s);
    return s;
}

}  // namespace pt::ui
