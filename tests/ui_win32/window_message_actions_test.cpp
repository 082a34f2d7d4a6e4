// Automation on the native backend: a scripted user's keys, clicks, menu choices, picks and
// the close box arrive at the real windows as the system's own messages, and the framework
// learns of them through its window procedures.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/base/cp1251_literal.h"
#include "src/ui/application.h"
#include "src/ui/automation.h"
#include "src/ui/button.h"
#include "src/ui/combo_box.h"
#include "src/ui/edit.h"
#include "src/ui/form.h"
#include "src/ui/list_box.h"
#include "src/ui/modal_result.h"
#include "src/ui/popup_menu.h"
#include "src/ui/win32/menu_commands.h"
#include "src/ui/win32/win32_backend.h"
#include "tests/win32/window_handle.h"

namespace pt::ui::win32 {
namespace {

// Drives a form built from this layout through Automation and checks both ends of each action: the
// messages the real windows got, and what the framework's controls and handlers made of them. The
// fixture shows the form, then hooks the thread's sent messages into a log that Got searches, so a
// test sees only what happens after the form is up. The last test does without the fixture and
// uses the same layout to check how menu items are numbered.
constexpr std::string_view kLayout = R"(
object fmOrder: Form
  Left = 120
  Top = 90
  Width = 320
  Height = 220
  Caption = "Заказ"
  object edNumber: Edit
    Left = 8
    Top = 8
    Width = 120
    Height = 21
  end
  object lbItems: ListBox
    Left = 8
    Top = 40
    Width = 150
    Height = 80
  end
  object cbKind: ComboBox
    Left = 170
    Top = 8
    Width = 120
    Style = DropDownList
  end
  object btnGo: Button
    Left = 200
    Top = 140
    Width = 75
    Height = 25
    Caption = "Пуск"
  end
  object Menu: PopupMenu
    object miFirst: MenuItem
      Caption = "Первый"
    end
  end
  object Other: PopupMenu
    object miSecond: MenuItem
      Caption = "Второй"
    end
    object miThird: MenuItem
      Caption = "Третий"
    end
  end
end
)";

struct Sent {
    HWND window;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};
// A hook procedure gets no pointer of its own, so it reaches the running fixture's log through
// this global. While it is null nothing is recorded.
std::vector<Sent>* sentLog = nullptr;

// WH_CALLWNDPROC sees messages sent to a window, before its procedure runs, but not posted ones
// taken from the queue. A key or click is therefore logged only if it was sent.
LRESULT CALLBACK RecordSent(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && sentLog) {
        const auto* m = reinterpret_cast<const CWPSTRUCT*>(lParam);
        sentLog->push_back({m->hwnd, m->message, m->wParam, m->lParam});
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

using win32_testing::Hwnd;

class WindowMessageActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<Application>(std::make_unique<Win32Backend>());
        app->SetIdleLimitMs(10000);
        form = std::make_unique<Form>(*app);
        form->LoadLayout(kLayout);
        edit = &form->Get<Edit>("edNumber");
        list = &form->Get<ListBox>("lbItems");
        combo = &form->Get<ComboBox>("cbKind");
        for (std::string_view item : {"один"_w1251, "два"_w1251, "три"_w1251}) {
            list->Items().Add(std::string(item));
            combo->Items().Add(std::string(item));
        }
        form->Show();
        // The log is connected only after Show, so the messages of creating and first showing the
        // windows cannot satisfy a check.
        sentLog = &sent;
        // The hook watches this thread alone, which is enough as long as the form's windows are
        // created on it.
        hook = SetWindowsHookExW(WH_CALLWNDPROC, &RecordSent, nullptr, GetCurrentThreadId());
        ASSERT_TRUE(hook);
    }

    // GoogleTest calls this even when the assertion in SetUp failed, hence the test of hook.
    // Unhooking comes first, so nothing is logged while the windows go, and the form goes before
    // the application it was built on.
    void TearDown() override {
        if (hook) UnhookWindowsHookEx(hook);
        sentLog = nullptr;
        form.reset();
        app.reset();
    }

