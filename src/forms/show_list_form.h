// TShowListForm: a borderless popup over a control that shows a list, for picking one entry
// (lbItems) or ticking several (clbItems, what ShowCheckList opens). Its layout is the
// resource FORM/ShowListForm; the translation file's section "ShowListForm" applies to it.
#pragma once

#include "src/base/string_list.h"
#include "src/ui/form.h"

namespace pt::ui {
class CheckListBox;
class ListBox;
}  // namespace pt::ui

namespace pt::forms {

class TShowListForm : public ui::Form {
public:
    explicit TShowListForm(ui::Application& app);

    ui::ListBox* lbItems = nullptr;
    ui::CheckListBox* clbItems = nullptr;
    // The index picked in single-choice mode; -1 until something is picked.
    int SelectedIndex = -1;

    // Fills the visible list with the texts of `items` (nullptr clears it) and makes the
    // popup item height x rows high: 3 rows for up to 2 items, else one more than the items.
    void SetItems(const base::StringList* items);
    // The item index of the visible list; -1 when neither list is visible.
    int GetSelectedIndex() const;

private:
    // The visible list (the plain one first); nullptr when neither is visible.
    ui::ListBox* VisibleList() const;
    void FormCreate();
    void FormActivate();
    void FormKeyPress(char& key);
    void lbItemsMouseDown(ui::MouseButton button);
};

// Width and height modes of ShowCheckList.
inline constexpr int SL_AUTO_WIDTH = -1;       // the widest item text + 2 x border width + 10
inline constexpr int SL_ANCHOR_SIZE = -2;      // the anchor's width / height
inline constexpr int SL_UPWARDS = -3;          // height: open upwards
inline constexpr int SL_ANCHOR_UPWARDS = -4;   // height: the anchor's height, open upwards

// Shows `items` as a check list, modally, and returns true when the operator confirmed
// (Enter on an item); then every item's object is 1 when checked, else 0. Items come in
// checked when their object is 1. Unconfirmed, the items are left as they were.
//
// With an `anchor`, (left, top) are in its client coordinates, else on the screen. Width
// mode >= 0 is the width, SL_ANCHOR_SIZE (with an anchor) the anchor's, SL_AUTO_WIDTH fits
// the widest item; anything else keeps the design width. The height follows the item count
// (SetItems); with an anchor SL_UPWARDS and SL_ANCHOR_UPWARDS put the popup's bottom edge 2
// pixels above the point. The popup is then cut to the client area of `clip` (or to the
// screen): moved down or right where it starts before the clip's top or left edge, shortened
// where it runs past the bottom or right edge.
bool ShowCheckList(ui::Application& app, ui::Control* anchor, int top, int left, int widthMode, int heightMode,
                   base::StringList& items, ui::Control* clip);

}  // namespace pt::forms
