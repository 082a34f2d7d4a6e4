// The native backend under Wine: a form built from a layout becomes real windows of the
// kinds that fit its controls, owned by the host's window, and real window messages (keys,
// characters, clicks, the close box) reach the framework and come back as what the windows
// show.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "src/base/cp1251_literal.h"
#include "src/platform/clock.h"
#include "src/platform/win32/wide_text.h"
#include "src/ui/application.h"
#include "src/ui/automation.h"
#include "src/ui/button.h"
#include "src/ui/edit.h"
#include "src/ui/form.h"
#include "src/ui/label.h"
#include "src/ui/list_box.h"
#include "src/ui/modal_result.h"
#include "src/ui/panel.h"
#include "src/ui/popup_menu.h"
#include "src/ui/timer.h"
#include "src/ui/ui_error.h"
#include "src/ui/win32/win32_backend.h"
#include "tests/win32/refused_windows.h"
#include "tests/win32/window_class.h"
#include "tests/win32/window_handle.h"

namespace pt::ui::win32 {
namespace {

// The tests rely on these values: the form's bounds, ModalResult 1 on btnOk, a hidden and disabled
// button, and a menu whose first item can be chosen and whose last cannot. btnHidden names Menu
// before the layout declares it.
constexpr std::string_view kLayout = R"(
object fmOrder: Form
  Left = 100
  Top = 80
  Width = 320
  Height = 200
  Caption = "Заказ"
  object pnlTop: Panel
    Left = 0
    Top = 0
    Width = 300
    Height = 40
    Caption = "Служебный заказ"
    object lblNumber: Label
      Left = 8
      Top = 12
      Caption = "Номер"
    end
    object edNumber: Edit
      Left = 80
      Top = 8
      Width = 120
      Height = 21
    end
  end
  object lbItems: ListBox
    Left = 8
    Top = 48
    Width = 150
    Height = 80
  end
  object btnOk: Button
    Left = 200
    Top = 140
    Width = 75
    Height = 25
    Caption = "OK"
    ModalResult = 1
  end
  object btnHidden: Button
    PopupMenu = Menu
    Left = 8
    Top = 140
    Visible = false
    Enabled = false
  end
  object Menu: PopupMenu
    object miArchive: MenuItem
      Caption = "&Архивировать"
      ShortCut = 35
    end
    object miLine: MenuItem
      Caption = "-"
    end
    object miAnnul: MenuItem
      Caption = "Аннулировать"
      ShortCut = 16417
      Enabled = false
    end
  end
end
)";

using win32_testing::Hwnd;

using win32_testing::ClassOf;

// The text is turned back into the framework's encoding, so it compares directly with control
// texts and the _w1251 literals. Anything beyond 255 characters is cut off.
std::string TextOf(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return platform::win32::FromWide(text);
}

// The screen rectangle is mapped as two points into the client area of the parent, which is what a
// control's bounds are relative to. This is meant for child windows: for a top-level window
// GetParent may give its owner or null.
Rect ClientBoundsInParent(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    return {int(r.left), int(r.top), int(r.right), int(r.bottom)};
}

// A plain top-level window plays the host and owns the forms. The form is loaded from the layout
// but not shown, so each test decides when windows are made.
class Win32BackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = CreateWindowExW(0, L"STATIC", L"host", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
        // When this fails, the test body is skipped but TearDown still runs; it copes with the
        // empty pointers and the null host.
        ASSERT_TRUE(host);
        app = std::make_unique<Application>(std::make_unique<Win32Backend>());
        // The framework takes the handle as 32 bits, which is enough because Windows keeps window
        // handles within 32 significant bits. The owner is set before any form gets a window.
        app->SetOwnerWindow(std::uint32_t(reinterpret_cast<std::uintptr_t>(host)));
        app->SetIdleLimitMs(10000);
        form = std::make_unique<Form>(*app);
        form->LoadLayout(kLayout);
        edit = &form->Get<Edit>("edNumber");
        ok = &form->Get<Button>("btnOk");
        list = &form->Get<ListBox>("lbItems");
        // Three items give the tests a known count: a fourth one added later has index 3.
        for (std::string_view item : {"один"_w1251, "два"_w1251, "три"_w1251}) list->Items().Add(std::string(item));
    }

