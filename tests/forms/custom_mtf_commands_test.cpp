// The blank form's commands as the operator gives them from the blank menu: each stores the
// fields, asks the blank's check, lets the blank explain a refusal, asks for confirmation
// where the command is drastic and acts on the blank bound when the question is answered.
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "src/forms/message_form.h"
#include "src/platform/clock.h"
#include "src/ui/button.h"
#include "src/ui/label.h"
#include "src/ui/modal_result.h"
#include "tests/forms/custom_mtf_keys_fixture.h"

namespace pt::forms::test {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::Eq;
using ::testing::IsEmpty;
using ::testing::Not;

// Runs the blank menu's commands against a scripted blank and host, and checks what was stored,
// asked, shown and sent. The status commands share one table, so the refusal, confirmation, cancel
// and unbinding tests loop over the same rows. A confirmation blocks inside Choose in a modal
// loop; whatever has to happen while it is open is therefore queued before the command is chosen.
// CustomMTFAttach builds on the same fixture for the commands that attach a call, with the host
// answering for sessions and calls.
struct StatusCommand {
    const char* item;
    // Also the text the blank logs when this check is asked, so it can be compared with the log
    // directly.
    const char* check;
    std::string_view question;  // empty: none
    std::int32_t action;        // the request the blank's action sends
    // Sets the one permission this command depends on, so a loop can allow or refuse any row
    // without knowing which flag it uses.
    std::function<void(KeysBlank&, bool)> script;
};

// One row for each command that has a check. Only miExecute has an empty question, and the tests
// about confirmations skip it for that reason.
const std::vector<StatusCommand>& StatusCommands() {
    static const std::vector<StatusCommand> commands = {
        {"miArchivate", "CanArchive", "Архивировать бланк?"_w1251, HR_ARCHIVE_BLANK,
         [](KeysBlank& b, bool allow) { b.can_archive = allow; }},
        {"miAnnulate", "CanAnnul", "Аннулировать заказ?"_w1251, HR_ANNUL_BLANK,
         [](KeysBlank& b, bool allow) { b.can_annul = allow; }},
        {"miPostpone", "CanDefer", "Отложить заказ?"_w1251, HR_DEFER_BLANK,
         [](KeysBlank& b, bool allow) { b.can_defer = allow; }},
        {"miDuplicate", "CanDuplicate", "Создать дубль бланка?"_w1251, HR_DUPLICATE_BLANK,
         [](KeysBlank& b, bool allow) { b.can_duplicate = allow; }},
        {"miExecute", "CanExecute", {}, HR_EXECUTE_BLANK, [](KeysBlank& b, bool allow) { b.can_execute = allow; }},
    };
    return commands;
}

// What the operator saw of a confirmation while it was open.
struct SeenDialog {
    // Copies, not pointers into the dialog: it is already closed when Choose returns and the test
    // compares.
    std::string title;
    std::string text;
    std::vector<std::string> buttons;
    int countdown = 0;
    int timeout_result = 0;
    // Taken while the question is open, since the state after the answer could not show whether
    // the form had been hidden meanwhile.
    bool blank_shown_below = false;
};

// Shows a blank, gives a menu command and looks into the dialog it opens. The log holds field
// exits and checks in one sequence, which is how the tests see that storing comes first.
class CustomMTFCommands : public CustomMTFKeysTest {
protected:
    // The blank shown with the focus in the first edit, whose exit hook logs the store.
    KeysBlank& ShowWithFocus(pt_handle session = kSession) {
        KeysBlank& blank = ShowKeysBlank(session);
        // The commands store by leaving the focused control; without focus in an edit there would
        // be no "edOne:1" in the log.
        Operator().Focus(Path("edOne"));
        LogExits(Edit(0));
        // Showing the blank has already sent requests; from here on Sent counts only what the
        // command causes.
        host.ClearRecords();
        return blank;
    }
    void Choose(std::string_view item) { Operator().ChooseMenuItem(Path(item)); }
    // Queues a look at the open dialog for the modal loop, then `answer` (if any).
    void LookAtDialog(std::optional<std::string_view> answer) {
        // Runs in the dialog's modal loop, so it has to be posted before the command and ahead of
        // the answer that closes the dialog.
        App().Post([this] {
            ASSERT_FALSE(App().ModalForms().empty());
            // The last modal form is the topmost one. The cast to a reference throws if it is some
            // other kind of form.
            auto& dialog = dynamic_cast<TMessageForm&>(*App().ModalForms().back());
            seen.title = dialog.Caption();
            seen.text = dialog.Get<ui::Label>("Message").Caption();
            for (ui::Control* c : dialog.Controls())
                if (dynamic_cast<ui::Button*>(c)) seen.buttons.push_back(c->Name());
            seen.countdown = dialog.Countdown();
            seen.timeout_result = dialog.TimeoutResult();
            seen.blank_shown_below = Form().Visible() && Form().CurrentBlank() != nullptr;
        });
        if (answer) Operator().Queued().AnswerModal(*answer);
    }
    // Counts since the last ClearRecords, not since the start of the test.
    std::size_t Sent(std::int32_t code) const { return host.RequestsOf(code).size(); }

