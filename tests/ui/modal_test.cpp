/*
 * Runs modal dialogs, timers and popup menus through their blocking loops, on a test clock that
 * moves forward while a loop waits. A test queues input through Automation and then calls
 * ShowModal or Popup, whose loop takes that input ahead of any timer. With the queue empty, the
 * loop waits for the next tick. When nothing is left that could end it, or the idle limit passes,
 * it throws LoopStalledError, and the application keeps a text of it for TakeStalls.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "src/ui/automation.h"
#include "src/ui/button.h"
#include "src/ui/headless_backend.h"
#include "src/ui/popup_menu.h"
#include "src/ui/modal_result.h"
#include "src/ui/timer.h"
#include "src/ui/ui_error.h"
#include "tests/ui/ui_fixture.h"

namespace pt::ui::test {
namespace {

// A dialog with OK (default) and Cancel (Esc) and a one-second countdown timer.
class CountdownDialog : public Form {
public:
    CountdownDialog(Application& app, int seconds) : Form(app), countdown(seconds) {
        SetName("dlgCountdown");
        auto& ok = Create<Button>(*this, "OK");
        ok.SetParent(this);
        ok.SetModalResult(MR_OK);
        ok.SetDefault(true);
        auto& cancel = Create<Button>(*this, "Cancel");
        cancel.SetParent(this);
        cancel.SetModalResult(MR_CANCEL);
        cancel.SetCancel(true);
        auto& timer = Create<Timer>(*this, "Timer");
        timer.SetInterval(1000);
        timer.OnTimer = [this](Timer&) {
            ++ticks;
            // The left test keeps a countdown that starts at 0 away from the decrement, so such a
            // dialog never closes by itself. From 10, the tenth tick reaches 0 and cancels; later
            // ticks fail the left test and set nothing.
            if (countdown > 0 && --countdown == 0) SetModalResult(MR_CANCEL);
        };
    }
    int countdown;
    // Counts over the dialog's whole life; showing it again does not start from 0.
    int ticks = 0;
};

class ModalTest : public UiTest {
protected:
    Automation automation{app};
};

TEST_F(ModalTest, CountdownClosesTheDialogOnTheTestClockWithoutRealTime) {
    CountdownDialog dialog(app, 10);
    const std::uint64_t start = platform::MonotonicMs();
    EXPECT_EQ(dialog.ShowModal(), MR_CANCEL);
    EXPECT_EQ(platform::MonotonicMs() - start, 10000u);
    EXPECT_EQ(dialog.ticks, 10);
    EXPECT_FALSE(dialog.Visible());
    EXPECT_FALSE(dialog.Modal());
    EXPECT_EQ(app.ActiveForm(), nullptr);
}

TEST_F(ModalTest, QueuedInputAnswersTheDialogBeforeAnyTimer) {
    CountdownDialog dialog(app, 10);
    const std::uint64_t start = platform::MonotonicMs();
    // Queued beforehand, since ShowModal blocks and its own loop has to find the answer.
    automation.Queued().AnswerModal("OK");
    EXPECT_EQ(dialog.ShowModal(), MR_OK);
    EXPECT_EQ(platform::MonotonicMs(), start);

    automation.Queued().PressKey(keys::kEscape);
    EXPECT_EQ(dialog.ShowModal(), MR_CANCEL);
    automation.Queued().PressKey(keys::kReturn);
    EXPECT_EQ(dialog.ShowModal(), MR_OK);
    automation.Queued().CloseForm();
    EXPECT_EQ(dialog.ShowModal(), MR_CANCEL);
    EXPECT_EQ(dialog.ticks, 0);
}

TEST_F(ModalTest, InputQueuedBetweenTicksArrivesWhileTheCountdownRuns) {
    CountdownDialog dialog(app, 10);
    // Several loop passes can see tick 3. Only the first finds turns at 0 and queues an answer, so
    // no second one stays behind in the queue.
    int turns = 0;
    app.SetLoopHook([&] {
        // Host messages arrive through the hook while the dialog is open.
        if (dialog.ticks == 3 && turns++ == 0) automation.Queued().AnswerModal("OK");
    });
    EXPECT_EQ(dialog.ShowModal(), MR_OK);
    EXPECT_EQ(dialog.ticks, 3);
}

TEST_F(ModalTest, ALoopNothingCanEndGivesUpAndIsRemembered) {
    Form plain(app);
    plain.SetName("plain");
    try {
        plain.ShowModal();
        FAIL() << "no error";
    } catch (const LoopStalledError& e) {
        EXPECT_NE(std::string(e.what()).find("plain"), std::string::npos) << e.what();
    }
    // The error leaves ShowModal only after the form is hidden and off the list of modal forms.
    EXPECT_FALSE(plain.Visible());
    EXPECT_FALSE(plain.Modal());
    EXPECT_TRUE(app.ModalForms().empty());
    // The forms may catch the error; whoever plays the user still learns of it, once.
    EXPECT_EQ(app.TakeStalls(), std::vector<std::string>{"modal form 'plain' " + std::string("can never end: no input queued and no timer running")});
    EXPECT_TRUE(app.TakeStalls().empty());
}

TEST_F(ModalTest, InputForTheNextModalLoopWaitsForIt) {
    CountdownDialog dialog(app, 10);
    automation.Queued().AnswerModal("OK");
    app.ProcessMessages();
    int ticks = 0;
    Form form(app);
    auto& timer = Create<Timer>(form, "t");
    timer.SetInterval(100);
    timer.OnTimer = [&](Timer&) { ++ticks; };
    app.RunUntil([&] { return ticks == 2; }, "no modal form up");
    EXPECT_EQ(app.PendingModalInput(), 1u) << "only a modal loop takes it";
    timer.SetEnabled(false);

    // Ordinary input first, then the modal queue's, each in order.
    std::vector<std::string> order;
    app.Post([&] { order.push_back("posted"); });
    EXPECT_EQ(dialog.ShowModal(), MR_OK);
    EXPECT_EQ(order, std::vector<std::string>{"posted"});

    automation.Queued().PressKey(keys::kEscape);
    automation.Queued().AnswerModal("OK");
    // Dropping empties the queue and returns one text per input in queue order, 27 being the key
    // code of Esc.
    EXPECT_EQ(app.DropModalInput(), (std::vector<std::string>{"key 27", "answer OK"}));
    EXPECT_EQ(dialog.ShowModal(), MR_CANCEL) << "nothing left: the countdown ends it";
}

TEST_F(ModalTest, ACountdownOfZeroNeverClosesAndTheIdleLimitEndsTheWait) {
    CountdownDialog dialog(app, 0);
    // Timer ticks do not count as activity, so the limit runs from the start of the wait. Ticks
    // come at 1000, 2000, 3000, 4000 and 5000 ms, the last one still ahead of the error.
    app.SetIdleLimitMs(5000);
    const std::uint64_t start = platform::MonotonicMs();
    EXPECT_THROW(dialog.ShowModal(), LoopStalledError);
    EXPECT_EQ(platform::MonotonicMs() - start, 5000u);
    EXPECT_EQ(dialog.ticks, 5) << "one tick a second until the limit";
    EXPECT_EQ(app.TakeStalls().size(), 1u);
}

TEST_F(ModalTest, ErrorsInInputLeaveTheFormClosed) {
    CountdownDialog dialog(app, 10);
    // The dialog has no button of that name, so the error arises inside the loop and comes out of
    // ShowModal. The failed input is used up, hence the pending count of 0.
    automation.Queued().AnswerModal("Maybe");
    EXPECT_THROW(dialog.ShowModal(), AutomationError);
    EXPECT_FALSE(dialog.Visible());
    EXPECT_TRUE(app.ModalForms().empty());
    EXPECT_EQ(app.PendingModalInput(), 0u);
    EXPECT_TRUE(app.TakeStalls().empty()) << "a failed input is no stalled loop";
}

TEST_F(ModalTest, AVisibleFormCannotBeShownModally) {
    Form form(app);
    form.Show();
    EXPECT_THROW(form.ShowModal(), UiError);
}

TEST_F(ModalTest, NestedDialogsAnswerInOrder) {
    CountdownDialog outer(app, 10);
    CountdownDialog inner(app, 10);
    inner.SetName("inner");
    int innerResult = 0;
    // Runs while outer's loop is handling its OK. The Cancel is queued only here, so the inner
    // loop is the next to read the queue, and outer still ends with its own MR_OK.
    outer.Get<Button>("OK").OnClick = [&](Control&) {
        automation.Queued().AnswerModal("Cancel");
        innerResult = inner.ShowModal();
    };
    automation.Queued().AnswerModal("OK");
    EXPECT_EQ(outer.ShowModal(), MR_OK);
    EXPECT_EQ(innerResult, MR_CANCEL);
}

TEST_F(ModalTest, ATimerFreedByAnotherTimersHandlerDoesNotFire) {
    Form form(app);
    auto* first = &Create<Timer>(form, "first");
    auto* second = &Create<Timer>(form, "second");
    int secondTicks = 0;
    // Neither timer is given an interval, so both fall due at the same moment. The deleted one
    // must drop out of the round already under way.
    first->OnTimer = [&](Timer&) {
        delete second;
        second = nullptr;
    };
    second->OnTimer = [&](Timer&) { ++secondTicks; };
    app.RunUntil([&] { return second == nullptr; }, "timers");
    app.ProcessMessages();
    EXPECT_EQ(secondTicks, 0);
}

TEST_F(ModalTest, DisabledTimersDoNotRunAndEnablingRestartsTheInterval) {
    Form form(app);
    auto& timer = Create<Timer>(form, "t");
    timer.SetEnabled(false);
    int ticks = 0;
    timer.OnTimer = [&](Timer&) { ++ticks; };
    EXPECT_THROW(app.RunUntil([&] { return ticks > 0; }, "disabled timer"), LoopStalledError);
    // Lets 5000 ms pass while the timer is off. If the interval ran from creation, a tick would be
    // due at once; counted from enabling, two ticks take 2 x 300 = 600 ms.
    platform::AdvanceTestClock(5000);
    timer.SetInterval(300);
    timer.SetEnabled(true);
    const std::uint64_t start = platform::MonotonicMs();
    app.RunUntil([&] { return ticks == 2; }, "timer");
    EXPECT_EQ(platform::MonotonicMs() - start, 600u);
}

// Popup menus run as loops, as a system's are: queued input works them.
class MenuLoopTest : public UiTest {
protected:
    // Of the five items the separator and the hidden one cannot be highlighted, which leaves miA,
    // the disabled miB and miD as stops for the keys.
    MenuLoopTest() {
        form.SetName("frm");
        for (const char* name : {"miA", "N1", "miB", "miHidden", "miD"}) {
            auto& item = Create<MenuItem>(form, name);
            item.SetCaption(std::string(name) == "N1" ? "-" : name);
            item.OnClick = [this](MenuItem& clicked) { chosen = clicked.Name(); };
            menu.Add(item);
        }
        menu.FindItem("miB")->SetEnabled(false);
        menu.FindItem("miHidden")->SetVisible(false);
        // Has the same owner as the items above but sits in another menu, so a lookup by owner
        // alone would find it.
        other.Add(Create<MenuItem>(form, "miElsewhere"));
        form.Show();
    }

    // Hides the fixture's plain app. It has to be declared first, because the members below are
    // built from it and must be destroyed before it.
    Application app{std::make_unique<HeadlessBackend>(HeadlessBackend::WaitMode::AdvanceTestClock,
                                                      HeadlessBackend::MenuMode::Loop)};
    Automation automation{app};
    Form form{app};
    PopupMenu& menu = Create<PopupMenu>(form, "mnu");
    PopupMenu& other = Create<PopupMenu>(form, "other");
    std::optional<std::string> chosen;
};

TEST_F(MenuLoopTest, KeysWorkTheOpenMenuAsTheSystemsMenusDo) {
    struct Case {
        std::vector<Key> keys;
        std::optional<std::string> chosen;
    };
    // Separators are passed over, hidden items are not in the menu, a disabled item can be
    // highlighted but not chosen, Down and Up go round.
    const Case cases[] = {
        {{keys::kDown, keys::kReturn}, "miA"},
        {{keys::kUp, keys::kReturn}, "miD"},
        {{keys::kDown, keys::kDown, keys::kDown, keys::kDown, keys::kSpace, keys::kReturn}, "miA"},
        {{keys::kEnd, keys::kUp, keys::kUp, keys::kReturn}, "miA"},
        {{keys::kHome, keys::kDown, keys::kReturn}, std::nullopt},
        {{keys::kReturn}, std::nullopt},
        {{keys::kDown, keys::kEscape}, std::nullopt},
    };
    // In the third case four Downs visit miA, miB, miD and miA again; Space leaves the menu open
    // and Return chooses miA. In the fourth, End lands on miD and two Ups pass miB to reach miA.
    // In the fifth, Return on the disabled miB closes the menu without a choice.
    for (const Case& c : cases) {
        chosen.reset();
        for (Key key : c.keys) automation.Queued().PressKey(key);
        menu.Popup({10, 10});
        EXPECT_EQ(chosen, c.chosen) << "after " << c.keys.size() << " keys";
        EXPECT_FALSE(menu.IsOpen());
        EXPECT_EQ(app.MenuInLoop(), nullptr);
        EXPECT_EQ(app.PendingModalInput(), 0u);
    }
    EXPECT_TRUE(app.TakeStalls().empty());
}

TEST_F(MenuLoopTest, AChoiceClosesTheMenuAndOnlyItsOwnItemsCanBeChosen) {
    automation.Queued().ChooseMenuItem("miD");
    menu.Popup({10, 10});
    EXPECT_EQ(chosen, "miD");
    EXPECT_FALSE(menu.IsOpen());

    chosen.reset();
    automation.Queued().ChooseMenuItem("miElsewhere");
    EXPECT_THROW(menu.Popup({10, 10}), AutomationError);
    automation.Queued().Type("x");
    EXPECT_THROW(menu.Popup({10, 10}), AutomationError) << "the menu holds the keyboard";
    EXPECT_FALSE(chosen);
    EXPECT_FALSE(menu.IsOpen());
    EXPECT_EQ(app.MenuInLoop(), nullptr);
}

TEST_F(MenuLoopTest, AMenuNothingClosesGivesUpWithItsReason) {
    // Highlights an item without closing the menu; after that the queue is empty and no timer
    // runs.
    automation.Queued().PressKey(keys::kDown);
    try {
        menu.Popup({10, 10});
        FAIL() << "no error";
    } catch (const LoopStalledError& e) {
        EXPECT_STREQ(e.what(), "popup menu 'mnu' can never end: no input queued and no timer running");
    }
    EXPECT_FALSE(menu.IsOpen());
    EXPECT_EQ(app.MenuInLoop(), nullptr);
    EXPECT_EQ(app.TakeStalls().size(), 1u);
    // A dialog the menu's choice opens takes the input after the choice.
    CountdownDialog dialog(app, 10);
    int result = 0;
    // Replaces the handler set in the constructor. Popup runs it before returning, so the menu
    // takes the first queued input, the dialog inside takes the second, and result is set by the
    // time Popup ends.
    menu.FindItem("miA")->OnClick = [&](MenuItem&) { result = dialog.ShowModal(); };
    automation.Queued().ChooseMenuItem("miA");
    automation.Queued().AnswerModal("OK");
    menu.Popup({10, 10});
    EXPECT_EQ(result, MR_OK);
}

}  // namespace
}  // namespace pt::ui::test
