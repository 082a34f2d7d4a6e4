// Exit hooks of the blank form's controls: registered per control, run with reason 1 when
// the focus leaves a control and with reason 0 when Tab or Enter moves it (only Enter
// follows the control the hook names), never twice for one departure, and never stopping
// the focus change when they fail.
#include <gmock/gmock.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "src/ui/label.h"
#include "src/ui/memo.h"
#include "src/ui/panel.h"
#include "src/ui/tab_set.h"
#include "tests/forms/custom_mtf_keys_fixture.h"

namespace pt::forms::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace keys = ui::keys;

class CustomMTFExitHooks : public CustomMTFKeysTest {
protected:
    void SetUp() override {
        CustomMTFKeysTest::SetUp();
        ShowKeysBlank();
        Operator().Focus(Path("edOne"));
        for (ui::Edit* e : edits) LogExits(*e);
    }
    std::string Focused() const {
        ui::WinControl* active = Form().ActiveControl();
        return active ? active->Name() : "";
    }
    void Press(ui::Key key, ui::ShiftState shift = 0) { Operator().PressKey(key, shift); }
};

TEST_F(CustomMTFExitHooks, LeavingAControlRunsItsHookOnceWithReasonOne) {
    Operator().Focus(Path("edTwo"));
    Operator().Focus(Path("edTwo"));  // no departure
    Operator().Focus(Path("edThree"));
    EXPECT_THAT(log, ElementsAre("edOne:1", "edTwo:1"));
}

TEST_F(CustomMTFExitHooks, HookIsReplacedPerControlAndAnEmptyOneIsRefused) {
    EXPECT_FALSE(Form().SetExitHook(&Edit(0), nullptr));
    EXPECT_FALSE(Form().SetExitHook(nullptr, [](ui::WinControl&, std::int32_t, ui::WinControl*&) {}));
    ASSERT_TRUE(Form().SetExitHook(&Edit(0), [this](ui::WinControl&, std::int32_t reason, ui::WinControl*&) {
        log.push_back("replacement:" + std::to_string(reason));
    }));

    Operator().Focus(Path("edTwo"));

    EXPECT_THAT(log, ElementsAre("replacement:1")) << "the refused hooks left the registered one alone";
}

TEST_F(CustomMTFExitHooks, HookMayReplaceItselfWhileItRuns) {
    ASSERT_TRUE(Form().SetExitHook(&Edit(0), [this](ui::WinControl& c, std::int32_t, ui::WinControl*&) {
        log.push_back("first");
        Form().SetExitHook(&c, [this](ui::WinControl&, std::int32_t, ui::WinControl*&) { log.push_back("second"); });
        log.push_back("first still running");
    }));
    Operator().Focus(Path("edTwo"));
    Operator().Focus(Path("edOne"));
    Operator().Focus(Path("edThree"));
    EXPECT_THAT(log, ElementsAre("first", "first still running", "edTwo:1", "second"));
}

TEST_F(CustomMTFExitHooks, FailingHookIsSwallowedAndTheFocusMovesOn) {
    ASSERT_TRUE(Form().SetExitHook(&Edit(0), [this](ui::WinControl&, std::int32_t reason, ui::WinControl*&) {
        log.push_back("failing:" + std::to_string(reason));
        throw std::runtime_error("hook failed");
    }));

    Operator().Focus(Path("edTwo"));
    EXPECT_EQ(Focused(), "edTwo");
    Operator().Focus(Path("edOne"));
    Press(keys::kTab);
    EXPECT_EQ(Focused(), "edTwo");
    Press(keys::kReturn);
    EXPECT_EQ(Focused(), "edThree");

    // The failures left the bookkeeping intact: each departure ran exactly one hook.
    EXPECT_THAT(log, ElementsAre("failing:1", "edTwo:1", "failing:0", "edTwo:0"));
}

TEST_F(CustomMTFExitHooks, RunExitHookForgetsTheControlAsLastFocused) {
    ui::WinControl* next = nullptr;
    Form().RunExitHook(&Edit(0), EXIT_NAVIGATION, next);
    // The hook ran for this departure already; moving on does not run it again.
    Operator().Focus(Path("edTwo"));
    EXPECT_THAT(log, ElementsAre("edOne:0"));
    // A control without a hook runs nothing; nil is no control.
    Form().RunExitHook(Form().tbsPages, EXIT_LEFT, next);
    Form().RunExitHook(nullptr, EXIT_LEFT, next);
    EXPECT_THAT(log, ElementsAre("edOne:0"));
}

TEST_F(CustomMTFExitHooks, TabIgnoresTheHooksChoiceAndGoesBackWithShift) {
    LogExits(Edit(0), &Edit(2));

    Press(keys::kTab);
    EXPECT_EQ(Focused(), "edTwo") << "Tab ignores the control the hook named";
    Press(keys::kTab, ui::kShiftKey);
    EXPECT_EQ(Focused(), "edOne");

    EXPECT_THAT(log, ElementsAre("edOne:0", "edTwo:0")) << "reason 0 only, never once more with 1";
}

TEST_F(CustomMTFExitHooks, EnterFollowsTheHooksChoiceWhenItCanTakeTheFocus) {
    LogExits(Edit(0), &Edit(2));
    Press(keys::kReturn);
    EXPECT_EQ(Focused(), "edThree");

    // A disabled or hidden choice is passed over for the next control forwards.
    Operator().Focus(Path("edOne"));
    Edit(2).SetEnabled(false);
    Press(keys::kReturn);
    EXPECT_EQ(Focused(), "edTwo");
    Operator().Focus(Path("edOne"));
    Edit(2).SetEnabled(true);
    Edit(2).SetVisible(false);
    Press(keys::kReturn);
    EXPECT_EQ(Focused(), "edTwo");

    EXPECT_THAT(log, ElementsAre("edOne:0", "edThree:1", "edOne:0", "edTwo:1", "edOne:0"));
}