    SeenDialog seen;
};

TEST_F(CustomMTFCommands, RefusedCheckStoresFirstAndLetsTheBlankExplain) {
    for (const StatusCommand& c : StatusCommands()) {
        SCOPED_TRACE(c.item);
        KeysBlank& blank = ShowWithFocus();
        c.script(blank, false);
        // Ends in the check's name, so each row has its own text and an explanation left from
        // another row would not match.
        blank.refusal = std::string("Нельзя: "_w1251) + c.check;
        // Drops anything logged while the blank was being shown.
        log.clear();

        Choose(c.item);

        // The order matters: a check asked before the store would judge the blank without the
        // operator's last edit.
        EXPECT_THAT(log, ElementsAre("edOne:1", c.check));
        EXPECT_THAT(DisplayTexts(), ElementsAre(blank.refusal));
        EXPECT_EQ(Sent(c.action), 0u);
        EXPECT_EQ(loop_turns, 0) << "no confirmation for a refused command";
        EXPECT_EQ(Form().CurrentBlank(), &blank);
    }
}

TEST_F(CustomMTFCommands, ConfirmedWithOkTheActionRunsOnTheBlank) {
    for (const StatusCommand& c : StatusCommands()) {
        SCOPED_TRACE(c.item);
        KeysBlank& blank = ShowWithFocus();
        c.script(blank, true);
        log.clear();
        // LookAtDialog appends the button names, so without this reset the second row would see
        // four buttons instead of two.
        seen = {};
        loop_turns = 0;
        // A command without a question opens no dialog, so a queued look or answer would find
        // nothing to work on.
        if (!c.question.empty()) LookAtDialog("OK");

        Choose(c.item);

        EXPECT_THAT(log, ElementsAre("edOne:1", c.check));
        ASSERT_EQ(Sent(c.action), 1u);
        // The request is addressed to the host's own handle for the blank, not to the reference
        // the host uses to call it.
        EXPECT_EQ(host.RequestsOf(c.action)[0].handle, kHostHandle);
        EXPECT_THAT(DisplayTexts(), IsEmpty());
        if (c.question.empty()) {
            EXPECT_EQ(loop_turns, 0) << "executing asks nothing";
            continue;
        }
        EXPECT_EQ(seen.title, "ВНИМАНИЕ !"_w1251) << "a warning";
        EXPECT_EQ(seen.text, c.question);
        EXPECT_THAT(seen.buttons, ElementsAre("OK", "Cancel"));
        EXPECT_EQ(seen.countdown, 10);
        // Left unanswered, the dialog counts as cancelled, so a drastic command never runs by
        // timeout.
        EXPECT_EQ(seen.timeout_result, ui::MR_CANCEL);
        EXPECT_TRUE(seen.blank_shown_below) << "the question leaves the blank bound and the form shown";
        EXPECT_EQ(Form().CurrentBlank(), &blank);
        EXPECT_TRUE(App().ModalForms().empty());
    }
}

TEST_F(CustomMTFCommands, CancelledOrUnansweredConfirmationDoesNothing) {
    for (const StatusCommand& c : StatusCommands()) {
        if (c.question.empty()) continue;
        for (const bool unanswered : {false, true}) {
            SCOPED_TRACE(std::string(c.item) + (unanswered ? " unanswered" : " cancelled"));
            KeysBlank& blank = ShowWithFocus();
            c.script(blank, true);
            // With nothing queued, only the countdown can end the modal loop.
            if (!unanswered) Operator().Queued().AnswerModal("Cancel");
            // Read just before the command, so the difference is the time the dialog stayed open:
            // 0 ms for the queued Cancel, 10 x 1000 ms for the countdown.
            const std::uint64_t start = platform::MonotonicMs();

            Choose(c.item);

            EXPECT_EQ(Sent(c.action), 0u);
            EXPECT_TRUE(App().ModalForms().empty());
            EXPECT_EQ(Form().CurrentBlank(), &blank);
            // Left alone, the countdown closes the dialog after ten seconds.
            EXPECT_EQ(platform::MonotonicMs() - start, unanswered ? 10000u : 0u);
        }
    }
}

// Host messages arrive while the question is open; the answer acts on the blank bound then.
TEST_F(CustomMTFCommands, BlankUnboundWhileTheQuestionIsOpenIsNotActedOn) {
    // Three host messages that unbind, each sent from within the open question; the last one also
    // ends the blank the question was about.
    const std::vector<std::pair<const char*, std::function<void(pt_handle)>>> unbinders = {
        {"PM_HIDE_BLANK", [this](pt_handle r) { HideBlank(r); }},
        {"PM_HIDE_FORM", [this](pt_handle) { host.Send(0, PM_HIDE_FORM, Message(9)); }},
        {"PM_DESTROY_OBJECT", [this](pt_handle r) { host.Send(r, PM_DESTROY_OBJECT, Message(9)); }},
    };
    for (const StatusCommand& c : StatusCommands()) {
        if (c.question.empty()) continue;
        for (const auto& [name, unbind] : unbinders) {
            SCOPED_TRACE(std::string(c.item) + " / " + name);
            ShowWithFocus();
            const pt_handle reference = references.back();
            // The init capture names the structured binding, which a C++17 lambda cannot capture
            // directly. A reference is enough because Choose runs the posted call while the pair
            // still exists.
            App().Post([&unbind = unbind, reference] { unbind(reference); });
            // Queued after the unbinding, so OK is given when no blank is bound any more.
            Operator().Queued().AnswerModal("OK");

            Choose(c.item);

            EXPECT_EQ(Form().CurrentBlank(), nullptr);
            EXPECT_FALSE(See().visible);
            EXPECT_EQ(Sent(c.action), 0u);
        }
    }
}

// Another blank bound while the question was open was neither checked nor confirmed: the
// answer archives nothing. The confirmed blank, bound again, is acted on.
TEST_F(CustomMTFCommands, AnswerActsOnlyOnTheBlankItWasAskedFor) {
    KeysBlank& first = ShowWithFocus();
    first.can_archive = true;
    // A different host handle, so an archive request for the second blank could be told from one
    // for the first.
    constexpr pt_handle kSecondHost = 0x0000'0B02;
    pt_handle second = 0;
    // Runs inside Choose, with the question about the first blank open; showing the second one
    // lets the first go.
    App().Post([&] {
        second = CreateBlank(kSecondHost, kSession);
        ShowBlank(second);
    });
    Operator().Queued().AnswerModal("OK");

    Choose("miArchivate");

    // Shows that the posted call really ran; otherwise the test would prove nothing about the
    // exchange.
    ASSERT_NE(second, 0u);
    EXPECT_EQ(Form().CurrentBlank(), BlankOf(second));
    EXPECT_TRUE(host.RequestsOf(HR_ARCHIVE_BLANK).empty());

    // The last entry of references is still the first blank's, as the next line confirms. The
    // blank was only let go, so it can be bound again.
    ASSERT_TRUE(ShowBlank(references.back()).result);
    ASSERT_EQ(Form().CurrentBlank(), &first);
    Operator().Queued().AnswerModal("OK");
    Choose("miArchivate");
    const auto archived = host.RequestsOf(HR_ARCHIVE_BLANK);
    ASSERT_EQ(archived.size(), 1u);
    EXPECT_EQ(archived[0].handle, kHostHandle);
}

TEST_F(CustomMTFCommands, WithoutABlankOrOnTheViewOnlyBlankCommandsDoNothing) {
    const std::vector<std::pair<const char*, std::function<void(TfmCustomMTF&)>>> commands = {
        {"ArchiveBlank", [](TfmCustomMTF& f) { f.ArchiveBlank(); }},
        {"AnnulOrder", [](TfmCustomMTF& f) { f.AnnulOrder(); }},
        {"PostponeOrder", [](TfmCustomMTF& f) { f.PostponeOrder(); }},
        {"ExecuteOrder", [](TfmCustomMTF& f) { f.ExecuteOrder(); }},
        {"DuplicateBlank", [](TfmCustomMTF& f) { f.DuplicateBlank(); }},
    };
    // A stored record shown read-only: the view-only blank of the scriptable kind.
    auto stored = keys_kind.Create(0, 0, -1, -1);
    // This blank serves only to produce a valid record text; the form shows its own view-only
    // blank filled from it.
    const std::string record = dynamic_cast<KeysBlank&>(*stored).SaveToText();
    // The text starts at offset 21, its length stands at 13 and its offset at 17, with one byte
    // left after it. A text of 10 bytes makes a message of 32.
    Message show(21 + record.size() + 1);
    show.I32(13, std::int32_t(record.size())).I32(17, 21).Raw(21, record);

    // The pass without a blank has to come first, because the other one leaves the view-only blank
    // bound.
    for (const bool view_only : {false, true}) {
        if (view_only) {
            ASSERT_TRUE(host.Send(0, PM_SHOW_BLANK_RECORD, show).result);
            ASSERT_NE(Form().CurrentBlank(), nullptr);
            ASSERT_TRUE(Form().CurrentBlank()->ReadOnly);
            // This blank belongs to the form and not to the fixture, so it has to be given the
            // log; otherwise an asked check would go unnoticed.
            dynamic_cast<KeysBlank&>(*Form().CurrentBlank()).log = &log;
        }
        for (const auto& [name, run] : commands) {
            SCOPED_TRACE(std::string(name) + (view_only ? " on the view-only blank" : " without a blank"));
            host.ClearRecords();
            log.clear();
            run(Form());
            EXPECT_THAT(log, IsEmpty()) << "no check asked";
            EXPECT_EQ(loop_turns, 0) << "nothing asked of the operator";
            EXPECT_THAT(host.Requests(), IsEmpty());
        }
    }
}

TEST_F(CustomMTFCommands, ReturnToOpenQueueUnbindsThenSendsTheSessionBack) {
    KeysBlank& blank = ShowWithFocus(kSession);
    std::vector<std::string> order;
    host.On(HR_FORM_HIDDEN, [&](pt_handle, const base::RecordView&) {
        order.push_back("hidden");
        return true;
    });
    host.On(HR_SESSION_TO_OPEN_QUEUE, [&](pt_handle, const base::RecordView&) {
        // Looks at both ends of the binding at the moment the request arrives, which a check after
        // the command could not tell apart.
        order.push_back(blank.FormRef == nullptr && Form().CurrentBlank() == nullptr ? "queue after unbinding"
                                                                                      : "queue while bound");
        return true;
    });

    Choose("miCancel");

    // Stored once (unbinding hides the form, whose hide event unbinds once more, storing nothing).
    EXPECT_THAT(log, ElementsAre("edOne:1"));
    EXPECT_THAT(order, ElementsAre("hidden", "queue after unbinding"));
    const auto queued = host.RequestsOf(HR_SESSION_TO_OPEN_QUEUE);
    ASSERT_EQ(queued.size(), 1u);
    // Addressed to the session itself, not to the blank's host handle.
    EXPECT_EQ(queued[0].handle, kSession);
    EXPECT_FALSE(See().visible);
}

TEST_F(CustomMTFCommands, ReturnToOpenQueueWithoutASessionOnlyUnbinds) {
    // Session 0 stands for none, so there is nothing to send back to the queue.
    ShowWithFocus(0);

    Choose("miCancel");

    EXPECT_EQ(Form().CurrentBlank(), nullptr);
    EXPECT_FALSE(See().visible);
    EXPECT_EQ(Sent(HR_SESSION_TO_OPEN_QUEUE), 0u);
}

// Scripts the two things the attach commands ask the host: which call is active in the operator's
// current session, and whether the blank already has a call under the letter.
class CustomMTFAttach : public CustomMTFCommands {
protected:
    static constexpr pt_handle kActiveCall = 0x0000'CA11;
    static constexpr pt_handle kAttachedCall = 0x0000'CA12;

