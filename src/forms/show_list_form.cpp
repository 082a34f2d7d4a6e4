/*
 * Builds a popup list at run time, sizes it to its items and its anchor, runs it modally and
 * writes the ticks back to the caller's items. The popup carries two list controls, and the
 * visible one decides which list is filled, measured and read, so visibility has to be settled
 * before SetItems. ShowCheckList then works in a fixed order: place, size, fill, shift upwards,
 * widen, and cut to the clip area last. The key and mouse handlers end the modal loop by setting
 * the modal result.
 */
#include "src/forms/show_list_form.h"

#include <algorithm>

#include "src/forms/form_translation.h"
#include "src/platform/screen.h"
#include "src/ui/application.h"
#include "src/ui/list_box.h"
#include "src/ui/modal_result.h"

namespace pt::forms {
namespace {

constexpr int kNarrowScreen = 1024;
constexpr char kEnter = '\r';
constexpr char kEscape = '\x1b';

int RowsFor(int itemCount) { return itemCount <= 2 ? 3 : itemCount + 1; }

int WidestItem(const ui::Application& app, const ui::Font& font, const base::StringList& items) {
    int widest = 0;
    for (const auto& item : items.Items()) widest = std::max(widest, app.GetBackend().TextExtent(font, item.text).width);
    return widest;
}

// Without a clip control the limit is the whole screen, starting at (0, 0).
ui::Rect ClipRect(const ui::Control* clip) {
    if (!clip) {
        const platform::ScreenMetrics screen = platform::GetScreenMetrics();
        return {0, 0, screen.width, screen.height};
    }
    const ui::Point origin = clip->ClientOrigin();
    const ui::Size size = clip->ClientSize();
    return ui::MakeRect(origin.x, origin.y, size.width, size.height);
}

// Moving the top or left edge inwards takes the same amount off the size, so the opposite edge
// stays put. With clip.top 0, an origin at y = -30 and a height of 200, the popup moves down 30
// and becomes 170 high.
void FitInto(ui::Form& popup, const ui::Rect& clip) {
    const ui::Point p = popup.ClientOrigin();
    if (p.y < clip.top) {
        const int d = clip.top - p.y;
        popup.SetBounds(popup.Left(), popup.Top() + d, popup.Width(), popup.Height() - d);
    }
    if (p.x < clip.left) {
        const int d = clip.left - p.x;
        popup.SetBounds(popup.Left() + d, popup.Top(), popup.Width() - d, popup.Height());
    }
    // The far corner is read again because the steps above may have changed the bounds. Here the
    // popup is only shortened, not moved: a corner at y = 800 against a bottom of 768 takes 32 off
    // the height.
    const ui::Point q = popup.ClientToScreen({popup.Width(), popup.Height()});
    if (q.y > clip.bottom) popup.SetHeight(popup.Height() - (q.y - clip.bottom));
    if (q.x > clip.right) popup.SetWidth(popup.Width() - (q.x - clip.right));
}

// Modes without a case here leave the size alone. SL_AUTO_WIDTH and SL_UPWARDS need the filled
// list, so ShowCheckList deals with them after SetItems.
void ApplySizeModes(TShowListForm& popup, const ui::Control* anchor, int widthMode, int heightMode) {
    if (widthMode >= 0) popup.SetWidth(widthMode);
    else if (widthMode == SL_ANCHOR_SIZE && anchor) popup.SetWidth(anchor->Width());
    if (heightMode >= 0) popup.SetHeight(heightMode);
    else if ((heightMode == SL_ANCHOR_SIZE || heightMode == SL_ANCHOR_UPWARDS) && anchor)
        popup.SetHeight(anchor->Height());
}

}  // namespace

TShowListForm::TShowListForm(ui::Application& app) : ui::Form(app) {
    LoadLayoutResource("ShowListForm");
    lbItems = &Get<ui::ListBox>("lbItems");
    clbItems = &Get<ui::CheckListBox>("clbItems");
    OnActivate = [this](ui::Form&) { FormActivate(); };
    OnKeyPress = [this](ui::WinControl&, char& key) { FormKeyPress(key); };
    lbItems->OnMouseDown = [this](ui::Control&, ui::MouseButton button, ui::ShiftState, ui::Point) {
        lbItemsMouseDown(button);
    };
    FormCreate();
}

void TShowListForm::FormCreate() {
    TranslateForm(this);
    const int screenWidth = platform::GetScreenMetrics().width;
    if (screenWidth < kNarrowScreen) ScaleBy(screenWidth, kNarrowScreen);
    lbItems->SetTabWidth(2);
    lbItems->SetTabStops({4 / App()->GetBackend().Metrics().dialogBaseUnitX});
}

ui::ListBox* TShowListForm::VisibleList() const {
    if (lbItems->Visible()) return lbItems;
    if (clbItems->Visible()) return clbItems;
    return nullptr;
}

void TShowListForm::SetItems(const base::StringList* items) {
    ui::ListBox* list = VisibleList();
    if (!list) return;
    list->Items().BeginUpdate();
    list->Items().Clear();
    if (items)
        for (const auto& item : items->Items()) list->Items().Add(item.text);
    list->Items().EndUpdate();
    SetHeight(list->ItemHeight() * RowsFor(list->Items().Count()));
}

int TShowListForm::GetSelectedIndex() const {
    const ui::ListBox* list = VisibleList();
    return list ? list->ItemIndex() : -1;
}

// Selecting the first entry lets Enter confirm at once; with no entry selected, FormKeyPress would
// turn Enter into a cancel.
void TShowListForm::FormActivate() {
    ui::ListBox* list = VisibleList();
    if (list && list->Items().Count() > 0 && list->ItemIndex() < 0) list->SetItemIndex(0);
}

// Enter on an empty list gives index -1 and so cancels. Clearing the key marks it as used up;
// other keys pass through unchanged.
void TShowListForm::FormKeyPress(char& key) {
    if (key == kEnter) {
        SelectedIndex = GetSelectedIndex();
        SetModalResult(SelectedIndex >= 0 ? ui::MR_OK : ui::MR_CANCEL);
        key = 0;
    } else if (key == kEscape) {
        SetModalResult(ui::MR_CANCEL);
        key = 0;
    }
}

// The constructor connects this to lbItems alone, so a click in clbItems does not end the dialog
// here and several entries can be ticked.
void TShowListForm::lbItemsMouseDown(ui::MouseButton button) {
    if (button != ui::MouseButton::Left) return;
    SelectedIndex = GetSelectedIndex();
    SetModalResult(ui::MR_OK);
}

bool ShowCheckList(ui::Application& app, ui::Control* anchor, int top, int left, int widthMode, int heightMode,
                   base::StringList& items, ui::Control* clip) {
    TShowListForm popup(app);
    // lbItems has to be hidden as well: VisibleList looks at it first, and SetItems would
    // otherwise fill it instead of the check list.
    popup.lbItems->SetVisible(false);
    popup.clbItems->SetAlign(ui::Align::Client);
    popup.clbItems->SetVisible(true);

    const ui::Point at = anchor ? anchor->ClientToScreen({left, top}) : ui::Point{left, top};
    popup.SetBounds(at.x, at.y, popup.Width(), popup.Height());
    ApplySizeModes(popup, anchor, widthMode, heightMode);
    popup.SetItems(&items);
    // The shift needs the height SetItems has just set. A popup at y = 500 that is 130 high moves
    // to 368, so its bottom edge lies at 498.
    if (anchor && (heightMode == SL_UPWARDS || heightMode == SL_ANCHOR_UPWARDS))
        popup.SetTop(popup.Top() - popup.Height() - 2);
    if (widthMode == SL_AUTO_WIDTH)
        popup.SetWidth(WidestItem(app, popup.clbItems->GetFont(), items) + 2 * popup.BorderWidth() + 10);
    // Cutting comes after the last move and resize, since either could push the popup over the
    // edge again.
    FitInto(popup, ClipRect(clip));

    // Ticks are matched by index, which relies on the list holding the entries in the order of
    // items.
    for (int i = 0; i < items.Count(); ++i) popup.clbItems->SetChecked(i, items.Object(i) == 1);
    const bool confirmed = popup.ShowModal() == ui::MR_OK;
    if (confirmed)
        for (int i = 0; i < items.Count(); ++i) items.SetObject(i, popup.clbItems->Checked(i) ? 1 : 0);
    return confirmed;
}

}  // namespace pt::forms