    // Whether the window got the message (with this wParam, unless any).
    bool Got(HWND window, UINT msg, std::optional<WPARAM> wParam = std::nullopt) const {
        // Searches the whole log, so a match says the message came at some time, not when or how
        // often.
        return std::any_of(sent.begin(), sent.end(), [&](const Sent& s) {
            return s.window == window && s.msg == msg && (!wParam || s.wParam == *wParam);
        });
    }

    std::vector<Sent> sent;
    HHOOK hook = nullptr;
    std::unique_ptr<Application> app;
    std::unique_ptr<Form> form;
    Edit* edit = nullptr;
    ListBox* list = nullptr;
    ComboBox* combo = nullptr;
};

TEST_F(WindowMessageActionsTest, KeysAndTypingArriveAsKeyboardMessagesAtTheFocusedWindow) {
    const Automation user(*app);
    std::vector<ShiftState> shifts;
    form->SetKeyPreview(true);
    form->OnKeyDown = [&](WinControl&, Key& key, ShiftState shift) {
        if (key == 'A') shifts.push_back(shift);
    };
    HWND editWindow = Hwnd(edit->Handle());

    // Going through the list first makes the move to the edit a real change: a window that already
    // has the focus gets no new WM_SETFOCUS.
    user.Focus("lbItems");
    EXPECT_EQ(GetFocus(), Hwnd(list->Handle()));
    EXPECT_EQ(form->ActiveControl(), list);
    user.Focus("edNumber");
    EXPECT_EQ(GetFocus(), editWindow);
    EXPECT_TRUE(Got(editWindow, WM_SETFOCUS));

    user.Type("1Ж"_w1251);
    EXPECT_TRUE(Got(editWindow, WM_CHAR, WPARAM(L'1')));
    // The letter is the byte 0xC6 in Windows-1251 and U+0416 in Unicode; the window must get the
    // second number.
    EXPECT_TRUE(Got(editWindow, WM_CHAR, WPARAM(L'\x0416'))) << "Windows-1251 typed as the system's wide character";
    user.PressKey('A', kShiftKey);
    user.PressKey('A');
    // Both presses carry the same key code 'A'; Shift alone decides between the capital and the
    // small letter.
    EXPECT_EQ(edit->Text(), "1ЖAa"_w1251);
    EXPECT_EQ(shifts, (std::vector<ShiftState>{kShiftKey, 0})) << "Shift held while the key went, not after";
    // The high bit of the key state means "down" and makes the value negative, so zero or more
    // means Shift was released.
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    EXPECT_TRUE(Got(editWindow, WM_KEYDOWN, WPARAM('A')));
    EXPECT_TRUE(Got(editWindow, WM_KEYUP, WPARAM('A')));

    // Ctrl gives no character; Tab is the form's dialog key and moves the focus on.
    user.PressKey('A', kCtrlKey);
    EXPECT_EQ(edit->Text(), "1ЖAa"_w1251);
    user.PressKey(Key(VK_TAB));
    EXPECT_EQ(form->ActiveControl(), list);
    EXPECT_EQ(GetFocus(), Hwnd(list->Handle()));
    // The Tab press still went to the edit, which held the focus until the form acted on it.
    EXPECT_TRUE(Got(editWindow, WM_KEYDOWN, WPARAM(VK_TAB)));
}