    // The operator's current session (another than the blank's) and its active call.
    void AnswerCurrentCall() {
        AnswerInt(HR_GET_CURRENT_SESSION, std::int32_t(kOtherSession));
        host.On(HR_SESSION_GET_ACTIVE_CALL, [](pt_handle session, const base::RecordView& r) {
            // Other sessions get no answer, so asking the blank's own session for the active call
            // would attach nothing and fail the test.
            if (session != kOtherSession) return false;
            // The answer is written into the request's own record, at offset 9.
            r.SetU32(9, kActiveCall);
            return true;
        });
    }
    // The blank already has a call under `letter`.
    void AnswerBlankCall(char letter) {
        host.On(HR_GET_BLANK_CALL, [letter](pt_handle, const base::RecordView& r) {
            // The letter is asked for at offset 9 and the call returned at offset 10. Any other
            // letter is refused, which leaves it free.
            if (r.U8(9) != std::uint8_t(letter)) return false;
            r.SetU32(10, kAttachedCall);
            return true;
        });
    }
};

TEST_F(CustomMTFAttach, CurrentCallIsAttachedToTheBlanksOwnSessionUnderTheLetter) {
    for (const auto& [item, letter] : {std::pair{"miAttachAsA", 'A'}, std::pair{"miAttachAsB", 'B'}}) {
        SCOPED_TRACE(item);
        ShowWithFocus(kSession);
        AnswerCurrentCall();

        Choose(item);

        const auto attached = host.RequestsOf(HR_SESSION_ATTACH_CALL);
        ASSERT_EQ(attached.size(), 1u);
        EXPECT_EQ(attached[0].handle, kSession);
        // The letter at offset 9 and the four-byte call at 10 to 13 make 14 bytes, the same number
        // the record carries at offset 0.
        ASSERT_EQ(attached[0].bytes.size(), 14u);
        EXPECT_EQ(attached[0].View().I32(0), 14);
        EXPECT_EQ(attached[0].View().U8(9), std::uint8_t(letter));
        EXPECT_EQ(attached[0].View().U32(10), kActiveCall);
        EXPECT_THAT(DisplayTexts(), IsEmpty());
        const auto asked = host.RequestsOf(HR_SESSION_GET_ACTIVE_CALL);
        ASSERT_EQ(asked.size(), 1u);
        // Two sessions are involved: the active call is looked up in the operator's current one
        // and attached to the blank's.
        EXPECT_EQ(asked[0].handle, kOtherSession);
    }
}

TEST_F(CustomMTFAttach, WithoutACurrentCallTheOperatorIsTold) {
    // Three ways to end up without a call: no answer, a session whose call is not answered, and a
    // request that throws. The operator is told the same in each case.
    const std::vector<std::pair<const char*, std::function<void()>>> hosts = {
        {"no current session", [] {}},
        {"a session without an active call", [this] { AnswerInt(HR_GET_CURRENT_SESSION, std::int32_t(kOtherSession)); }},
        {"a failing host", [this] { host.Throw(HR_GET_CURRENT_SESSION); }},
    };
    for (const auto& [name, script] : hosts) {
        SCOPED_TRACE(name);
        ShowWithFocus(kSession);
        script();

        Choose("miAttachAsA");

        EXPECT_THAT(DisplayTexts(), ElementsAre(std::string("Не указан вызов для привязки!"_w1251)));
        EXPECT_EQ(host.RequestsOf(HR_SET_DISPLAY_TEXT)[0].handle, kHostHandle);
        EXPECT_EQ(Sent(HR_SESSION_ATTACH_CALL), 0u);
        // Removes this row's script, so the next row starts with a host that does not answer for
        // the session.
        host.Forget(HR_GET_CURRENT_SESSION);
    }
}

TEST_F(CustomMTFAttach, LetterAlreadyTakenLetsTheBlankExplain) {
    KeysBlank& blank = ShowWithFocus(kSession);
    AnswerCurrentCall();
    AnswerBlankCall('A');
    // The text to be displayed comes from the blank, so the form needs no wording of its own for a
    // taken letter.
    blank.ErrorText = "Вызов А уже привязан"_w1251;

    Choose("miAttachAsA");

    EXPECT_THAT(DisplayTexts(), ElementsAre(blank.ErrorText));
    EXPECT_EQ(Sent(HR_SESSION_ATTACH_CALL), 0u);

    // The other letter is still free.
    host.ClearRecords();
    // The same blank is still bound and only A is answered as taken, so the refusal before does
    // not block B.
    Choose("miAttachAsB");
    EXPECT_EQ(Sent(HR_SESSION_ATTACH_CALL), 1u);
}

TEST_F(CustomMTFAttach, NothingIsAskedWithoutABlank) {
    // A call is available, so the missing blank is the only thing that can stop the command.
    AnswerCurrentCall();
    Form().Show();
    host.ClearRecords();
    for (const char* item : {"miAttachAsA", "miAttachAsB"}) Choose(item);
    // Not even the session is asked for, so the blank is checked before the host is involved.
    EXPECT_EQ(Sent(HR_GET_CURRENT_SESSION), 0u);
    EXPECT_THAT(DisplayTexts(), IsEmpty());
    EXPECT_EQ(Sent(HR_SESSION_ATTACH_CALL), 0u);
}

}  // namespace
}  // namespace pt::forms::test
