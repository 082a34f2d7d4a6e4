/*
 * Keeps three things in step: the item list, the selected index and the shown text. Changes to the
 * list arrive through a callback set in the constructor, while code selects through SetItemIndex
 * or SetText. Keys and characters from the user go through HandleKey and HandleChar, and those
 * that change the selection or text then fire OnChange.
 */
#include "src/ui/combo_box.h"

#include "src/base/win1251.h"
#include "src/ui/backend.h"

namespace pt::ui {

const ClassInfo& ComboBox::StaticClass() {
    static const auto info = ClassBuilder<ComboBox>("ComboBox", &WinControl::StaticClass())
                                 .Creatable()
                                 .Text("Text", &ComboBox::Text, &ComboBox::SetText)
                                 .StringList("Items", [](ComboBox& c) -> Strings& { return c.Items(); })
                                 .Integer("ItemIndex", &ComboBox::ItemIndex, &ComboBox::SetItemIndex)
                                 .Enumeration("Style", {"DropDown", "DropDownList", "Simple"}, &ComboBox::Style,
                                              [](ComboBox& c, int v) { c.SetStyle(static_cast<ComboStyle>(v)); })
                                 .Boolean("Sorted", &ComboBox::Sorted, &ComboBox::SetSorted)
                                 .Integer("DropDownCount", &ComboBox::DropDownCount, &ComboBox::SetDropDownCount)
                                 .Boolean("Flat", &ComboBox::Flat, &ComboBox::SetFlat)
                                 .Build();
    return *info;
}

ComboBox::ComboBox(Component* owner) : WinControl(owner) {
    SetTabStop(true);
    SetColor(colors::kWindow);
    SetBounds(0, 0, 145, 21);
    items_.SetOnChange([this] { ItemsChanged(); });
}

// An empty list clears index and text. An index past the end only drops the selection: with index
// 4 and three items left it becomes -1 and the text stays. The text is set through WinControl, as
// this class's SetText would look the index up again.
void ComboBox::ItemsChanged() {
    Changed(WindowChange::Content);
    if (items_.Empty()) {
        itemIndex_ = -1;
        WinControl::SetText({});
    } else if (itemIndex_ >= items_.Count()) {
        itemIndex_ = -1;
    } else if (itemIndex_ >= 0) {
        // An item replaced in place shows at once when it is the selected one.
        WinControl::SetText(items_[itemIndex_]);
    }
}

void ComboBox::SetItemIndex(int index) {
    // Any index out of range means no selection, which also blanks the text.
    if (index < -1 || index >= items_.Count()) index = -1;
    itemIndex_ = index;
    Changed(WindowChange::Content);
    WinControl::SetText(index >= 0 ? items_[index] : std::string());
}

void ComboBox::SetText(std::string text) {
    // On a match the stored item becomes the text; otherwise the given text is kept with index -1.
    itemIndex_ = items_.IndexOf(text);
    WinControl::SetText(itemIndex_ >= 0 ? items_[itemIndex_] : std::move(text));
}

void ComboBox::SetDroppedDown(bool v) {
    if (v == droppedDown_) return;
    // The handler runs while the list still counts as closed, so items it adds are in place before
    // the state changes.
    if (v && OnDropDown) OnDropDown(*this);
    droppedDown_ = v;
}

void ComboBox::SelectByUser(int index) {
    // Closing comes first so that an OnChange handler already sees the list closed and the new
    // item selected.
    droppedDown_ = false;
    SetItemIndex(index);
    if (OnChange) OnChange(*this);
}

bool ComboBox::WantsKey(Key key, ShiftState) const {
    // Must stay the same test as the closing branch of HandleKey, so that the keys claimed here
    // are the ones handled there.
    return droppedDown_ && (key == keys::kEscape || key == keys::kReturn);
}

bool ComboBox::HandleKey(Key key, ShiftState shift) {
    const bool alt = (shift & kAltKey) != 0;
    if (key == keys::kF4 || (alt && (key == keys::kDown || key == keys::kUp))) {
        SetDroppedDown(!droppedDown_);
        return true;
    }
    if (droppedDown_ && (key == keys::kEscape || key == keys::kReturn)) {
        droppedDown_ = false;
        return true;
    }
    if (key == keys::kDown || key == keys::kUp) {
        // From index -1, Down gives 0 and selects the first item, while Up gives -2 and is
        // ignored. A step past either end changes nothing, yet the key counts as handled.
        const int next = itemIndex_ + (key == keys::kDown ? 1 : -1);
        if (next >= 0 && next < items_.Count()) {
            // SelectByUser closes the list, so its state is saved and put back to let the arrows
            // move through an open list.
            const bool open = droppedDown_;
            SelectByUser(next);
            droppedDown_ = open;
        }
        return true;
    }
    return false;
}

bool ComboBox::HandleChar(char ch) {
    if (static_cast<unsigned char>(ch) < 32 && ch != '\b') return false;
    if (style_ == ComboStyle::DropDownList) {
        const int count = items_.Count();
        // The search starts after the selected item and reaches that item last: with three items
        // and index 1 it tries 2, 0, 1. An empty list skips the loop, so the modulo never sees
        // zero.
        for (int step = 1; step <= count; ++step) {
            const int i = (itemIndex_ + step + count) % count;
            if (!items_[i].empty() && base::UpperChar(items_[i][0]) == base::UpperChar(ch)) {
                SelectByUser(i);
                break;
            }
        }
        return true;
    }
    std::string text = Text();
    if (ch == '\b') {
        if (!text.empty()) text.pop_back();
    } else {
        text += ch;
    }
    // Each edit looks the whole text up again, so typing the last letter of an item selects it.
    SetText(std::move(text));
    if (OnChange) OnChange(*this);
    return true;
}

}  // namespace pt::ui