TEST_F(WindowMessageActionsTest, ClicksMenuChoicesPicksAndTheCloseBoxArriveAsTheirWindowsMessages) {
    const Automation user(*app);
    std::vector<std::string> log;
    form->Get<Button>("btnGo").OnClick = [&](Control&) { log.push_back("go"); };
    // The first item gets a handler too, so that choosing the wrong one would show in the log.
    for (const char* name : {"miFirst", "miThird"})
        form->Get<MenuItem>(name).OnClick = [&](MenuItem& item) { log.push_back(item.Name()); };
    list->OnClick = [&](Control&) { log.push_back("pick " + std::to_string(list->ItemIndex())); };
    HWND formWindow = Hwnd(form->Handle());
    HWND button = Hwnd(form->Get<Button>("btnGo").Handle());

    user.Click("btnGo");
    EXPECT_TRUE(Got(button, WM_LBUTTONDOWN));
    // The low word is the control's number and the high word the notification. BN_CLICKED is 0, so
    // the whole value equals the button's number.
    EXPECT_TRUE(Got(formWindow, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED))) << "the button told its parent";
    EXPECT_EQ(GetFocus(), button) << "the press took the focus, as the mouse's does";

    user.ChooseMenuItem("miThird");
    const unsigned third = MenuCommandOf(form->Get<MenuItem>("miThird"));
    EXPECT_TRUE(Got(formWindow, WM_COMMAND, MAKEWPARAM(third, 0)));

    user.Select("lbItems", 2);
    // LB_SETCURSEL by itself sends the parent no selection notice, so the "pick 2" expected below
    // shows that the pick was also reported to the framework.
    EXPECT_TRUE(Got(Hwnd(list->Handle()), LB_SETCURSEL, 2));
    EXPECT_EQ(list->ItemIndex(), 2);
    user.Select("cbKind", 1);
    EXPECT_EQ(combo->ItemIndex(), 1);
    // Asks the native control itself, so the framework's index and the window's must agree.
    EXPECT_EQ(SendMessageW(Hwnd(combo->Handle()), CB_GETCURSEL, 0, 0), 1);

    user.CloseForm();
    EXPECT_TRUE(Got(formWindow, WM_SYSCOMMAND, SC_CLOSE));
    EXPECT_TRUE(Got(formWindow, WM_CLOSE)) << "the system turned the close box into WM_CLOSE";
    EXPECT_FALSE(form->Visible());
    // Comparing the whole log also proves that each handler ran once and in this order. The combo
    // box has no handler and adds nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"go", "miThird", "pick 2"}));
}

TEST_F(WindowMessageActionsTest, AQueuedAnswerPressesTheDialogsButtonInItsOwnLoop) {
    Form dialog(*app);
    dialog.SetName("fmAsk");
    dialog.SetBounds(200, 200, 200, 100);
    auto& yes = Create<Button>(dialog, "btnYes");
    yes.SetParent(&dialog);
    yes.SetBounds(10, 10, 75, 25);
    yes.SetModalResult(MR_OK);
    // Must be queued before ShowModal, which does not return until the dialog has been answered.
    Automation(*app).Queued().AnswerModal("btnYes");
    EXPECT_EQ(dialog.ShowModal(), MR_OK);
    EXPECT_TRUE(Got(Hwnd(yes.Handle()), WM_LBUTTONDOWN));
}

// Numbers start at 1 and run on across menus: miFirst is 1 in the first menu, miSecond and miThird
// are 2 and 3 in the second.
TEST(MenuCommands, NumbersCountTheFormsItemsInOrderAndFindThemAgain) {
    Application app;
    Form form(app);
    form.LoadLayout(kLayout);
    const std::vector<std::string> names{"miFirst", "miSecond", "miThird"};
    for (unsigned i = 0; i < names.size(); ++i) {
        MenuItem& item = form.Get<MenuItem>(names[i]);
        EXPECT_EQ(MenuCommandOf(item), i + 1) << names[i];
        EXPECT_EQ(MenuItemOfCommand(form, i + 1), &item);
        EXPECT_EQ(FormOfMenuItem(item), &form);
    }
    // 0 stands for no item, and 4 is one past the last of the three.
    EXPECT_EQ(MenuItemOfCommand(form, 0), nullptr);
    EXPECT_EQ(MenuItemOfCommand(form, 4), nullptr);
    PopupMenu loose(nullptr);
    MenuItem stray(&loose);
    EXPECT_EQ(MenuCommandOf(stray), 0u) << "an item on no form has no number";
}

}  // namespace
}  // namespace pt::ui::win32