    // The form goes before the application it was built on. The host goes last, because destroying
    // it would take the windows it owns along; a test may have destroyed it already, hence the
    // check.
    void TearDown() override {
        form.reset();
        app.reset();
        if (IsWindow(host)) DestroyWindow(host);
    }

    // The cast holds because SetUp gives the application a Win32Backend and nothing replaces it.
    Win32Backend& Backend() { return static_cast<Win32Backend&>(app->GetBackend()); }

    // Only the character messages are sent, without key down or up. SendMessageW returns after the
    // window has handled each one, so the outcome can be checked at once.
    void Type(HWND window, std::wstring_view text) {
        for (wchar_t ch : text) SendMessageW(window, WM_CHAR, WPARAM(ch), 1);
    }
    // As the system gives a key: down, the character it makes (if any), up.
    void Press(HWND window, UINT key, wchar_t ch = 0) {
        // A key such as Home makes no character and leaves ch at 0. The value sent with the
        // release has bits 30 and 31 set, for a key that was down and is now let go.
        SendMessageW(window, WM_KEYDOWN, key, 1);
        if (ch) SendMessageW(window, WM_CHAR, WPARAM(ch), 1);
        SendMessageW(window, WM_KEYUP, key, LPARAM(0xC0000001));
    }

    HWND host = nullptr;
    std::unique_ptr<Application> app;
    std::unique_ptr<Form> form;
    // These point into the form and end with it.
    Edit* edit = nullptr;
    Button* ok = nullptr;
    ListBox* list = nullptr;
};

TEST_F(Win32BackendTest, ControlsBecomeWindowsOfTheirKindWhenTheFormIsShown) {
    EXPECT_FALSE(Backend().HasWindow(*edit)) << "no window before one is needed";
    form->Show();
    HWND formWindow = Hwnd(form->Handle());
    ASSERT_TRUE(IsWindow(formWindow));
    EXPECT_EQ(GetWindow(formWindow, GW_OWNER), host) << "forms belong to the host's window";
    EXPECT_TRUE(IsWindowVisible(formWindow));
    EXPECT_EQ(TextOf(formWindow), "Заказ"_w1251);
    RECT r{};
    GetWindowRect(formWindow, &r);
    // A form's bounds are screen coordinates, so they compare with the window rectangle unmapped,
    // unlike the child controls below.
    EXPECT_EQ((Rect{int(r.left), int(r.top), int(r.right), int(r.bottom)}), form->BoundsRect());

    struct Expected {
        WinControl* control;
        const wchar_t* windowClass;
        WinControl* parent;
    };
    auto& panel = form->Get<Panel>("pnlTop");
    // The table holds a panel on the form, an edit inside that panel and two controls directly on
    // the form, so the windows must nest as the controls do and not all hang from the form.
    for (const Expected& e : std::vector<Expected>{{&panel, L"ptservicecontainer", form.get()},
                                                   {edit, L"edit", &panel},
                                                   {list, L"listbox", form.get()},
                                                   {ok, L"button", form.get()}}) {
        SCOPED_TRACE(e.control->Name());
        HWND window = Hwnd(e.control->Handle());
        ASSERT_TRUE(IsWindow(window));
        EXPECT_EQ(ClassOf(window), e.windowClass);
        EXPECT_EQ(GetParent(window), Hwnd(e.parent->Handle()));
        EXPECT_EQ(ClientBoundsInParent(window), e.control->BoundsRect());
        // The lookup has to work backwards too: the handle a message arrives with must lead to the
        // same control.
        EXPECT_EQ(app->WindowByHandle(e.control->Handle()), e.control);
    }
    EXPECT_EQ(TextOf(Hwnd(ok->Handle())), "OK");
    EXPECT_EQ(SendMessageW(Hwnd(list->Handle()), LB_GETCOUNT, 0, 0), 3);
    // A control that is not visible still gets its window along with the others; it is merely
    // hidden and disabled.
    HWND hidden = Hwnd(form->Get<Button>("btnHidden").Handle());
    EXPECT_FALSE(IsWindowVisible(hidden));
    EXPECT_FALSE(IsWindowEnabled(hidden));
}

