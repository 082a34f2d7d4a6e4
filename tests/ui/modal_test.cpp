#include <gtest/gtest.h>

#include "src/ui/automation.h"
#include "src/ui/button.h"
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
            if (countdown > 0 && --countdown == 0) SetModalResult(MR_CANCEL);
        };
    }
    int countdown;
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
    int turns = 0;
    app.SetLoopHook([&] {
        // Host messages arrive through the hook while the dialog is open.
        if (dialog.ticks == 3 && turns++ == 0) automation.Queued().AnswerModal("OK");
    });
    EXPECT_EQ(dialog.ShowModal(), MR_OK);
    EXPECT_EQ(dialog.ticks, 3);
}

TEST_F(ModalTest, ALoopNothingCanEndGivesUp) {
    Form plain(app);
    plain.SetName("plain");
    try {
        plain.ShowModal();
        FAIL() << "no error";
    } catch (const LoopStalledError& e) {
        EXPECT_NE(std::string(e.what()).find("plain"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(plain.Visible());
    EXPECT_FALSE(plain.Modal());
    EXPECT_TRUE(app.ModalForms().empty());
}

TEST_F(ModalTest, ACountdownOfZeroNeverClosesAndTheIdleLimitEndsTheWait) {
    CountdownDialog dialog(app, 0);
    app.SetIdleLimitMs(5000);
    const std::uint64_t start = platform::MonotonicMs();
    EXPECT_THROW(dialog.ShowModal(), LoopStalledError);
    EXPECT_EQ(platform::MonotonicMs() - start, 5000u);
    EXPECT_EQ(dialog.ticks, 5) << "one tick a second until the limit";
}

TEST_F(ModalTest, ErrorsInInputLeaveTheFormClosed) {
    CountdownDialog dialog(app, 10);
    automation.Queued().AnswerModal("Maybe");
    EXPECT_THROW(dialog.ShowModal(), AutomationError);
    EXPECT_FALSE(dialog.Visible());
    EXPECT_TRUE(app.ModalForms().empty());
    EXPECT_EQ(app.PendingInput(), 0u);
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
    platform::AdvanceTestClock(5000);
    timer.SetInterval(300);
    timer.SetEnabled(true);
    const std::uint64_t start = platform::MonotonicMs();
    app.RunUntil([&] { return ticks == 2; }, "timer");
    EXPECT_EQ(platform::MonotonicMs() - start, 600u);
}

}  // namespace
}  // namespace pt::ui::test
