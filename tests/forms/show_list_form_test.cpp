/*
 * Drives the popup list form both directly, as a TShowListForm, and through ShowCheckList, which
 * shows it modally and reports whether the choice was confirmed. Because a modal call returns only
 * after the form closes, clicks, keys and state readings are queued or posted before the call and
 * run inside it. A string list carries the ticks in its item objects: they are read when the popup
 * opens and written back on confirmation. The other tests pin the popup's geometry: its size from
 * the items and modes, its place relative to an anchor, and the cutting at the screen or a clip
 * control.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "src/base/cp1251_literal.h"
#include "src/base/string_list.h"
#include "src/forms/show_list_form.h"
#include "src/ui/list_box.h"
#include "src/ui/modal_result.h"
#include "src/ui/panel.h"
#include "tests/forms/forms_fixture.h"

namespace pt::forms::test {
namespace {

// Height in pixels of one list item, checked against ItemHeight() in the layout test. The expected
// heights and the click positions are worked out from it.
constexpr int kRow = 16;

// Pairs texts and objects by index; an item without a matching object gets 0.
base::StringList Items(const std::vector<std::string_view>& texts, const std::vector<std::intptr_t>& objects = {}) {
    base::StringList list;
    for (std::size_t i = 0; i < texts.size(); ++i) list.Add(std::string(texts[i]), i < objects.size() ? objects[i] : 0);
    return list;
}

std::vector<std::intptr_t> Objects(const base::StringList& list) {
    std::vector<std::intptr_t> out;
    for (const auto& item : list.Items()) out.push_back(item.object);
    return out;
}

// The 7 is deliberate: an object that is neither 0 nor 1 comes in unticked, becomes 0 on
// confirmation and stays 7 on cancelling, so the tests can tell a rewritten object from an
// untouched one.
base::StringList Notes() {
    return Items({"Звонок"_w1251, "Телеграмма"_w1251, "Факс"_w1251, "Письмо"_w1251, "Справка"_w1251}, {1, 0, 7, 1, 0});
}

base::StringList Numbered(int count) {
    base::StringList list;
    for (int i = 0; i < count; ++i) list.Add("item " + std::to_string(i));
    return list;
}

// A borderless host form at (100, 200) with a panel to anchor the popup to (client origin
// (110, 240) on the screen, 200 x 30) and a panel to clip it with.
class ShowListTest : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        host = std::make_unique<ui::Form>(app);
        host->SetName("fmHost");
        host->SetFormBorderStyle(ui::FormBorderStyle::None);
        host->SetBounds(100, 200, 600, 400);
        anchor = &ui::Create<ui::Panel>(*host, "pnlAnchor");
        anchor->SetParent(host.get());
        anchor->SetBounds(10, 40, 200, 30);
        clip = &ui::Create<ui::Panel>(*host, "pnlClip");
        clip->SetParent(host.get());
        clip->SetBounds(0, 0, 400, 100);
        host->Show();
    }

    // The two states are copies taken while the popup is open, since the form is gone by the time
    // ShowCheckList returns.
    struct Shown {
        bool confirmed = false;
        ui::ControlState popup;
        ui::ControlState list;
    };
    // Opens the check list, reads what the operator sees, then runs `keys`.
    Shown Open(ui::Control* at, int top, int left, int widthMode, int heightMode, base::StringList& items,
               ui::Control* clipTo = nullptr, const std::vector<ui::Key>& keys = {ui::keys::kEscape}) {
        Shown shown;
        // Posted ahead of the keys, so it reads the popup before any of them acts. Capturing shown
        // by reference works because ShowCheckList does not return until the popup has closed.
        app.Post([&] {
            shown.popup = automation.State();
            shown.list = automation.State("clbItems");
        });
        // The last key has to close the popup, as Escape and Enter do; otherwise the modal call
        // below would go on waiting.
        for (ui::Key key : keys) automation.Queued().PressKey(key);
        shown.confirmed = ShowCheckList(app, at, top, left, widthMode, heightMode, items, clipTo);
        return shown;
    }

    std::unique_ptr<ui::Form> host;
    ui::Panel* anchor = nullptr;
    ui::Panel* clip = nullptr;
};

TEST_F(ShowListTest, TheFormIsBuiltFromItsLayout) {
    TShowListForm form(app);
    const ui::ControlState s = automation.State("ShowListForm.");
    EXPECT_EQ(s.caption, "ShowListForm");
    EXPECT_EQ(form.ClientWidth(), 269);
    EXPECT_EQ(form.ClientHeight(), 207);
    EXPECT_EQ(form.Width(), 269);  // no border
    EXPECT_TRUE(form.KeyPreview());
    EXPECT_TRUE(form.lbItems->Visible());
    EXPECT_FALSE(form.clbItems->Visible());
    EXPECT_EQ(form.lbItems->TabWidth(), 2);
    // This is integer division, so the single tab stop expected is 0.
    EXPECT_EQ(form.lbItems->TabStops(), std::vector<int>{4 / 8});
    // The cast gives both elements the same pointer type, which the braced list needs for its type
    // to be deduced.
    for (const ui::ListBox* list : {form.lbItems, static_cast<ui::ListBox*>(form.clbItems)}) {
        EXPECT_EQ(list->GetFont().name, "Courier New");
        EXPECT_EQ(list->GetFont().height, -13);
        EXPECT_EQ(list->GetFont().charset, ui::kCyrillicCharset);
        EXPECT_EQ(list->ItemHeight(), kRow);
        EXPECT_EQ(list->GetColor(), ui::colors::kWhite);
    }
    EXPECT_EQ(form.lbItems->BoundsRect(), ui::MakeRect(0, 0, 269, 207));
    // Nothing has been put into either list, so the index is -1 with lbItems visible and also once
    // it is hidden.
    EXPECT_EQ(form.GetSelectedIndex(), -1);
    form.lbItems->SetVisible(false);
    EXPECT_EQ(form.GetSelectedIndex(), -1);
}

TEST_F(ShowListTest, ANarrowScreenScalesTheForm) {
    // Has to come before the form is built, since the form takes its scaled size on construction.
    // The results are rounded to the nearest pixel: 210.16 gives 210 and 161.72 gives 162.
    SetScreen(800, 600, 96);
    TShowListForm form(app);
    EXPECT_EQ(form.ClientWidth(), 210);   // 269 x 800 / 1024
    EXPECT_EQ(form.ClientHeight(), 162);  // 207 x 800 / 1024
}

TEST_F(ShowListTest, TheTranslationSectionShowListFormApplies) {
    // The caption comes from the section named after the form, and the one in OtherForm must not
    // win although it stands later. The charset comes from Common and reaches the form and both
    // lists.
    UseTranslationFile("[Common]\nCharSet=238\n[ShowListForm]\nCaption=Выбор\n[OtherForm]\nCaption=Чужой\n");
    TShowListForm form(app);
    EXPECT_EQ(form.Caption(), "Выбор"_w1251);
    EXPECT_EQ(form.GetFont().charset, 238);
    EXPECT_EQ(form.lbItems->GetFont().charset, 238);
    EXPECT_EQ(form.clbItems->GetFont().charset, 238);
}

TEST_F(ShowListTest, SetItemsFillsTheVisibleListAndSizesTheForm) {
    TShowListForm form(app);
    struct Case {
        int count;
        int rows;
    };
    // The height is one row more than the items but at least three rows: 2 items give 3 rows, 3
    // give 4, and 10 give 11, which is 176 pixels.
    for (const Case& c : {Case{0, 3}, Case{1, 3}, Case{2, 3}, Case{3, 4}, Case{10, 11}}) {
        SCOPED_TRACE(c.count);
        const base::StringList items = Numbered(c.count);
        form.SetItems(&items);
        EXPECT_EQ(form.lbItems->Items().Count(), c.count);
        EXPECT_EQ(form.Height(), c.rows * kRow);
    }
    // A null list counts as an empty one: it clears the ten items left by the last case and brings
    // the form back to the three-row minimum.
    form.SetItems(nullptr);
    EXPECT_EQ(form.lbItems->Items().Count(), 0);
    EXPECT_EQ(form.Height(), 3 * kRow);
    EXPECT_EQ(form.clbItems->Items().Count(), 0);  // the hidden list is left alone
}

TEST_F(ShowListTest, KeysTickItemsAndEnterConfirms) {
    // The selection starts on item 0. Down and Space tick item 1, two more Downs reach item 3,
    // whose tick Space removes, and Enter confirms.
    base::StringList items = Notes();
    const Shown shown = Open(anchor, 30, 0, SL_ANCHOR_SIZE, SL_ANCHOR_SIZE, items, nullptr,
                             {ui::keys::kDown, ui::keys::kSpace, ui::keys::kDown, ui::keys::kDown, ui::keys::kSpace,
                              ui::keys::kReturn});
    EXPECT_TRUE(shown.confirmed);
    // Came in checked where the object was exactly 1; the first item selected and focused.
    EXPECT_EQ(shown.list.itemChecked, (std::vector<bool>{true, false, false, true, false}));
    EXPECT_EQ(shown.list.selected, 0);
    EXPECT_TRUE(shown.list.focused);
    EXPECT_EQ(shown.list.items[1], "Телеграмма"_w1251);
    // Item 1 ticked, item 3 unticked; every object now exactly 0 or 1.
    EXPECT_EQ(Objects(items), (std::vector<std::intptr_t>{1, 1, 0, 0, 0}));
    EXPECT_EQ(app.FindForm("ShowListForm"), nullptr);  // freed
}

TEST_F(ShowListTest, CancellingLeavesEveryObjectAsItWas) {
    // Key 0 is no key press here: it selects the second way to cancel, closing the form itself.
    for (ui::Key cancel : {ui::keys::kEscape, ui::Key(0)}) {
        SCOPED_TRACE(cancel);
        base::StringList items = Notes();
        // Item 1 is ticked before cancelling, so there is a change to throw away. The unchanged
        // objects, the 7 included, show that ticks are written back only on confirmation.
        automation.Queued().Select("clbItems", 1);
        automation.Queued().PressKey(ui::keys::kSpace);
        if (cancel) automation.Queued().PressKey(cancel);
        else automation.Queued().CloseForm();
        EXPECT_FALSE(ShowCheckList(app, anchor, 30, 0, -2, -2, items, nullptr));
        EXPECT_EQ(Objects(items), (std::vector<std::intptr_t>{1, 0, 7, 1, 0}));
    }
}

// The check list is the popup's only tab stop: Tab and Shift+Tab leave the focus in it, so
// Space still ticks there.
TEST_F(ShowListTest, TabKeepsTheFocusInTheCheckList) {
    // The first Space unticks item 0, which came in ticked. After Shift+Tab, Down moves to item 1
    // and Space ticks it, so the objects end as 0, 1, 0, 1, 0. Had Tab moved the focus away, a
    // Space would have missed the list.
    base::StringList items = Notes();
    automation.Queued().PressKey(ui::keys::kTab);
    automation.Queued().PressKey(ui::keys::kSpace);
    automation.Queued().PressKey(ui::keys::kTab, ui::kShiftKey);
    automation.Queued().PressKey(ui::keys::kDown);
    automation.Queued().PressKey(ui::keys::kSpace);
    automation.Queued().PressKey(ui::keys::kReturn);
    EXPECT_TRUE(ShowCheckList(app, anchor, 30, 0, -2, -2, items, nullptr));
    EXPECT_EQ(Objects(items), (std::vector<std::intptr_t>{0, 1, 0, 1, 0}));
}

TEST_F(ShowListTest, AClickAtAnItemsLeftEdgeTicksIt) {
    base::StringList items = Notes();
    // A y of 2 x 16 + 4 = 36 falls in the third row, which is item 2. Its object 7 came in
    // unticked, so a single click ticks it and the object becomes 1.
    automation.Queued().ClickAt("clbItems", {4, 2 * kRow + 4});
    automation.Queued().PressKey(ui::keys::kReturn);
    EXPECT_TRUE(ShowCheckList(app, anchor, 30, 0, -2, -2, items, nullptr));
    EXPECT_EQ(Objects(items), (std::vector<std::intptr_t>{1, 0, 1, 1, 0}));
}

TEST_F(ShowListTest, AnEmptyListIsThreeRowsHighAndEnterCancels) {
    base::StringList items;
    // Enter confirms only when an item is selected, and an empty list has no selection, so the
    // call reports false.
    const Shown shown = Open(anchor, 30, 0, -2, -2, items, nullptr, {ui::keys::kReturn});
    EXPECT_FALSE(shown.confirmed);
    EXPECT_EQ(shown.popup.bounds.Height(), 3 * kRow);
    EXPECT_EQ(shown.list.selected, -1);
}

TEST_F(ShowListTest, ThePopupStandsAtTheAnchorPointWithTheWidthOfTheMode) {
    struct Case {
        int widthMode;
        bool withAnchor;
        int width;
    };
    // A width mode of 0 or more is taken as the width itself, even 0. A negative value that is
    // none of the known modes, such as -7, falls back to the design width.
    const Case cases[] = {
        {150, true, 150},
        {0, true, 0},
        {SL_ANCHOR_SIZE, true, 200},
        {SL_ANCHOR_SIZE, false, 269},  // no anchor: the design width
        {SL_AUTO_WIDTH, true, 10 * 8 + 10},  // "Телеграмма": 10 Courier characters of 8 pixels
        {-7, true, 269},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.widthMode << (c.withAnchor ? " anchored" : ""));
        base::StringList items = Notes();
        const Shown shown = Open(c.withAnchor ? anchor : nullptr, 30, 5, c.widthMode, 0, items);
        // With an anchor, left and top count from its client origin: 110 + 5 = 115 and 240 + 30 =
        // 270. Without one they are screen coordinates.
        const ui::Point at = c.withAnchor ? ui::Point{115, 270} : ui::Point{5, 30};
        EXPECT_EQ(shown.popup.bounds, ui::MakeRect(at.x, at.y, c.width, 6 * kRow));
        EXPECT_EQ(shown.list.bounds, shown.popup.bounds);  // the check list fills the popup
    }
}

TEST_F(ShowListTest, UpwardModesPutTheBottomEdgeTwoPixelsAboveThePoint) {
    struct Case {
        int heightMode;
        bool withAnchor;
        int top;
    };
    // Three items make four rows, 64 pixels, so an upward popup starts at 270 - 64 - 2 = 204. A
    // height mode of 100 is not used as a height: the popup opens downwards with its four rows.
    const Case cases[] = {
        {SL_UPWARDS, true, 270 - 4 * kRow - 2},
        {SL_ANCHOR_UPWARDS, true, 270 - 4 * kRow - 2},
        {SL_UPWARDS, false, 30},  // upwards needs an anchor
        {SL_ANCHOR_SIZE, true, 270},
        {100, true, 270},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.heightMode << (c.withAnchor ? " anchored" : ""));
        base::StringList items = Numbered(3);
        const Shown shown = Open(c.withAnchor ? anchor : nullptr, 30, 0, 120, c.heightMode, items);
        EXPECT_EQ(shown.popup.bounds.top, c.top);
        EXPECT_EQ(shown.popup.bounds.Height(), 4 * kRow);  // the item count decides the height
    }
}

TEST_F(ShowListTest, OpenedUpwardsNearTheTopOfTheScreenItIsCutAndMovedDown) {
    anchor->SetTop(-190);  // client origin at screen y 10
    base::StringList items = Numbered(10);
    // Of the 176 pixels, 8 remain, so the bottom edge stays at 8, two pixels above the anchor
    // point at 10. The width mode -2 gives the anchor's width, 200.
    const Shown shown = Open(anchor, 0, 0, -2, SL_UPWARDS, items);
    // Would stand at 10 - 176 - 2 = -168: the 168 pixels above the screen are cut off.
    EXPECT_EQ(shown.popup.bounds, ui::MakeRect(110, 0, 200, 11 * kRow - 168));
}

TEST_F(ShowListTest, ThePopupIsFittedIntoTheScreen) {
    struct Case {
        int left;
        int top;
        ui::Rect bounds;
    };
    // The expected bounds are those of a 1280 x 1024 screen. An overlapping edge is cut off and
    // the opposite edge stays put: at left -30 a width of 100 ends at 70, so the popup runs from 0
    // to 70 and is not shifted whole. The last case ends exactly at 1180 + 100 = 1280 and 848 +
    // 176 = 1024 and keeps its full size.
    const Case cases[] = {
        {-30, 100, ui::MakeRect(0, 100, 70, 11 * kRow)},             // moved right, narrower
        {1250, 100, ui::MakeRect(1250, 100, 30, 11 * kRow)},         // cut at the right edge
        {100, 1000, ui::MakeRect(100, 1000, 100, 24)},               // cut at the bottom
        {-10, -20, ui::MakeRect(0, 0, 90, 11 * kRow - 20)},          // both at once
        {1180, 848, ui::MakeRect(1180, 848, 100, 11 * kRow)},        // just fits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << "," << c.top);
        base::StringList items = Numbered(10);
        EXPECT_EQ(Open(nullptr, c.top, c.left, 100, 0, items).popup.bounds, c.bounds);
    }
}

TEST_F(ShowListTest, TheClipControlsClientAreaBoundsThePopup) {
    // pnlClip covers (100, 200) to (500, 300) on the screen.
    base::StringList items = Numbered(10);
    // The popup would reach 550 and 426, and is cut at the panel's right edge 500 and bottom edge
    // 300, which leaves 50 x 50.
    EXPECT_EQ(Open(nullptr, 250, 450, 100, 0, items, clip).popup.bounds, ui::MakeRect(450, 250, 50, 50));
    // Here the popup spans 50 to 150 across and 150 to 326 down. Cutting it to the panel leaves
    // 100 to 150 and 200 to 300, so both the top and the bottom are cut.
    EXPECT_EQ(Open(nullptr, 150, 50, 100, 0, items, clip).popup.bounds, ui::MakeRect(100, 200, 50, 100));
    // Ten items give eleven rows unless the clip rectangle is smaller.
    EXPECT_EQ(Open(nullptr, 0, 0, 100, 0, items).popup.bounds.Height(), 11 * kRow);
}

TEST_F(ShowListTest, TheSingleChoiceListPicksWithTheLeftButton) {
    TShowListForm form(app);
    const base::StringList items = Notes();
    form.SetItems(&items);
    // A y of 16 + 4 = 20 lies in the second row, so index 1 is picked, and the click alone ends
    // the modal call with MR_OK.
    automation.Queued().ClickAt("lbItems", {20, kRow + 4});
    EXPECT_EQ(form.ShowModal(), ui::MR_OK);
    EXPECT_EQ(form.SelectedIndex, 1);

    // The right button selects without closing; Enter then takes the selection.
    app.Post([&] { form.lbItems->MouseClick({20, 3 * kRow + 4}, ui::MouseButton::Right); });
    // Queued after the right click, so Enter finds item 3 selected (y 52 lies in the fourth row).
    // If the right button had closed the form too, this would not show up as a separate step. The
    // same form object is shown modally a second time, and SelectedIndex is replaced by the new
    // choice.
    automation.Queued().PressKey(ui::keys::kReturn);
    EXPECT_EQ(form.ShowModal(), ui::MR_OK);
    EXPECT_EQ(form.SelectedIndex, 3);
}

// The form closes on Enter even without a selection, but with MR_CANCEL, so a caller that checks
// the result does not take -1 for a choice.
TEST_F(ShowListTest, EnterWithNothingSelectedCancels) {
    TShowListForm form(app);
    form.SetItems(nullptr);
    automation.Queued().PressKey(ui::keys::kReturn);
    EXPECT_EQ(form.ShowModal(), ui::MR_CANCEL);
    EXPECT_EQ(form.SelectedIndex, -1);
}

}  // namespace
}  // namespace pt::forms::test
