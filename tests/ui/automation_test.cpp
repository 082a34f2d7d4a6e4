/*
 * Checks the automation layer that reads and operates a form the way a user would, finding
 * controls by name. Each test shows one form built from a layout text, acts on it through
 * Automation, and compares the result with the controls themselves or with a ControlState
 * snapshot. Actions that a user could not perform, such as picking a hidden menu item, must throw
 * AutomationError.
 */
#include <gtest/gtest.h>

#include "src/base/cp1251_literal.h"
#include "src/ui/automation.h"
#include "src/ui/list_box.h"
#include "src/ui/page_control.h"
#include "src/ui/popup_menu.h"
#include "src/ui/tab_set.h"
#include "src/ui/ui_error.h"
#include "tests/ui/ui_fixture.h"

namespace pt::ui::test {
namespace {

constexpr std::uint32_t kNextPage = 0x07E8;

// A form that answers one window message of its own.
class PagedForm : public Form {
public:
    using Form::Form;
    // Moves to the next tab, going back to the first after the last: with three tabs, index 2
    // gives (2 + 1) % 3 = 0. The new index is the answer to the message; other messages go to the
    // base form.
    bool HandleMessage(WindowMessage& m) override {
        if (m.msg != kNextPage) return Form::HandleMessage(m);
        auto& tabs = Get<TabSet>("tbsPages");
        tabs.SetTabIndex((tabs.TabIndex() + 1) % tabs.Tabs().Count());
        m.result = tabs.TabIndex();
        return true;
    }
};

// The tests depend on these values. The tab set is no tab stop, so the check list takes the first
// focus; its rows are 16 high, which fixes the click points; and miHidden and miOff exist only to
// be refused.
constexpr std::string_view kLayout = R"(
object fmAuto: Form
  Caption = "Бланк"
  ClientWidth = 200
  ClientHeight = 150
  Position = ScreenCenter
  BorderStyle = None
  PopupMenu = BlankMenu
  object tbsPages: TabSet
    Align = Bottom
    TabStop = false
    Tabs = [" Осн.поля", " Доп.поля", " История "]
    TabIndex = 0
  end
  object clbItems: CheckListBox
    Left = 10
    Top = 10
    Width = 100
    Height = 64
    ItemHeight = 16
    Items = ["first", "second", "third"]
  end
  object BlankMenu: PopupMenu
    object miArchivate: MenuItem
      Caption = "В архив"
      ShortCut = 35
    end
    object miHidden: MenuItem
      Visible = false
    end
    object miOff: MenuItem
      Enabled = false
    end
  end
end
)";

class AutomationTest : public UiTest {
protected:
    // The layout is loaded before the form is shown, since showing is what centres it and gives
    // the first tab stop the focus.
    void SetUp() override {
        UiTest::SetUp();
        form.LoadLayout(kLayout);
        form.Show();
    }
    PagedForm form{app};
    Automation automation{app};
};

TEST_F(AutomationTest, StateShowsWhatTheUserSees) {
    const ControlState f = automation.State();
    EXPECT_EQ(f.caption, std::string("Бланк"_w1251));
    // (1280 - 200) / 2 = 540 from the left and (1024 - 150) / 2 = 437 from the top.
    EXPECT_EQ(f.bounds, MakeRect(540, 437, 200, 150)) << "centred on the 1280 x 1024 screen";
    EXPECT_TRUE(f.showing);

    const ControlState tabs = automation.State("tbsPages");
    EXPECT_EQ(tabs.className, "TabSet");
    EXPECT_EQ(tabs.items.size(), 3u);
    EXPECT_EQ(tabs.selected, 0);
    // Bounds are in screen coordinates. The form's bottom edge is at 437 + 150 = 587, and the tab
    // strip, 21 high, sits against it, so its top is at 566.
    EXPECT_EQ(tabs.bounds.top, 437 + 150 - 21);

    // A name may carry its form's name and a dot in front; the short form is used elsewhere.
    const ControlState list = automation.State("fmAuto.clbItems");
    EXPECT_TRUE(list.focused) << "the first tab stop got the focus when the form showed";
    EXPECT_EQ(list.itemChecked, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(list.color, colors::kWindow);

    const ControlState item = automation.State("miArchivate");
    EXPECT_EQ(item.shortCut, 35);
    EXPECT_TRUE(item.visible);
}

TEST_F(AutomationTest, ClicksAndKeysWorkTheCheckList) {
    auto& list = form.Get<CheckListBox>("clbItems");
    std::vector<int> seenInMouseDown;
    // Records the selection at the moment the event fires, to prove that it was changed
    // beforehand.
    list.OnMouseDown = [&](Control&, MouseButton, ShiftState, Point) { seenInMouseDown.push_back(list.ItemIndex()); };
    // Points are relative to the control. A y of 20 falls in the second row (16 to 31), item 1,
    // and an x of 40 is on the text, beyond the check box.
    automation.ClickAt("clbItems", {40, 20});
    EXPECT_EQ(list.ItemIndex(), 1);
    EXPECT_EQ(seenInMouseDown, (std::vector<int>{1})) << "the item is selected before the mouse-down event";
    EXPECT_FALSE(list.Checked(1)) << "a click on the text does not toggle";
    // An x of 5 hits the check box, and a y of 36 is in the third row, so item 2 is toggled.
    automation.ClickAt("clbItems", {5, 36});
    EXPECT_TRUE(list.Checked(2));
    // Up moves the selection from item 2 to item 1, and Space then toggles item 1, so both end up
    // checked.
    automation.PressKey(keys::kUp);
    automation.PressKey(keys::kSpace);
    EXPECT_EQ(automation.State("clbItems").itemChecked, (std::vector<bool>{false, true, true}));
}

TEST_F(AutomationTest, MenuItemsAndTabsAsAUserPicksThem) {
    int archived = 0;
    form.Get<MenuItem>("miArchivate").OnClick = [&](MenuItem&) { ++archived; };
    int tabClicks = 0;
    form.Get<TabSet>("tbsPages").OnClick = [&](Control&) { ++tabClicks; };

    automation.ChooseMenuItem("miArchivate");
    // The layout gives miArchivate the shortcut 35, the virtual-key code of End. The key therefore
    // runs the same handler a second time.
    automation.PressKey(keys::kEnd);
    EXPECT_EQ(archived, 2);
    EXPECT_THROW(automation.ChooseMenuItem("miHidden"), AutomationError);
    EXPECT_THROW(automation.ChooseMenuItem("miOff"), AutomationError);

    automation.Select("tbsPages", 2);
    EXPECT_EQ(automation.State("tbsPages").selected, 2);
    EXPECT_EQ(tabClicks, 1);
    // The tab set has three tabs, 0 to 2, so 3 is the first index past the end.
    EXPECT_THROW(automation.Select("tbsPages", 3), AutomationError);
}

TEST_F(AutomationTest, WindowMessagesReachTheForm) {
    // The tab index starts at 0, so the two messages answer 1 and 2. The first names no target and
    // still reaches the form; the second names it.
    EXPECT_EQ(automation.SendMessage(kNextPage), 1);
    EXPECT_EQ(automation.SendMessage(kNextPage, 0, 0, "fmAuto"), 2);
    // PagedForm passes this number on to the base form, and the result stays 0.
    EXPECT_EQ(automation.SendMessage(0x1234), 0);
}

TEST_F(AutomationTest, WhatAUserCannotDoIsAnError) {
    EXPECT_THROW(automation.Focus("nothing"), AutomationError);
    EXPECT_THROW(automation.State("otherForm.clbItems"), AutomationError);
    EXPECT_THROW(automation.AnswerModal("OK"), AutomationError) << "no modal form is open";
    // The list still exists and is visible; being disabled is enough for both focus and click to
    // be refused.
    form.Get<CheckListBox>("clbItems").SetEnabled(false);
    EXPECT_THROW(automation.Focus("clbItems"), AutomationError);
    EXPECT_THROW(automation.Click("clbItems"), AutomationError);
    form.Hide();
    EXPECT_THROW(automation.PressKey(keys::kTab), AutomationError) << "no form is active";
}

}  // namespace
}  // namespace pt::ui::test
