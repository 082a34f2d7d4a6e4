// List boxes: a list of items with one selected (ItemIndex, -1 for none). The user moves
// the selection with Up, Down, Home and End or by clicking an item (items are ItemHeight
// pixels high from the top of the client area); each user change runs OnClick.
// CheckListBox adds a check mark per item: Space toggles the selected item's mark and
// clicking the box at an item's left edge toggles that item's. Marks follow the items by
// index; a list that grows gets unchecked items at its end.
#pragma once

#include <vector>

#include "src/ui/strings.h"
#include "src/ui/win_control.h"

namespace pt::ui {

class ListBox : public WinControl {
public:
    explicit ListBox(Component* owner);

    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    Strings& Items() { return items_; }
    const Strings& Items() const { return items_; }
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int h) { itemHeight_ = h > 0 ? h : 1; }
    bool Sorted() const { return items_.Sorted(); }
    void SetSorted(bool v) { items_.SetSorted(v); }
    int TabWidth() const { return tabWidth_; }
    void SetTabWidth(int w) { tabWidth_ = w; }
    const std::vector<int>& TabStops() const { return tabStops_; }
    void SetTabStops(std::vector<int> stops) { tabStops_ = std::move(stops); }
    // The item under a client point, or -1.
    int ItemAtPos(Point p) const;
    Rect ItemRect(int index) const;

    // The user selects item `index`: ItemIndex, then OnClick.
    void SelectByUser(int index);

    bool WantsKey(Key key, ShiftState shift) const override;
    bool HandleKey(Key key, ShiftState shift) override;

protected:
    void MousePress(Point p) override;
    virtual void ItemsChanged();

private:
    Strings items_;
    int itemIndex_ = -1;
    int itemHeight_ = 13;
    int tabWidth_ = 0;
    std::vector<int> tabStops_;
};

class CheckListBox : public ListBox {
public:
    // The width of the mark's box at each item's left edge.
    static constexpr int kCheckBoxWidth = 16;

    explicit CheckListBox(Component* owner) : ListBox(owner) {}

    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    bool Checked(int index) const;
    void SetChecked(int index, bool checked);
    // The user toggles the mark of item `index`, then OnClickCheck.
    void ToggleByUser(int index);

    bool HandleChar(char ch) override;

    std::function<void(CheckListBox&)> OnClickCheck;

protected:
    void MousePress(Point p) override;
    void ItemsChanged() override;

private:
    std::vector<bool> checked_;
};

}  // namespace pt::ui
