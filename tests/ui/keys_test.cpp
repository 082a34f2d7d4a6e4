/*
 * Follows a key press through a form: the form's preview, the popup menu's shortcuts, the active
 * control, and the dialog keys for Tab, Enter and Escape. One layout holds a control for each of
 * these cases, and the handlers attached in the fixture write to a shared log, so the order of
 * entries shows who saw the key and when. Each test starts with the focus in the edit.
 */
#include <gtest/gtest.h>

#include "src/base/cp1251_literal.h"
#include "src/ui/automation.h"
#include "src/ui/button.h"
#include "src/ui/edit.h"
#include "src/ui/label.h"
#include "src/ui/memo.h"
#include "src/ui/popup_menu.h"
#include "tests/ui/ui_fixture.h"

namespace pt::ui::test {
namespace {

// The first shortcut is Ctrl plus the letter O: the low byte 4F is the key and 4000 the Ctrl flag.
// The second, 45, is the Insert key without modifiers, on a disabled item.
constexpr std::string_view kLayout = R"(
object fmKeys: Form
  KeyPreview = true
  PopupMenu = Menu
  object lblName: Label
    Caption = "&Имя"
    FocusControl = edName
  end
  object edName: Edit
  end
  object mmNotes: Memo
    WantTabs = true
  end
  object btnSave: Button
    Caption = "&Save"
  end
  object btnOk: Button
    Caption = "OK"
    Default = true
  end
  object btnCancel: Button
    Caption = "Cancel"
    Cancel = true
  end
  object Menu: PopupMenu
    object miOpen: MenuItem
      ShortCut = $404F
    end
    object miGone: MenuItem
      ShortCut = 45
      Enabled = false
    end
  end
end
)";

class KeysTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        form.LoadLayout(kLayout);
        form.OnKeyDown = [this](WinControl&, Key& key, ShiftState) {
            log.push_back("form " + std::to_string(key));
            // Setting the key to zero consumes it for everyone after the form. The default of zero
            // for consumeInPreview matches no real key.
            if (key == consumeInPreview) key = 0;
        };
        auto& edit = form.Get<Edit>("edName");
        edit.OnKeyDown = [this](WinControl&, Key& key, ShiftState) { log.push_back("edit " + std::to_string(key)); };
        for (const char* name : {"btnSave", "btnOk", "btnCancel"})
            form.Get<Button>(name).OnClick = [this](Control& c) { log.push_back("click " + c.Name()); };
        form.Get<MenuItem>("miOpen").OnClick = [this](MenuItem&) { log.push_back("menu open"); };
        form.Get<MenuItem>("miGone").OnClick = [this](MenuItem&) { log.push_back("menu gone"); };
        form.Show();
        // Set explicitly so that the tests do not depend on which control the form focuses when it
        // is shown.
        form.SetActiveControl(&edit);
    }

    std::string Active() const { return form.ActiveControl() ? form.ActiveControl()->Name() : "-"; }

    Form form{app};
    Automation automation{app};
    std::vector<std::string> log;
    Key consumeInPreview = 0;
};

TEST_F(KeysTest, PreviewSeesKeysFirstAndCanConsumeThem) {
    automation.PressKey(keys::kF4);
    // 115 is the code of F4. The form's entry comes first because KeyPreview is on in the layout.
    EXPECT_EQ(log, (std::vector<std::string>{"form 115", "edit 115"}));
    log.clear();
    consumeInPreview = keys::kF4;
    automation.PressKey(keys::kF4);
    EXPECT_EQ(log, (std::vector<std::string>{"form 115"}));
}

TEST_F(KeysTest, PopupMenuShortcutsClickEnabledItemsOnly) {
    automation.PressKey('O', kCtrlKey);
    EXPECT_EQ(log.back(), "menu open");
    log.clear();
    automation.PressKey(keys::kInsert);
    // Counts instead of comparing the whole log, since the key still passes the preview and leaves
    // other entries.
    EXPECT_EQ(std::count(log.begin(), log.end(), "menu gone"), 0);
    log.clear();
    // The same key clicked the item above; consumed in the preview, it must not get as far as the
    // menu's shortcuts.
    consumeInPreview = 'O';
    automation.PressKey('O', kCtrlKey);
    EXPECT_EQ(std::count(log.begin(), log.end(), "menu open"), 0) << "the preview consumed it first";
}

TEST_F(KeysTest, DialogKeysMoveFocusAndPressButtons) {
    automation.PressKey(keys::kTab);
    EXPECT_EQ(Active(), "mmNotes");
    automation.PressKey(keys::kTab);
    EXPECT_EQ(Active(), "mmNotes") << "a memo that wants tabs keeps them";
    // The second Tab ends up as text in the memo, which proves that it was typed and not just
    // ignored.
    EXPECT_EQ(form.Get<Memo>("mmNotes").Text(), "\t");
    automation.PressKey(keys::kTab, kShiftKey);
    EXPECT_EQ(Active(), "edName") << "Shift+Tab is not wanted by the memo";

    // The focus is in the edit, so Enter falls to the button marked as default and Escape to the
    // one marked as cancel.
    automation.PressKey(keys::kReturn);
    EXPECT_EQ(log.back(), "click btnOk");
    automation.PressKey(keys::kEscape);
    EXPECT_EQ(log.back(), "click btnCancel");
    automation.Focus("btnSave");
    automation.PressKey(keys::kReturn);
    EXPECT_EQ(log.back(), "click btnSave") << "Enter on a focused button presses that button";
}

TEST_F(KeysTest, AltCharactersRunAccelerators) {
    automation.Focus("btnOk");
    // A label cannot take the focus, so its accelerator passes it on to the control named by
    // FocusControl.
    automation.AltChar("и"_w1251[0]);
    EXPECT_EQ(Active(), "edName") << "the label's accelerator focuses its control (Cyrillic, any case)";
    automation.PressKey('S', kAltKey);
    EXPECT_EQ(log.back(), "click btnSave");
    // No caption marks this letter, and the form reports that nobody took it.
    EXPECT_FALSE(form.SysChar('z'));
}

TEST_F(KeysTest, TypingGoesToTheActiveControl) {
    automation.Type("abc");
    automation.PressKey(keys::kBack);
    // A plain key press has to yield a character as well: D with Shift becomes a capital D, behind
    // the "ab" that Backspace left.
    automation.PressKey('D', kShiftKey);
    EXPECT_EQ(form.Get<Edit>("edName").Text(), "abD");
}

}  // namespace
}  // namespace pt::ui::test
