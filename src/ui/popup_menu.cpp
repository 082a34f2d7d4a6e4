/*
 * Keeps a menu's items, its open state and its pending choice, and turns keys into highlight moves
 * or an end to the menu. Popup resets that state and tells the backend; LoopKey then works on it
 * until EndWithChoice leaves an item in choice_ for TakeChoice to collect. Menus and items point
 * at each other without owning, so the destructors and Remove clear the pointers on the other
 * side.
 */
#include "src/ui/popup_menu.h"

#include <algorithm>

#include "src/base/win1251.h"
#include "src/ui/application.h"

namespace pt::ui {

const ClassInfo& MenuItem::StaticClass() {
    static const auto info = ClassBuilder<MenuItem>("MenuItem", &Component::StaticClass())
                                 .Creatable()
                                 .Text("Caption", &MenuItem::Caption, &MenuItem::SetCaption)
                                 .Integer("ShortCut", &MenuItem::ShortCutValue, &MenuItem::SetShortCut)
                                 .Boolean("Visible", &MenuItem::Visible, &MenuItem::SetVisible)
                                 .Boolean("Enabled", &MenuItem::Enabled, &MenuItem::SetEnabled)
                                 .Boolean("Checked", &MenuItem::Checked, &MenuItem::SetChecked)
                                 .Build();
    return *info;
}

MenuItem::MenuItem(Component* owner) : Component(owner) {}

MenuItem::~MenuItem() {
    // Remove also drops the menu's highlight and pending choice, which would otherwise dangle once
    // this item is gone.
    if (menu_) menu_->Remove(*this);
}

void MenuItem::Click() {
    if (OnClick) OnClick(*this);
}

const ClassInfo& PopupMenu::StaticClass() {
    static const auto info = ClassBuilder<PopupMenu>("PopupMenu", &Component::StaticClass())
                                 .Creatable()
                                 .Boolean("AutoHotkeys", &PopupMenu::AutoHotkeys, &PopupMenu::SetAutoHotkeys)
                                 .Boolean("AutoLineReduction", &PopupMenu::AutoLineReduction,
                                          &PopupMenu::SetAutoLineReduction)
                                 .Build();
    return *info;
}

PopupMenu::PopupMenu(Component* owner) : Component(owner) {}

PopupMenu::~PopupMenu() {
    // Items may outlive the menu; with menu_ cleared, their destructors do not call Remove on a
    // destroyed menu.
    for (MenuItem* item : items_) item->menu_ = nullptr;
}

void PopupMenu::Add(MenuItem& item) {
    // An item sits in one menu at a time. Adding it again to the same menu moves it to the end and
    // does not list it twice.
    if (item.menu_) item.menu_->Remove(item);
    item.menu_ = this;
    items_.push_back(&item);
}

void PopupMenu::Remove(MenuItem& item) {
    std::erase(items_, &item);
    if (highlighted_ == &item) highlighted_ = nullptr;
    if (choice_ == &item) choice_ = nullptr;
    if (item.menu_ == this) item.menu_ = nullptr;
}

void PopupMenu::Popup(Point screen) {
    // The handler runs before the backend hears of the menu, so items it adds, hides or disables
    // are already up to date by then.
    if (OnPopup) OnPopup(*this);
    popupPoint_ = screen;
    highlighted_ = nullptr;
    choice_ = nullptr;
    open_ = true;
    if (App()) App()->GetBackend().MenuOpened(*this);
}

std::vector<MenuItem*> PopupMenu::Shown() const {
    std::vector<MenuItem*> shown;
    for (MenuItem* item : items_)
        if (item->Visible()) shown.push_back(item);
    return shown;
}

MenuItem* PopupMenu::Highlighted() const { return open_ ? highlighted_ : nullptr; }

// From `from` on in steps of `step`, then from the other end: the first item that is no
// separator.
void PopupMenu::MoveHighlight(int from, int step) {
    // Indexes here and in LoopKey count the visible items, not positions in items_.
    const std::vector<MenuItem*> shown = Shown();
    const int count = int(shown.size());
    // The second pass wraps round. With A, a separator and B shown, Down from B starts at 3, finds
    // nothing, restarts at 0 and takes A. If there are only separators, both passes run out and
    // the highlight stays as it was.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = from; i >= 0 && i < count; i += step) {
            if (shown[std::size_t(i)]->IsSeparator()) continue;
            highlighted_ = shown[std::size_t(i)];
            return;
        }
        from = step > 0 ? 0 : count - 1;
    }
}

void PopupMenu::EndWithChoice(MenuItem* item) {
    choice_ = item;
    CloseMenu();
}

void PopupMenu::LoopKey(Key key) {
    const std::vector<MenuItem*> shown = Shown();
    const auto at = std::find(shown.begin(), shown.end(), highlighted_);
    // -1 covers both no highlight and a highlighted item that has since been hidden; the arrows
    // then start from an end.
    const int current = at == shown.end() ? -1 : int(at - shown.begin());
    switch (key) {
    case keys::kDown:
        MoveHighlight(current < 0 ? 0 : current + 1, 1);
        break;
    case keys::kUp:
        MoveHighlight(current < 0 ? int(shown.size()) - 1 : current - 1, -1);
        break;
    case keys::kHome:
        MoveHighlight(0, 1);
        break;
    case keys::kEnd:
        MoveHighlight(int(shown.size()) - 1, -1);
        break;
    case keys::kReturn:
        // The index test comes first because highlighted_ may be null. A null choice still closes
        // the menu.
        EndWithChoice(current >= 0 && highlighted_->Enabled() ? highlighted_ : nullptr);
        break;
    case keys::kEscape:
        CloseMenu();
        break;
    default:
        break;
    }
}

bool PopupMenu::IsShortCut(ShortCut shortCut) {
    // 0 is the default of an item without a shortcut, so it would otherwise match the first such
    // item.
    if (shortCut == 0) return false;
    // Walks items_ and not Shown(), so hidden items answer too. A disabled match is passed over,
    // and a later enabled item with the same shortcut can still take it.
    for (MenuItem* item : items_) {
        if (item->ShortCutValue() != shortCut || !item->Enabled()) continue;
        item->Click();
        // Returning straight after the click means the loop does not touch items_ again, even if
        // the handler changed the list.
        return true;
    }
    return false;
}

MenuItem* PopupMenu::FindItem(std::string_view name) const {
    for (MenuItem* item : items_)
        if (base::SameText(item->Name(), name)) return item;
    return nullptr;
}

}  // namespace pt::ui