TEST_F(CustomMTFExitHooks, TabSearchesTheWholeFormNotOnlyThePage) {
    TfmCustomMTF& form = Form();
    auto& header_edit = ui::Create<ui::Edit>(form, "edHeader");
    header_edit.SetParent(form.pnlHdrFreeSpace);
    Operator().Focus(Path("edThree"));
    log.clear();

    // After the page: the tab row below it, then round to the header above it.
    Press(keys::kTab);
    EXPECT_EQ(Focused(), "tbsPages");
    Press(keys::kTab);
    EXPECT_EQ(Focused(), "edHeader");
    EXPECT_THAT(log, ElementsAre("edThree:0"));
}

TEST_F(CustomMTFExitHooks, OnlyTabStopAroundStaysFocusedAndItsHookRunsOnce) {
    for (ui::Edit* e : {&Edit(1), &Edit(2)}) e->SetTabStop(false);
    Form().tbsPages->SetTabStop(false);

    Press(keys::kTab);

    EXPECT_EQ(Focused(), "edOne");
    EXPECT_THAT(log, ElementsAre("edOne:0"));
}

TEST_F(CustomMTFExitHooks, MemoKeepsTheReturnsItWantsAndItsHookForLater) {
    auto& memo = ui::Create<ui::Memo>(Form(), "mmNotes");
    memo.SetParent(Form().tsMainFields);
    memo.SetBounds(10, 100, 200, 60);
    LogExits(memo, &Edit(0));
    Operator().Focus(Path("mmNotes"));
    log.clear();

    Operator().Type("ab");
    Press(keys::kReturn);
    Operator().Type("c");
    EXPECT_EQ(Focused(), "mmNotes");
    EXPECT_EQ(memo.Lines().Count(), 2);
    EXPECT_THAT(log, IsEmpty());

    Operator().Focus(Path("edTwo"));
    EXPECT_THAT(log, ElementsAre("mmNotes:1")) << "the memo's text is still handed over when it is left";

    // Without returns wanted, Enter is a dialog key in the memo too.
    memo.SetWantReturns(false);
    Operator().Focus(Path("mmNotes"));
    log.clear();
    Press(keys::kReturn);
    EXPECT_EQ(Focused(), "edOne");
    EXPECT_THAT(log, ElementsAre("mmNotes:0"));
}

// A hook that ran while its control kept the focus (the fields stored by a refused command,
// Tab with no other stop, the accelerator of the control's own label) leaves it armed: what
// is typed afterwards is handed over when the focus leaves, each time it is left.
TEST_F(CustomMTFExitHooks, AControlThatKeptTheFocusHandsOverWhatIsTypedAfterItsHookRan) {
    struct KeptCase {
        const char* what;
        std::function<void()> run;
        const char* reason;
    };
    KeysBlankOf(references.back())->can_execute = false;
    auto& label = ui::Create<ui::Label>(Form(), "lblOne");
    label.SetParent(Form().tsMainFields);
    label.SetCaption("&1");
    label.SetFocusControl(&Edit(0));
    const KeptCase cases[] = {
        {"refused command", [this] { Press(keys::kPrior); }, "edOne:1"},
        {"no other stop",
         [this] {
             for (ui::WinControl* c : {static_cast<ui::WinControl*>(&Edit(1)), static_cast<ui::WinControl*>(&Edit(2)),
                                       static_cast<ui::WinControl*>(Form().tbsPages)})
                 c->SetTabStop(false);
             Press(keys::kTab);
         },
         "edOne:0"},
        {"own label", [this] { Operator().AltChar('1'); }, "edOne:0"},
        {"stored twice", [this] { Form().StoreFields(); Form().StoreFields(); }, "edOne:1"},
    };
    for (const KeptCase& c : cases) {
        SCOPED_TRACE(c.what);
        Operator().Focus(Path("edOne"));
        log.clear();
        c.run();
        ASSERT_EQ(Focused(), "edOne");
        EXPECT_EQ(log.empty() ? "" : log.front(), c.reason);
        log.clear();
        Operator().Type("7");
        Operator().Focus(Path("edThree"));
        EXPECT_THAT(log, ElementsAre("edOne:1")) << "leaving it hands the typing over";
        for (ui::Edit* e : edits) e->SetTabStop(true);
        Form().tbsPages->SetTabStop(true);
    }
}

TEST_F(CustomMTFExitHooks, WithoutAnActiveControlTabTakesTheFirstTabStop) {
    Form().SetFocusedControl(nullptr);
    log.clear();
    Press(keys::kTab);
    EXPECT_NE(Form().ActiveControl(), nullptr);
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(CustomMTFExitHooks, FreedControlIsForgotten) {
    auto* spare = &ui::Create<ui::Edit>(Form(), "edSpare");
    spare->SetParent(Form().tsMainFields);
    LogExits(*spare);
    Operator().Focus(Path("edSpare"));
    log.clear();
    delete spare;

    Operator().Focus(Path("edTwo"));

    EXPECT_EQ(Focused(), "edTwo");
    EXPECT_THAT(log, IsEmpty());
}

}  // namespace
}  // namespace pt::forms::test
