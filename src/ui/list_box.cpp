/*
 * Turns the item list into a selectable list box and, on top of it, one with check marks.
 * Selection and marks are both plain indexes into the items, so the list's change callback repairs
 * them: it drops a selection past the end and resizes the marks. Mouse points become an index
 * through ItemAtPos, keys through arithmetic on the current index, and -1 stands for no item
 * throughout.
 */
#include "src/ui/list_box.h"

#include <algorithm>

#include "src/ui/backend.h"

namespace pt::ui {

const ClassInfo& ListBox::StaticClass() {
    static const auto info = [] {
        ClassBuilder<ListBox> b("ListBox", &WinControl::StaticClass());
        b.Creatable()
            .StringList("Items", [](ListBox& l) -> Strings& { return l.Items(); })
            .Integer("ItemIndex", &ListBox::ItemIndex, &ListBox::SetItemIndex)
            .Integer("ItemHeight", &ListBox::ItemHeight, &ListBox::SetItemHeight)
            .Boolean("Sorted", &ListBox::Sorted, &ListBox::SetSorted)
            .Integer("TabWidth", &ListBox::TabWidth, &ListBox::SetTabWidth);
        return WithBorderProperties(b).Build();
    }();
    return *info;
}

ListBox::ListBox(Component* owner) : WinControl(owner) {
    SetTabStop(true);
    SetBorderStyle(BorderStyle::Single);
    SetColor(colors::kWindow);
    SetBounds(0, 0, 121, 97);
    // ItemsChanged is virtual, so once construction is over a change to the items reaches the
    // CheckListBox override as well.
    items_.SetOnChange([this] { ItemsChanged(); });
}

void ListBox::ItemsChanged() {
    // The index is kept by position, not by item: with 3 items left, 3 becomes -1 while 2 stays,
    // whatever text is now there.
    if (itemIndex_ >= items_.Count()) itemIndex_ = -1;
    Changed(WindowChange::Content);
}

void ListBox::SetItemIndex(int index) {
    itemIndex_ = (index >= 0 && index < items_.Count()) ? index : -1;
    Changed(WindowChange::Content);
}

int ListBox::ItemAtPos(Point p) const {
    if (p.x < 0 || p.y < 0 || p.x >= ClientSize().width) return -1;
    // SetItemHeight keeps the height at 1 or more, so the division is defined. At height 13, y =
    // 30 gives item 2.
    const int index = p.y / itemHeight_;
    return index < items_.Count() ? index : -1;
}

Rect ListBox::ItemRect(int index) const { return MakeRect(0, index * itemHeight_, ClientSize().width, itemHeight_); }

void ListBox::SelectByUser(int index) {
    SetItemIndex(index);
    Click();
}

void ListBox::MousePress(Point p) {
    const int index = ItemAtPos(p);
    // A press below the last item keeps the current selection.
    if (index >= 0) SetItemIndex(index);
}

bool ListBox::WantsKey(Key key, ShiftState) const { return key == keys::kUp || key == keys::kDown; }

bool ListBox::HandleKey(Key key, ShiftState) {
    const int count = items_.Count();
    if (count == 0) return false;
    // With nothing selected (-1), Up and Down both land on item 0. At either end the key is still
    // consumed, but no click is raised.
    int next = itemIndex_;
    switch (key) {
        case keys::kUp: next = std::max(0, itemIndex_ - 1); break;
        case keys::kDown: next = std::min(count - 1, itemIndex_ + 1); break;
        case keys::kHome: next = 0; break;
        case keys::kEnd: next = count - 1; break;
        default: return false;
    }
    if (next != itemIndex_) SelectByUser(next);
    return true;
}

const ClassInfo& CheckListBox::StaticClass() {
    static const auto info = ClassBuilder<CheckListBox>("CheckListBox", &ListBox::StaticClass()).Creatable().Build();
    return *info;
}

void CheckListBox::ItemsChanged() {
    // Resized before the base handler announces the change, so the marks already match the items
    // by then.
    checked_.resize(std::size_t(Items().Count()), false);
    ListBox::ItemsChanged();
}

bool CheckListBox::Checked(int index) const {
    return index >= 0 && index < int(checked_.size()) && checked_[std::size_t(index)];
}

void CheckListBox::SetChecked(int index, bool checked) {
    if (index >= 0 && index < int(checked_.size())) checked_[std::size_t(index)] = checked;
    Changed(WindowChange::Content);
}

void CheckListBox::ToggleByUser(int index) {
    // This check also absorbs the -1 that Space passes with no selection and that a click below
    // the items gives.
    if (index < 0 || index >= int(checked_.size())) return;
    checked_[std::size_t(index)] = !checked_[std::size_t(index)];
    if (OnClickCheck) OnClickCheck(*this);
}

bool CheckListBox::HandleChar(char ch) {
    if (ch != ' ') return ListBox::HandleChar(ch);
    ToggleByUser(ItemIndex());
    return true;
}

void CheckListBox::MousePress(Point p) {
    // The base selects the item first, so OnClickCheck sees ItemIndex on the toggled item.
    ListBox::MousePress(p);
    if (p.x < kCheckBoxWidth) ToggleByUser(ItemAtPos(p));
}

}  // namespace pt::ui