TEST_F(Win32BackendTest, WindowsFollowTheFrameworksChanges) {
    form->Show();
    HWND editWindow = Hwnd(edit->Handle());
    edit->SetText(std::string("Ёлка 12"_w1251));
    // Text, bounds and state are in the window as soon as the setter returns, so there is no
    // pumping before these checks.
    EXPECT_EQ(TextOf(editWindow), "Ёлка 12"_w1251);
    edit->SetBounds(60, 10, 90, 21);
    // The rectangle is given by its edges: 60 + 90 = 150 and 10 + 21 = 31.
    EXPECT_EQ(ClientBoundsInParent(editWindow), (Rect{60, 10, 150, 31}));
    edit->SetEnabled(false);
    EXPECT_FALSE(IsWindowEnabled(editWindow));
    edit->SetVisible(false);
    EXPECT_FALSE(IsWindowVisible(editWindow));
    list->Items().Add(std::string("четыре"_w1251));
    // Items and selection are gathered up instead of sent one by one. The wait brings over both,
    // and the selected index 3 exists only once the fourth item is in the window.
    list->SetItemIndex(3);
    app->ProcessMessages();
    ASSERT_TRUE(app->GetBackend().Wait(platform::MonotonicMs()));
    EXPECT_EQ(SendMessageW(Hwnd(list->Handle()), LB_GETCOUNT, 0, 0), 4) << "lists are brought in line at the next wait";
    EXPECT_EQ(SendMessageW(Hwnd(list->Handle()), LB_GETCURSEL, 0, 0), 3);

    // A control built later on a shown form gets its window at once, under its parent.
    auto& late = Create<Edit>(*form, "edLate");
    // The bounds come first because joining a parent on a shown form is the step that makes the
    // window.
    late.SetBounds(8, 100, 50, 21);
    late.SetParent(&form->Get<Panel>("pnlTop"));
    ASSERT_TRUE(Backend().HasWindow(late));
    EXPECT_EQ(GetParent(Hwnd(late.Handle())), Hwnd(form->Get<Panel>("pnlTop").Handle()));

    form->Hide();
    EXPECT_FALSE(IsWindowVisible(Hwnd(form->Handle())));
}

TEST_F(Win32BackendTest, KeysAndCharactersTakeTheFrameworksRouteAndTheEditShowsTheOutcome) {
    std::vector<std::string> log;
    // Each change is logged with the text it led to, so a character handled twice or a change not
    // reported shows in the final comparison.
    edit->OnChange = [&](CustomEdit& e) { log.push_back("change " + e.Text()); };
    edit->OnExit = [&](WinControl& c) { log.push_back("exit " + c.Name()); };
    form->Show();
    edit->SetFocus();
    HWND editWindow = Hwnd(edit->Handle());
    EXPECT_EQ(GetFocus(), editWindow) << "the framework's focus is the window's";

    Type(editWindow, L"12\x0416");  // Ж
    EXPECT_EQ(edit->Text(), "12Ж"_w1251);
    EXPECT_EQ(TextOf(editWindow), "12Ж"_w1251);
    // Backspace arrives both as a key and as character 8, and must delete one character, not two.
    Press(editWindow, VK_BACK, 8);
    EXPECT_EQ(edit->Text(), "12");
    // Home puts the caret before the text, so the 9 goes in front of "12" and the caret ends at 1.
    Press(editWindow, VK_HOME);
    Type(editWindow, L"9");
    EXPECT_EQ(edit->Text(), "912");
    DWORD from = 0, to = 0;
    SendMessageW(editWindow, EM_GETSEL, WPARAM(&from), LPARAM(&to));
    EXPECT_EQ(from, 1u) << "the caret is where the framework put it";
    EXPECT_EQ(to, 1u);

    // Tab is the form's dialog key: the focus goes on to the list, window and framework alike.
    Press(editWindow, VK_TAB, 9);
    EXPECT_EQ(form->ActiveControl(), list);
    EXPECT_EQ(GetFocus(), Hwnd(list->Handle()));
    EXPECT_EQ(edit->Text(), "912") << "the Tab character is not typed";
    // There are five changes for four typed characters and one Backspace; Home and Tab add none.
    EXPECT_EQ(log, (std::vector<std::string>{"change 1", "change 12", std::string("change 12Ж"_w1251), "change 12", "change 912",
                                             "exit edNumber"}));
}

