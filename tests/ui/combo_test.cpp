/*
 * Checks a sorted drop-down list whose items are filled in only when it opens. The drop-down
 * handler rebuilds the items, and counters record how often the drop-down, change and cancel
 * events fire. Tests open the list by key or by call, pick, type or set the text, and then compare
 * item index, text and counters.
 */
#include <gtest/gtest.h>

#include "src/base/cp1251_literal.h"
#include "src/ui/automation.h"
#include "src/ui/button.h"
#include "src/ui/combo_box.h"
#include "tests/ui/ui_fixture.h"

namespace pt::ui::test {
namespace {

class ComboTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        form.LoadLayout(R"(
object fmCombo: Form
  object cmbChannel: ComboBox
    Style = DropDownList
    Sorted = true
    DropDownCount = 15
  end
  object btnCancel: Button
    Cancel = true
  end
end)");
        combo = &form.Get<ComboBox>("cmbChannel");
        // The items are rebuilt at each opening and added out of order. Sorting puts the empty one
        // at index 0, then "   7" at 1 and "  12" at 2, because the third character is a blank in
        // one and a digit in the other. Until the first opening the list is empty.
        combo->OnDropDown = [this](ComboBox& c) {
            ++dropDowns;
            c.Items().Clear();
            c.Items().Add(std::string("   7 {Юг}"_w1251));
            c.Items().Add(std::string("  12 {Север}"_w1251));
            c.Items().Add("");
        };
        combo->OnChange = [this](ComboBox&) { ++changes; };
        form.Get<Button>("btnCancel").OnClick = [this](Control&) { ++cancels; };
        form.Show();
        // The focus is put on the combo box because the tests send their keys without naming a
        // control.
        form.SetActiveControl(combo);
    }

    Form form{app};
    ComboBox* combo = nullptr;
    Automation automation{app};
    int dropDowns = 0;
    int changes = 0;
    int cancels = 0;
};

TEST_F(ComboTest, DroppingDownRunsTheEventFirstAndTheListStaysSorted) {
    automation.PressKey(keys::kDown, kAltKey);
    EXPECT_TRUE(combo->DroppedDown());
    EXPECT_EQ(dropDowns, 1);
    EXPECT_EQ(automation.State("cmbChannel").items,
              (std::vector<std::string>{"", std::string("   7 {Юг}"_w1251), std::string("  12 {Север}"_w1251)}));
    EXPECT_EQ(combo->DropDownCount(), 15);

    automation.PressKey(keys::kEscape);
    EXPECT_FALSE(combo->DroppedDown()) << "Esc closes the open list";
    EXPECT_EQ(cancels, 0) << "and does not reach the cancel button";
    // The list is closed by now, so the second Esc gets through to the button marked Cancel.
    automation.PressKey(keys::kEscape);
    EXPECT_EQ(cancels, 1);
}

TEST_F(ComboTest, PickingAnItemSetsTheTextAndClosesTheList) {
    // Opening from code runs the drop-down event too, which is what gives the next line an item 1
    // to select.
    combo->SetDroppedDown(true);
    automation.Select("cmbChannel", 1);
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(combo->Text(), std::string("   7 {Юг}"_w1251));
    EXPECT_EQ(changes, 1);

    // With the list closed, Down still moves the selection and counts as a change. The second
    // press finds no further item, so the change count stays at 2: one for the pick and one for
    // this key.
    automation.PressKey(keys::kDown);
    EXPECT_EQ(combo->ItemIndex(), 2);
    automation.PressKey(keys::kDown);
    EXPECT_EQ(combo->ItemIndex(), 2) << "no item past the last";
    EXPECT_EQ(changes, 2);
}

TEST_F(ComboTest, TypingInADropDownListPicksByFirstCharacter) {
    // Opening and closing once fills the list, and the items remain after it closes.
    combo->SetDroppedDown(true);
    combo->SetDroppedDown(false);
    // The search starts after the current item: a blank finds index 1, a second blank index 2. No
    // item begins with x, so the last key leaves the selection alone.
    automation.Type(" ");
    EXPECT_EQ(combo->ItemIndex(), 1);
    automation.Type(" ");
    EXPECT_EQ(combo->ItemIndex(), 2) << "the next item starting with it";
    automation.Type("x");
    EXPECT_EQ(combo->ItemIndex(), 2);
}

TEST_F(ComboTest, TextAndItemsStayInStep) {
    // Nothing has opened the list yet, so there is no item to match: the index is -1, but the text
    // is kept.
    combo->SetText("no such item");
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(combo->Text(), "no such item") << "shown as is until the list is built";
    combo->SetDroppedDown(true);
    // The text differs from the item only in the case of a Cyrillic letter, so the comparison has
    // to fold Windows-1251 letters as well as ASCII ones.
    combo->SetText(std::string("   7 {ЮГ}"_w1251));
    EXPECT_EQ(combo->ItemIndex(), 1) << "letter case ignored";
    // Removing the items takes the selected one away, and the text goes with it, unlike the
    // unmatched text above, which was kept.
    combo->Items().Clear();
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(combo->Text(), "");
}

}  // namespace
}  // namespace pt::ui::test
