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
    for (MenuItem* item : items_) item->menu_ = nullptr;
}

void PopupMenu::Add(MenuItem& item) {
    if (item.menu_) item.menu_->Remove(item);
    item.menu_ = this;
    items_.push_back(&item);
}

void PopupMenu::Remove(MenuItem& item) {
    std::erase(items_, &item);
    if (item.menu_ == this) item.menu_ = nullptr;
}

void PopupMenu::Popup(Point screen) {
    if (OnPopup) OnPopup(*this);
    popupPoint_ = screen;
    open_ = true;
    if (App()) App()->GetBackend().MenuOpened(*this);
}

bool PopupMenu::IsShortCut(ShortCut shortCut) {
    if (shortCut == 0) return false;
    for (MenuItem* item : items_) {
        if (item->ShortCutValue() != shortCut || !item->Enabled()) continue;
        item->Click();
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