TEST_F(Win32BackendTest, ClicksSelectionsAndTheCloseBoxReachTheFramework) {
    std::vector<std::string> log;
    list->OnClick = [&](Control&) { log.push_back("pick " + std::to_string(list->ItemIndex())); };
    form->Show();
    HWND listWindow = Hwnd(list->Handle());
    SendMessageW(listWindow, LB_SETCURSEL, 2, 0);
    // LB_SETCURSEL does not notify the parent, so the test sends the notice a user's pick would
    // cause. The id half is 0 and lParam carries the list's window.
    SendMessageW(Hwnd(form->Handle()), WM_COMMAND, MAKEWPARAM(0, LBN_SELCHANGE), LPARAM(listWindow));
    EXPECT_EQ(list->ItemIndex(), 2);

    // The dialog runs its own loop: the messages wait in the queue until it pumps them.
    form->Hide();
    // The windows exist since Show, so the click can be posted before the loop starts. Sent
    // instead, it would be handled before ShowModal began.
    PostMessageW(Hwnd(ok->Handle()), BM_CLICK, 0, 0);
    EXPECT_EQ(form->ShowModal(), MR_OK);
    // The same form is shown modally again, and the MR_OK of the first round must not carry over.
    PostMessageW(Hwnd(form->Handle()), WM_CLOSE, 0, 0);
    EXPECT_EQ(form->ShowModal(), MR_CANCEL);
    EXPECT_TRUE(IsWindow(Hwnd(form->Handle()))) << "the close box hides the form; its window stays";
    EXPECT_EQ(log, (std::vector<std::string>{"pick 2"}));
}

TEST_F(Win32BackendTest, ADialogDisablesTheWindowsBelowWhileItIsUpAndGivesTheFocusBack) {
    form->Show();
    edit->SetFocus();
    HWND formWindow = Hwnd(form->Handle());
    ASSERT_EQ(GetFocus(), Hwnd(edit->Handle()));
    Form dialog(*app);
    dialog.SetBounds(200, 200, 200, 100);
    auto& yes = Create<Button>(dialog, "btnYes");
    yes.SetParent(&dialog);
    yes.SetModalResult(MR_OK);
    struct Seen {
        // Each flag starts at the opposite of what is expected, so the checks fail if the posted
        // function never runs.
        bool formEnabled = true;
        bool hostEnabled = true;
        bool dialogEnabled = false;
    } seen;
    // The function runs inside the dialog's loop, the one time when the windows below are
    // disabled. The click comes last because it ends the dialog.
    app->Post([&] {
        seen.formEnabled = IsWindowEnabled(formWindow);
        seen.hostEnabled = IsWindowEnabled(host);
        seen.dialogEnabled = IsWindowEnabled(Hwnd(dialog.Handle()));
        SendMessageW(Hwnd(yes.Handle()), BM_CLICK, 0, 0);
    });
    EXPECT_EQ(dialog.ShowModal(), MR_OK);
    EXPECT_FALSE(seen.formEnabled);
    EXPECT_FALSE(seen.hostEnabled);
    EXPECT_TRUE(seen.dialogEnabled);
    EXPECT_TRUE(IsWindowEnabled(formWindow));
    EXPECT_TRUE(IsWindowEnabled(host));
    EXPECT_EQ(GetFocus(), Hwnd(edit->Handle()));
}

// What the open menu shows, read by a thread timer that the menu's own loop dispatches; then
// the keys the user presses in it.
struct MenuSeen {
    // The two vectors run in step: entry i of both describes menu item i.
    std::vector<std::wstring> texts;
    std::vector<bool> grayed;
};
// A timer procedure takes no argument of the caller's, so the result is reached through this
// pointer. It is null except while the test has its menu up.
MenuSeen* menuSeen = nullptr;

