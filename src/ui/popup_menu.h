// Popup menus and their items. A menu opens at a screen point (Popup: OnPopup first, then
// it stays open until an item is chosen or it is closed); its items' shortcuts work while
// the menu is attached to the focused control, one of its parents, or the form. A
// shortcut or a choice only clicks an item that is enabled. While a menu loop runs it
// (Application::RunMenuLoop), keys work the menu as the system's menus take them (LoopKey).
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "src/ui/component.h"
#include "src/ui/geometry.h"
#include "src/ui/keys.h"

namespace pt::ui {

class PopupMenu;

class MenuItem : public Component {
public:
    explicit MenuItem(Component* owner);
    ~MenuItem() override;

    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption) { caption_ = std::move(caption); }
    // "-" makes a separator.
    bool IsSeparator() const { return caption_ == "-"; }
    int ShortCutValue() const { return shortCut_; }
    void SetShortCut(int shortCut) { shortCut_ = shortCut; }
    bool Visible() const { return visible_; }
    void SetVisible(bool v) { visible_ = v; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v) { enabled_ = v; }
    bool Checked() const { return checked_; }
    void SetChecked(bool v) { checked_ = v; }

    PopupMenu* Menu() const { return menu_; }
    // OnClick (whatever the state; callers check Enabled).
    void Click();

    std::function<void(MenuItem&)> OnClick;

private:
    friend class PopupMenu;
    PopupMenu* menu_ = nullptr;
    std::string caption_;
    int shortCut_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    bool checked_ = false;
};

class PopupMenu : public Component {
public:
    explicit PopupMenu(Component* owner);
    ~PopupMenu() override;

    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    const std::vector<MenuItem*>& Items() const { return items_; }
    void Add(MenuItem& item);
    void Remove(MenuItem& item);

    bool AutoHotkeys() const { return autoHotkeys_; }
    void SetAutoHotkeys(bool v) { autoHotkeys_ = v; }
    bool AutoLineReduction() const { return autoLineReduction_; }
    void SetAutoLineReduction(bool v) { autoLineReduction_ = v; }

    // OnPopup, then the menu is open at the screen point.
    void Popup(Point screen);
    bool IsOpen() const { return open_; }
    Point PopupPoint() const { return popupPoint_; }
    void CloseMenu() { open_ = false; }

    // A key while a menu loop runs the menu: Down and Up move the highlight over the shown
    // items (separators skipped, round from the other end), Home and End to the first and
    // the last; Enter closes the menu choosing the highlighted item when it is enabled
    // (nothing otherwise); Esc closes it; other keys do nothing.
    void LoopKey(Key key);
    // Closes the menu with `item` chosen: the loop clicks it once it has ended (TakeChoice),
    // as a system menu is gone before its command runs.
    void EndWithChoice(MenuItem* item);
    MenuItem* TakeChoice() { return std::exchange(choice_, nullptr); }
    // The highlighted item, nullptr when none (none when the menu opens).
    MenuItem* Highlighted() const;

    // Clicks the enabled item with this shortcut; false when there is none.
    bool IsShortCut(ShortCut shortCut);
    // The item of this menu named so, letter case ignored.
    MenuItem* FindItem(std::string_view name) const;

    std::function<void(PopupMenu&)> OnPopup;

private:
    std::vector<MenuItem*> Shown() const;
    void MoveHighlight(int from, int step);

    std::vector<MenuItem*> items_;
    MenuItem* highlighted_ = nullptr;
    MenuItem* choice_ = nullptr;
    bool autoHotkeys_ = true;
    bool autoLineReduction_ = true;
    bool open_ = false;
    Point popupPoint_;
};

}  // namespace pt::ui