void CALLBACK ReadOpenMenu(HWND, UINT, UINT_PTR timer, DWORD) {
    // "#32768" is the system's window class for menus. Until such a window is visible the function
    // returns with the timer running, and the next tick tries again.
    HWND menuWindow = FindWindowW(L"#32768", nullptr);
    if (!menuWindow || !IsWindowVisible(menuWindow) || !menuSeen) return;
    // The timer is stopped before reading, so the texts are gathered once and the keys are posted
    // once.
    KillTimer(nullptr, timer);
    HMENU menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[64] = {};
        GetMenuStringW(menu, UINT(i), text, 64, MF_BYPOSITION);
        menuSeen->texts.push_back(text);
        menuSeen->grayed.push_back((GetMenuState(menu, UINT(i), MF_BYPOSITION) & MF_GRAYED) != 0);
    }
    // The keys are posted, not sent, so the menu's loop takes them after this function returns:
    // Down highlights the first item and Enter chooses it.
    PostMessageW(menuWindow, WM_KEYDOWN, VK_DOWN, 1);
    PostMessageW(menuWindow, WM_KEYDOWN, VK_RETURN, 1);
}

TEST_F(Win32BackendTest, PopupMenuIsTheSystemsWithShortcutTextsAndItsChoiceRunsTheItem) {
    std::vector<std::string> log;
    // The disabled item gets a handler too, so a wrong choice would show in the log.
    for (const char* name : {"miArchive", "miAnnul"})
        form->Get<MenuItem>(name).OnClick = [&](MenuItem& item) { log.push_back(item.Name()); };
    form->Show();
    MenuSeen seen;
    menuSeen = &seen;
    // Without a window the system picks the timer's id and returns it, and the same id reaches the
    // callback. Popup returns once the menu has closed, so the reading has to be arranged
    // beforehand.
    const UINT_PTR timer = SetTimer(nullptr, 0, 200, &ReadOpenMenu);
    auto& menu = form->Get<PopupMenu>("Menu");
    menu.Popup({150, 150});
    // This covers a callback that never found the menu; if it did, the timer is gone and the call
    // does nothing. The pointer is cleared before any check can leave the test, as seen is a
    // local.
    KillTimer(nullptr, timer);
    menuSeen = nullptr;
    // A tab separates the caption from the shortcut, and the separator has an empty text. ShortCut
    // 35 is the End key; 16417 is 16384 for Ctrl plus 33 for Page Up.
    EXPECT_EQ(seen.texts, (std::vector<std::wstring>{L"&Архивировать\tEnd", std::wstring(), L"Аннулировать\tCtrl+PgUp"}));
    ASSERT_EQ(seen.grayed.size(), 3u);
    EXPECT_FALSE(seen.grayed[0]);
    EXPECT_TRUE(seen.grayed[2]) << "a disabled item is grayed";
    EXPECT_EQ(log, std::vector<std::string>{"miArchive"});
    EXPECT_FALSE(menu.IsOpen());
}

// The system's menu is one of the application's modal loops: the input queued for it reaches
// it one item a turn, and in test-clock mode a menu nothing is queued for ends at once with
// the reason a loop nothing can end gives, instead of waiting for a user.
TEST(Win32MenuLoop, QueuedInputWorksTheSystemsMenuAndAMenuLeftWithoutInputGivesUp) {
    platform::SetTestNow(38000.5);
    // The fixture is not used because the backend needs the mode that moves the test clock. The
    // clock is set first and returned to the system's at the end, since it is not part of the
    // application object.
    Application app(std::make_unique<Win32Backend>(Win32Backend::WaitMode::AdvanceTestClock));
    Form form(app);
    form.LoadLayout(kLayout);
    std::vector<std::string> log;
    form.Get<MenuItem>("miArchive").OnClick = [&](MenuItem& item) { log.push_back(item.Name()); };
    form.Show();
    auto& menu = form.Get<PopupMenu>("Menu");
    const Automation automation(app);

    // Input is queued before Popup, which does not return until the menu ends. Down reaches
    // miArchive and Enter runs it; the next round picks the same item by name, so the log holds it
    // twice.
    automation.Queued().PressKey(VK_DOWN);
    automation.Queued().PressKey(VK_RETURN);
    menu.Popup({150, 150});
    automation.Queued().ChooseMenuItem("miArchive");
    menu.Popup({150, 150});
    EXPECT_EQ(log, (std::vector<std::string>{"miArchive", "miArchive"}));
    automation.Queued().PressKey(VK_ESCAPE);
    menu.Popup({150, 150});
    EXPECT_EQ(log.size(), 2u) << "Esc leaves the menu";
    EXPECT_TRUE(app.TakeStalls().empty());

    // Down alone highlights an item but does not end the menu. With the queue then empty and no
    // timer running, Popup must throw, and the highlighted item must not run.
    automation.Queued().PressKey(VK_DOWN);
    try {
        menu.Popup({150, 150});
        ADD_FAILURE() << "no error";
    } catch (const LoopStalledError& e) {
        EXPECT_STREQ(e.what(), "popup menu 'Menu' can never end: no input queued and no timer running");
    }
    EXPECT_EQ(app.TakeStalls().size(), 1u);
    EXPECT_FALSE(menu.IsOpen());
    // After the error the application must be out of the menu's loop as well, not just the menu
    // object closed.
    EXPECT_EQ(app.MenuInLoop(), nullptr);
    HWND menuWindow = FindWindowW(L"#32768", nullptr);
    // Either outcome will do: the system may have no menu window at all, or keep one that is
    // hidden.
    EXPECT_TRUE(!menuWindow || !IsWindowVisible(menuWindow)) << "the system's menu is gone";
    EXPECT_EQ(log.size(), 2u);
    platform::UseSystemClock();
}

TEST_F(Win32BackendTest, WhatAHandlerThrowsComesOutOfTheLoopNotTheWindowProcedure) {
    // With ModalResult 0 the click does nothing but run the handler.
    ok->SetModalResult(0);
    ok->OnClick = [](Control&) { throw std::runtime_error("handler failed"); };
    form->Show();
    SendMessageW(Hwnd(ok->Handle()), BM_CLICK, 0, 0);  // returns: nothing left the window procedure
    // An exception must not unwind through the system's own frames around a window procedure, so
    // the backend holds it and the next Wait throws it. The second Wait shows that it was let go
    // of.
    EXPECT_THROW(app->GetBackend().Wait(platform::MonotonicMs()), std::runtime_error);
    EXPECT_NO_THROW(app->GetBackend().Wait(platform::MonotonicMs())) << "thrown once";
}

// The workbench moves a frozen clock itself: a dialog's countdown then takes no real time, and
// what is already in the queue (the operator's answer) still comes before the clock moves.
TEST(Win32BackendTestClock, LoopsMoveTheFrozenClockToTheirDeadlineOnceNoMessageWaits) {
    struct Case {
        bool answered;
        int result;
        // How far the clock must move, in milliseconds, while the dialog is up.
        std::uint64_t moved;
    };
    for (const Case c : {Case{false, MR_CANCEL, 10000}, Case{true, MR_OK, 0}}) {
        SCOPED_TRACE(c.answered ? "answered" : "timed out");
        // Each case freezes the clock anew before making its application, so no time or timer is
        // left from the case before.
        platform::SetTestNow(46000.5);
        Application app(std::make_unique<Win32Backend>(Win32Backend::WaitMode::AdvanceTestClock));
        app.SetIdleLimitMs(60000);
        Form dialog(app);
        dialog.SetBounds(200, 200, 200, 100);
        auto& yes = Create<Button>(dialog, "btnYes");
        yes.SetParent(&dialog);
        yes.SetModalResult(MR_OK);
        auto& countdown = Create<Timer>(dialog, "tmCountdown");
        // Without an answer the clock jumps 10000 ms to this timer, whose handler ends the dialog
        // with MR_CANCEL. With an answer the click is found first and the clock stays, so 0 is
        // expected. The idle limit of 60000 lies well beyond both.
        countdown.SetInterval(10000);
        countdown.OnTimer = [&](Timer&) { dialog.SetModalResult(MR_CANCEL); };
        // The click is posted from inside the loop, when the dialog is up and the button has its
        // window.
        if (c.answered) app.Post([&] { PostMessageW(Hwnd(yes.Handle()), BM_CLICK, 0, 0); });
        const std::uint64_t before = platform::MonotonicMs();
        EXPECT_EQ(dialog.ShowModal(), c.result);
        EXPECT_EQ(platform::MonotonicMs() - before, c.moved);
        platform::UseSystemClock();
    }
}

TEST_F(Win32BackendTest, WindowsGoWithTheirControlsAndControlsOutliveWindowsTakenFromThem) {
    form->Show();
    HWND formWindow = Hwnd(form->Handle());
    HWND editWindow = Hwnd(edit->Handle());
    // The host's window going takes the forms it owns; the framework keeps its controls.
    DestroyWindow(host);
    EXPECT_FALSE(IsWindow(formWindow));
    EXPECT_FALSE(Backend().HasWindow(*form));
    EXPECT_FALSE(Backend().HasWindow(*edit));
    // The framework's side has to go on working without windows: text is kept and Hide does not
    // fail.
    edit->SetText("7");
    form->Hide();
    EXPECT_EQ(edit->Text(), "7");

    // A form freed frees its windows, children included.
    auto other = std::make_unique<Form>(*app);
    other->LoadLayout(kLayout);
    // The host set as owner is already gone here, and Show must still give this form its windows.
    other->Show();
    HWND otherWindow = Hwnd(other->Handle());
    HWND otherEdit = Hwnd(other->Get<Edit>("edNumber").Handle());
    // The windows are checked before the form is freed, or their absence afterwards would prove
    // nothing.
    ASSERT_TRUE(IsWindow(otherEdit));
    other.reset();
    EXPECT_FALSE(IsWindow(otherWindow));
    EXPECT_FALSE(IsWindow(otherEdit));
    (void)editWindow;
}

// The system activating a form (the operator clicks it) makes it the framework's active form,
// with the events of both forms; a window outside the application coming and going between
// changes nothing, as the application's active form stays the same.
TEST_F(Win32BackendTest, TheSystemsActivationMovesTheFrameworksActiveForm) {
    std::vector<std::string> log;
    Form second(*app);
    second.SetName("fmSecond");
    second.SetBounds(400, 80, 200, 100);
    // Both forms write to one log, so the order between the two is checked as well.
    for (Form* f : {form.get(), &second}) {
        f->OnActivate = [&](Form& which) { log.push_back("activate " + which.Name()); };
        f->OnDeactivate = [&](Form& which) { log.push_back("deactivate " + which.Name()); };
    }
    form->Show();
    second.Show();
    form->Activate();
    edit->SetFocus();
    // What showing and activating from code logged is dropped; from here on the system does the
    // activating.
    log.clear();
    SetActiveWindow(Hwnd(second.Handle()));
    EXPECT_EQ(app->ActiveForm(), &second);
    // The host is not one of the application's forms, so the second form stays the active one.
    // Going to the host and back therefore adds nothing, and the log has two entries for each of
    // the two real changes.
    SetActiveWindow(host);
    SetActiveWindow(Hwnd(second.Handle()));
    SetActiveWindow(Hwnd(form->Handle()));
    EXPECT_EQ(app->ActiveForm(), form.get());
    EXPECT_EQ(GetFocus(), Hwnd(edit->Handle())) << "the focus goes back to the form's active control";
    EXPECT_EQ(log, (std::vector<std::string>{"deactivate fmOrder", "activate fmSecond", "deactivate fmSecond",
                                             "activate fmOrder"}));
}

TEST_F(Win32BackendTest, AWindowThatCannotBeMadeIsAnErrorAndLeavesNothingHalfMade) {
    // The form's own window; a control's, after a sibling's window was made whole.
    for (int allowed : {0, 3}) {
        SCOPED_TRACE(allowed);
        {
            // With 0 the first window is refused; with 3 some already exist when one is refused,
            // and the failed Show must take them down again. The refusal ends with this block, so
            // the last Show can succeed.
            win32_testing::RefusedWindows refused(allowed);
            ASSERT_TRUE(refused.Installed());
            EXPECT_THROW(form->Show(), UiError);
        }
        EXPECT_FALSE(Backend().HasWindow(*form));
        EXPECT_FALSE(Backend().HasWindow(*edit));
        // Hide follows the failed Show so that the next one starts from a hidden form.
        form->Hide();
    }
    form->Show();
    ASSERT_TRUE(Backend().HasWindow(*edit)) << "once windows can be made again, the form gets all of its own";
    EXPECT_TRUE(IsWindowVisible(Hwnd(form->Handle())));
    EXPECT_EQ(GetParent(Hwnd(edit->Handle())), Hwnd(form->Get<Panel>("pnlTop").Handle()));
}

}  // namespace
}  // namespace pt::ui::win32
