/*
 * Checks the timed message dialog: its layout in pixels, its texts, its keys and its countdown.
 * Build makes a dialog without running it, so that its geometry and buttons can be examined, while
 * TimedMessageDialog makes one, runs it and returns the result. A modal call returns only when the
 * dialog has ended, so key presses and answers are queued before it or added from a loop hook.
 * Elapsed times are compared to the millisecond, which works only with a simulated clock.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "src/base/cp1251_literal.h"
#include "src/forms/message_form.h"
#include "src/forms/timed_dialog.h"
#include "src/support/message_table.h"
#include "src/support/translation_file.h"
#include "src/ui/button.h"
#include "src/ui/image.h"
#include "src/ui/modal_result.h"
#include "tests/forms/forms_fixture.h"

namespace pt::forms::test {
namespace {

// The dialog's bounds exceed its client area by a frame on every side and the title bar on top: a
// client area of 271 x 127 gives 271 + 6 = 277 by 127 + 6 + 19 = 152.
constexpr int kTitleBar = 19;
constexpr int kDialogFrame = 3;

class MessageDialogTest : public FormsTest {
protected:
    // The dialog is returned unshown and belongs to the caller. Automation finds it by the name
    // MessageForm, so a test that keeps two of them alive has to rename one before it reads the
    // other.
    std::unique_ptr<TMessageForm> Build(std::string_view text, std::uint8_t kind, DialogButtons buttons,
                                        int countdown = 10, std::uint16_t timeoutResult = ui::MR_CANCEL) {
        return CreateTimedDialog(app, text, kind, buttons, countdown, timeoutResult);
    }
    // A control's rectangle in the client coordinates of the dialog, read as a user sees it.
    ui::Rect InClient(std::string_view control) const {
        // Both rectangles are in screen coordinates. A dialog at (502, 436) has its client origin
        // at (505, 458), so an image at (523, 477) on the screen is at (18, 19) here.
        const ui::Rect form = automation.State("MessageForm.").bounds;
        const ui::Rect r = automation.State("MessageForm." + std::string(control)).bounds;
        return r.Offset(-(form.left + kDialogFrame), -(form.top + kDialogFrame + kTitleBar));
    }
    std::vector<std::string> ButtonNames(const TMessageForm& dialog) const {
        std::vector<std::string> names;
        // Names come in the order of Controls(), not sorted by position, so a test of the visible
        // order has to compare rectangles as well.
        for (ui::Control* c : dialog.Controls())
            if (dynamic_cast<ui::Button*>(c)) names.push_back(c->Name());
        return names;
    }
};

// At 9 pixels a character this text is 19 * 9 = 171 pixels wide, and 19 * 8 = 152 on the narrow
// screen.
const std::string_view kArchiveQuestion = "Архивировать бланк?"_w1251;  // 19 characters

// 1280 x 1024 at 96 DPI: bold 11 points = 15 pixels, so the average character is 9 x 19:
// margins 18 / 19, spacing 23 / 24, buttons 113 x 33 with 9 between them.
TEST_F(MessageDialogTest, ConfirmationOfTheBlankFormIsLaidOutFromTheAverageCharacter) {
    const auto dialog = Build(kArchiveQuestion, DLG_WARNING, BTN_OK | BTN_CANCEL);

    const ui::ControlState form = automation.State("MessageForm.");
    EXPECT_EQ(form.caption, "ВНИМАНИЕ !"_w1251);
    // Text, spacing and icon need 226 pixels and the two buttons 235, so the button row decides
    // the width here.
    EXPECT_EQ(dialog->ClientWidth(), 271);   // max(171 + 23 + 32, 2 * 113 + 9) + 2 * 18
    // The 32-pixel icon is taller than the single 19-pixel line of text, so the icon sets the
    // height of the upper part.
    EXPECT_EQ(dialog->ClientHeight(), 127);  // 32 + 33 + 24 + 2 * 19
    EXPECT_EQ(form.bounds, ui::MakeRect(640 - 277 / 2, 512 - 152 / 2, 277, 152));
    EXPECT_EQ(form.font.name, "MS Sans Serif");
    EXPECT_EQ(form.font.Size(), 11);
    EXPECT_EQ(form.font.height, -15);
    EXPECT_TRUE(form.font.Bold());
    EXPECT_EQ(form.font.charset, ui::kCyrillicCharset);
    EXPECT_EQ(form.font.color, ui::colors::kBlack);

    EXPECT_EQ(InClient("Image"), ui::MakeRect(18, 19, 32, 32));
    // The x comes to 73, which is margin, icon and spacing: 18 + 32 + 23. The text stays next to
    // the icon although the buttons make the dialog wider.
    EXPECT_EQ(InClient("Message"), ui::MakeRect(226 - 171 + 18, 19, 171, 19));
    EXPECT_EQ(automation.State("MessageForm.Message").caption, kArchiveQuestion);
    EXPECT_EQ(InClient("OK"), ui::MakeRect(18, 75, 113, 33));  // x = (271 - 235) / 2, y = 32 + 19 + 24
    EXPECT_EQ(InClient("Cancel"), ui::MakeRect(18 + 113 + 9, 75, 113, 33));
    EXPECT_EQ(automation.State("MessageForm.OK").caption, "OK");
    EXPECT_EQ(automation.State("MessageForm.Cancel").caption, "Отмена"_w1251);
    EXPECT_EQ(dialog->Get<ui::Image>("Image").SystemIcon(), ui::kIconExclamation);
}

// 800 x 600: round(11 x 800 / 1024) = 9 points = 12 pixels, an 8 x 15 average character:
// margins 16 / 15, spacing 20 / 19, buttons 100 x 26 with 8 between them.
TEST_F(MessageDialogTest, OnANarrowScreenTheFontIsNinePointsAndEverySizeFollows) {
    // The screen has to be set before Build, because font and sizes are worked out when the dialog
    // is made.
    SetScreen(800, 600, 96);
    const auto dialog = Build(kArchiveQuestion, DLG_WARNING, BTN_OK | BTN_CANCEL);

    EXPECT_EQ(dialog->GetFont().Size(), 9);
    EXPECT_EQ(dialog->GetFont().height, -12);
    // Again the buttons win, with 208 pixels against 204 for text and icon.
    EXPECT_EQ(dialog->ClientWidth(), 240);   // max(152 + 20 + 32, 2 * 100 + 8) + 2 * 16
    EXPECT_EQ(dialog->ClientHeight(), 107);  // 32 + 26 + 19 + 2 * 15
    EXPECT_EQ(automation.State("MessageForm.").bounds, ui::MakeRect(400 - 246 / 2, 300 - 132 / 2, 246, 132));
    EXPECT_EQ(InClient("Image"), ui::MakeRect(16, 15, 32, 32));
    EXPECT_EQ(InClient("Message"), ui::MakeRect(204 - 152 + 16, 15, 152, 15));
    EXPECT_EQ(InClient("OK"), ui::MakeRect(16, 66, 100, 26));
    EXPECT_EQ(InClient("Cancel"), ui::MakeRect(124, 66, 100, 26));
}

TEST_F(MessageDialogTest, ALongMessageWrapsAtHalfTheScreenAndTabsAreExpanded) {
    // Thirty five-letter words: 12 to a line of at most 640 / 9 = 71 characters.
    std::string words;
    for (int i = 0; i < 30; ++i) words += (i ? " " : "") + std::string("слово"_w1251);
    const auto wrapped = Build(words, DLG_WARNING, BTN_OK | BTN_CANCEL);
    // Twelve words of five letters with eleven blanks between them are 71 characters, or 639
    // pixels. Thirty words at twelve to a line make three lines.
    EXPECT_EQ(InClient("Message"), ui::MakeRect(73, 19, 12 * 6 * 9 - 9, 3 * 19));
    // Now the text with its icon needs 694 pixels, far more than the 235 of the buttons, so the
    // text decides the width.
    EXPECT_EQ(wrapped->ClientWidth(), 639 + 23 + 32 + 2 * 18);
    EXPECT_EQ(wrapped->ClientHeight(), 57 + 33 + 24 + 2 * 19);
    // The first dialog is still alive, so it gives up its name and the lookups below reach the
    // second one.
    wrapped.get()->SetName("Wrapped");

    // "Сумма:" takes 6 columns, the tab moves to column 8, "100" ends at 11.
    const auto tabbed = Build("Сумма:\t100"_w1251, DLG_INFORMATION, BTN_OK);
    EXPECT_EQ(InClient("Message").Width(), 11 * 9);
}

TEST_F(MessageDialogTest, WithoutButtonsOnlyTheCountdownOrTheCloseBoxEndsTheDialog) {
    app.SetTitle(std::string("РМТ"_w1251));
    const auto dialog = Build("Ждите"_w1251, DLG_CUSTOM, 0, 3, 7);
    EXPECT_EQ(dialog->ClientWidth(), 5 * 9 + 2 * 18);  // no icon, no buttons
    // The height still includes the 33 pixels of a button row, though there are no buttons.
    EXPECT_EQ(dialog->ClientHeight(), 19 + 33 + 24 + 2 * 19);
    EXPECT_EQ(dialog->Caption(), "РМТ"_w1251);
    EXPECT_EQ(dialog->FindComponent("Image"), nullptr);
    EXPECT_EQ(InClient("Message").left, 18);
    EXPECT_TRUE(ButtonNames(*dialog).empty());

    const std::uint64_t start = platform::MonotonicMs();
    // Without a default or an Esc button neither key ends the dialog, so the full three seconds
    // pass and the timeout result 7 comes back.
    automation.Queued().PressKey(ui::keys::kReturn);
    automation.Queued().PressKey(ui::keys::kEscape);
    EXPECT_EQ(TimedMessageDialog(app, "Ждите"_w1251, DLG_CUSTOM, 0, 3, 7), 7);
    EXPECT_EQ(platform::MonotonicMs() - start, 3000u);

    // The close box answers with Cancel, not with the timeout result.
    automation.Queued().CloseForm();
    EXPECT_EQ(TimedMessageDialog(app, "Ждите"_w1251, DLG_CUSTOM, 0, 3, 7), ui::MR_CANCEL);
}

struct KindCase {
    std::uint8_t kind;
    std::string_view title;  // empty: the application title
    int icon;                // 0: no image
};

TEST_F(MessageDialogTest, EachKindHasItsTitleAndIcon) {
    // A title unlike any of the table texts shows which kinds fall back to the application title.
    app.SetTitle(std::string("Оператор"_w1251));
    const KindCase cases[] = {
        {DLG_WARNING, "ВНИМАНИЕ !"_w1251, ui::kIconExclamation},
        {DLG_ERROR, "ОШИБКА !!"_w1251, ui::kIconHand},
        {DLG_INFORMATION, "Информация"_w1251, ui::kIconAsterisk},
        {DLG_CONFIRMATION, "Подтвердите .."_w1251, ui::kIconQuestion},
        {DLG_CUSTOM, {}, 0},
        {200, {}, 0},  // out of range: as the custom kind
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(int(c.kind));
        const auto dialog = Build("Текст"_w1251, c.kind, BTN_OK);
        EXPECT_EQ(dialog->Caption(), c.title.empty() ? app.Title() : std::string(c.title));
        auto* image = dynamic_cast<ui::Image*>(dialog->FindComponent("Image"));
        // Both sides are compared as yes or no: the kinds listed with icon 0 must have no Image
        // component at all.
        ASSERT_EQ(image != nullptr, c.icon != 0);
        if (image) {
            EXPECT_EQ(image->SystemIcon(), c.icon);
        }
    }
}

struct ButtonCase {
    const char* name;
    std::string_view caption;
    int result;
};

// The rows stand in bit order, from bit 0 for Yes to bit 10 for Help. The test of the button row
// compares names and positions in this order, so a row must not be moved.
const ButtonCase kAllButtons[] = {
    {"Yes", "Да"_w1251, ui::MR_YES},
    {"No", "Нет"_w1251, ui::MR_NO},
    {"OK", "OK", ui::MR_OK},
    {"Cancel", "Отмена"_w1251, ui::MR_CANCEL},
    {"Abort", "Прервать"_w1251, ui::MR_ABORT},
    {"Retry", "Повтор"_w1251, ui::MR_RETRY},
    {"Ignore", "Пропустить"_w1251, ui::MR_IGNORE},
    {"All", "Все"_w1251, ui::MR_ALL},
    {"NoToAll", "Нет для всех"_w1251, ui::MR_NO_TO_ALL},
    {"YesToAll", "Да для всех"_w1251, ui::MR_YES_TO_ALL},
    {"Help", "&Справка"_w1251, ui::MR_NONE},
};

TEST_F(MessageDialogTest, ElevenButtonsStandLeftToRightInBitOrderWithTheirCaptions) {
    // 0x07FF has the bits 0 to 10 set, which asks for all eleven buttons.
    const auto dialog = Build("?", DLG_CONFIRMATION, 0x07FF);
    std::vector<std::string> expectedNames;
    for (const ButtonCase& b : kAllButtons) expectedNames.push_back(b.name);
    EXPECT_EQ(ButtonNames(*dialog), expectedNames);
    // Eleven buttons and ten gaps take 11 * 113 + 10 * 9 = 1333 pixels, more than the 1280 of the
    // screen. The test reads where the row starts and checks that each button is 122 pixels
    // further on.
    int x = InClient("Yes").left;
    for (const ButtonCase& b : kAllButtons) {
        SCOPED_TRACE(b.name);
        const ui::ControlState s = automation.State("MessageForm." + std::string(b.name));
        EXPECT_EQ(s.caption, b.caption);
        EXPECT_EQ(InClient(b.name), ui::MakeRect(x, InClient("Yes").top, 113, 33));
        x += 113 + 9;
    }
    // Bits 11 to 15 choose nothing.
    const auto high = Build("?", DLG_CONFIRMATION, 0xF800 | BTN_OK | BTN_CANCEL);
    EXPECT_EQ(ButtonNames(*high), (std::vector<std::string>{"OK", "Cancel"}));
}

TEST_F(MessageDialogTest, EachButtonAnswersWithItsResult) {
    for (const ButtonCase& b : kAllButtons) {
        // Help has no result and does not close the dialog, so the call would run on to the
        // countdown.
        if (b.result == ui::MR_NONE) continue;
        SCOPED_TRACE(b.name);
        automation.Queued().AnswerModal(b.name);
        // The timeout result 99 is in no row of the table, so a press that did not arrive could
        // not pass for an answer.
        EXPECT_EQ(TimedMessageDialog(app, "?", DLG_CONFIRMATION, 0x07FF, 10, 99), b.result);
    }
}

TEST_F(MessageDialogTest, HelpAsksForTheTopicAndLeavesTheDialogOpen) {
    // The dialog is built and shown in two steps because the help context and OnHelp have to be
    // set before it runs.
    const auto dialog = Build("?", DLG_INFORMATION, BTN_OK | BTN_HELP);
    dialog->SetHelpContext(77);
    std::vector<int> topics;
    dialog->OnHelp = [&](TMessageForm&, int context) { topics.push_back(context); };
    bool openAfterHelp = false;
    automation.Queued().AnswerModal("Help");
    // Posted between the two answers, so it looks at the dialog after Help was pressed and before
    // OK closes it.
    app.Post([&] { openAfterHelp = dialog->Modal() && dialog->Visible(); });
    automation.Queued().AnswerModal("OK");
    EXPECT_EQ(dialog->ShowModal(), ui::MR_OK);
    EXPECT_TRUE(openAfterHelp);
    EXPECT_EQ(topics, std::vector<int>{77});

    // Without a help system the button does nothing at all.
    const auto plain = Build("?", DLG_INFORMATION, BTN_HELP, 2, 42);
    automation.Queued().AnswerModal("Help");
    // Only the countdown can end this dialog, so 42 proves that pressing Help did not.
    EXPECT_EQ(plain->ShowModal(), 42);
}

struct DefaultCase {
    DialogButtons buttons;
    const char* defaultButton;  // "" for none
    const char* cancelButton;   // "" for none
};

TEST_F(MessageDialogTest, DefaultAndEscButtonsFollowThePreferenceOrder) {
    // OK is the default even beside Yes; without OK, Yes or Retry takes its place, while No,
    // Ignore and the buttons for all never do. Esc goes to Cancel if there is one, otherwise to No
    // or OK. Where none of them fits, the dialog has no such button.
    const DefaultCase cases[] = {
        {BTN_OK | BTN_CANCEL, "OK", "Cancel"},
        {BTN_YES | BTN_NO, "Yes", "No"},
        {BTN_YES | BTN_NO | BTN_CANCEL, "Yes", "Cancel"},
        {BTN_OK, "OK", "OK"},
        {BTN_YES | BTN_OK, "OK", "OK"},
        {BTN_ABORT | BTN_RETRY | BTN_IGNORE, "Retry", ""},
        {BTN_RETRY | BTN_CANCEL, "Retry", "Cancel"},
        {BTN_ALL | BTN_NO_TO_ALL | BTN_YES_TO_ALL, "", ""},
        {BTN_NO | BTN_IGNORE, "", "No"},
        {0x07FF, "OK", "Cancel"},
    };
    for (const DefaultCase& c : cases) {
        SCOPED_TRACE(c.buttons);
        const auto dialog = Build("?", DLG_WARNING, c.buttons);
        const ui::Button* def = dialog->DefaultButton();
        const ui::Button* cancel = dialog->CancelButton();
        EXPECT_EQ(def ? def->Name() : "", c.defaultButton);
        EXPECT_EQ(cancel ? cancel->Name() : "", c.cancelButton);
        int defaults = 0;
        int cancels = 0;
        for (ui::Control* control : dialog->Controls())
            if (auto* b = dynamic_cast<ui::Button*>(control)) {
                // Counting the flags on the buttons themselves would reveal a second default or
                // Esc button, which DefaultButton() and CancelButton() cannot show as they return
                // just one.
                defaults += b->Default() ? 1 : 0;
                cancels += b->Cancel() ? 1 : 0;
            }
        EXPECT_LE(defaults, 1);
        EXPECT_LE(cancels, 1);
        // The default button has the focus, so Enter presses it.
        if (def) {
            // The dialog has not been shown yet, so the focus is already chosen while it is being
            // made.
            EXPECT_EQ(dialog->ActiveControl(), def);
        }
    }
}

TEST_F(MessageDialogTest, EnterPressesTheDefaultAndEscTheCancelButton) {
    // Each queued key is meant for the dialog made right after it, so the pairs of lines must stay
    // together.
    automation.Queued().PressKey(ui::keys::kReturn);
    EXPECT_EQ(TimedMessageDialog(app, "?", DLG_WARNING, BTN_OK | BTN_CANCEL, 10, 2), ui::MR_OK);
    automation.Queued().PressKey(ui::keys::kEscape);
    EXPECT_EQ(TimedMessageDialog(app, "?", DLG_WARNING, BTN_OK | BTN_CANCEL, 10, 2), ui::MR_CANCEL);
    automation.Queued().PressKey(ui::keys::kReturn);
    EXPECT_EQ(TimedMessageDialog(app, "?", DLG_WARNING, BTN_YES | BTN_NO, 10, 2), ui::MR_YES);
    automation.Queued().PressKey(ui::keys::kEscape);
    EXPECT_EQ(TimedMessageDialog(app, "?", DLG_WARNING, BTN_YES | BTN_NO, 10, 2), ui::MR_NO);
    // Retry is the default even though Abort comes first.
    automation.Queued().PressKey(ui::keys::kReturn);
    EXPECT_EQ(TimedMessageDialog(app, "?", DLG_WARNING, BTN_ABORT | BTN_RETRY | BTN_IGNORE, 10, 2), ui::MR_RETRY);
    // OK alone is also the Esc button.
    automation.Queued().PressKey(ui::keys::kEscape);
    EXPECT_EQ(TimedMessageDialog(app, "?", DLG_WARNING, BTN_OK, 10, 2), ui::MR_OK);

    // Without an Esc button, Esc does nothing and the countdown decides.
    const std::uint64_t start = platform::MonotonicMs();
    automation.Queued().PressKey(ui::keys::kEscape);
    // Result 9 after exactly four seconds shows that the key neither closed the dialog nor held up
    // the countdown.
    EXPECT_EQ(TimedMessageDialog(app, "?", DLG_WARNING, BTN_ABORT | BTN_RETRY | BTN_IGNORE, 4, 9), 9);
    EXPECT_EQ(platform::MonotonicMs() - start, 4000u);
}

// From the default button, Tab walks the row left to right and round, Shift+Tab back, and
// Enter presses the button that has the focus.
TEST_F(MessageDialogTest, TabWalksTheButtonRowFromTheDefaultAndEnterPressesTheFocusedOne) {
    // With Yes, No and Cancel the focus starts on Yes: one Tab leads to No, two to Cancel, and one
    // Shift+Tab wraps round from Yes to Cancel.
    struct TabCase {
        DialogButtons buttons;
        std::vector<ui::ShiftState> tabs;  // a Tab each, with this shift state
        int result;
    };
    const TabCase cases[] = {
        {BTN_OK | BTN_CANCEL, {0}, ui::MR_CANCEL},
        {BTN_OK | BTN_CANCEL, {0, 0}, ui::MR_OK},
        {BTN_OK | BTN_CANCEL, {ui::kShiftKey}, ui::MR_CANCEL},
        {BTN_YES | BTN_NO | BTN_CANCEL, {0}, ui::MR_NO},
        {BTN_YES | BTN_NO | BTN_CANCEL, {0, 0}, ui::MR_CANCEL},
        {BTN_YES | BTN_NO | BTN_CANCEL, {ui::kShiftKey}, ui::MR_CANCEL},
        // Retry is the default: Tab goes on to Ignore, Shift+Tab back to Abort.
        {BTN_ABORT | BTN_RETRY | BTN_IGNORE, {0}, ui::MR_IGNORE},
        {BTN_ABORT | BTN_RETRY | BTN_IGNORE, {ui::kShiftKey}, ui::MR_ABORT},
    };
    for (const TabCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "buttons " << c.buttons << ", tabs " << c.tabs.size());
        // The Tabs are queued first and Enter last, so Enter meets the focus where the Tabs have
        // left it.
        for (ui::ShiftState shift : c.tabs) automation.Queued().PressKey(ui::keys::kTab, shift);
        automation.Queued().PressKey(ui::keys::kReturn);
        EXPECT_EQ(TimedMessageDialog(app, "?", DLG_WARNING, c.buttons, 10, 99), c.result);
    }
}

TEST_F(MessageDialogTest, TheConfirmationTimesOutWithCancelAfterTenSeconds) {
    const auto dialog = Build(kArchiveQuestion, DLG_WARNING, BTN_OK | BTN_CANCEL, 10, ui::MR_CANCEL);
    std::vector<int> seen;
    app.SetLoopHook([&] {
        // The hook may run many times within a second, so a value is noted only when it differs
        // from the last one.
        if (seen.empty() || seen.back() != dialog->Countdown()) seen.push_back(dialog->Countdown());
    });
    const std::uint64_t start = platform::MonotonicMs();
    EXPECT_EQ(dialog->ShowModal(), ui::MR_CANCEL);
    EXPECT_EQ(platform::MonotonicMs() - start, 10000u);
    // Zero is missing because the dialog ends on reaching it, before the hook sees that value; the
    // next line finds it afterwards.
    EXPECT_EQ(seen, (std::vector<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(dialog->Countdown(), 0);
}

TEST_F(MessageDialogTest, AnAnswerBeforeTheTimeoutWins) {
    const std::uint64_t start = platform::MonotonicMs();
    app.SetLoopHook([&] {
        // The hook can run more than once at the same millisecond, and the check for pending input
        // keeps it from queuing a second answer.
        if (platform::MonotonicMs() - start == 3000 && app.PendingInput() == 0) automation.Queued().AnswerModal("OK");
    });
    EXPECT_EQ(TimedMessageDialog(app, kArchiveQuestion, DLG_WARNING, BTN_OK | BTN_CANCEL, 10, 2), ui::MR_OK);
    EXPECT_EQ(platform::MonotonicMs() - start, 3000u);
}

TEST_F(MessageDialogTest, ACountdownFromZeroOrBelowNeverEnds) {
    for (int countdown : {0, -5}) {
        SCOPED_TRACE(countdown);
        const std::uint64_t start = platform::MonotonicMs();
        bool answered = false;
        // The hook refers to variables of this pass of the loop, so each pass has to set a new
        // one.
        app.SetLoopHook([&] {
            if (!answered && platform::MonotonicMs() - start >= 60000) {
                answered = true;
                automation.Queued().AnswerModal("Cancel");
            }
        });
        // The timeout result is OK and the queued answer Cancel, so a dialog that ended by its
        // countdown would fail here.
        EXPECT_EQ(TimedMessageDialog(app, "?", DLG_WARNING, BTN_OK | BTN_CANCEL, countdown, ui::MR_OK), ui::MR_CANCEL);
        EXPECT_GE(platform::MonotonicMs() - start, 60000u);
    }
}

TEST_F(MessageDialogTest, TheOpenDialogIsTheActiveModalFormWithItsDefaultButtonFocused) {
    ui::ControlState form;
    ui::ControlState ok;
    // The dialog exists only during the call below, so its state is copied while the loop runs and
    // checked afterwards. This must be posted before the answer that closes the dialog.
    app.Post([&] {
        form = automation.State();
        ok = automation.State("OK");
    });
    automation.Queued().AnswerModal("Cancel");
    EXPECT_EQ(TimedMessageDialog(app, kArchiveQuestion, DLG_WARNING, BTN_OK | BTN_CANCEL, 10, 2), ui::MR_CANCEL);
    EXPECT_EQ(form.name, "MessageForm");
    EXPECT_TRUE(form.showing);
    EXPECT_TRUE(ok.focused);
    EXPECT_TRUE(ok.showing);
    EXPECT_TRUE(app.ModalForms().empty());
    EXPECT_EQ(app.FindForm("MessageForm"), nullptr);  // freed
}

TEST_F(MessageDialogTest, TitlesAndCaptionsComeFromTheTableAsItStandsWhenTheDialogIsMade) {
    UseTranslationFile(
        "[Messages]\n"
        "0050=\" Внимание\"\n"
        "0051= Ошибка\n"
        "0056=Хорошо\n");
    // UseTranslationFile only writes the file and sets its path; the table changes when the
    // messages are loaded.
    support::LoadMessages();
    const auto warning = Build("?", DLG_WARNING, BTN_OK | BTN_CANCEL);
    EXPECT_EQ(warning->Caption(), " Внимание"_w1251);  // the quotes keep the blank
    // Without quotes the blank after the equals sign is dropped.
    EXPECT_EQ(Build("?", DLG_ERROR, BTN_OK)->Caption(), "Ошибка"_w1251);
    EXPECT_EQ(warning->Get<ui::Button>("OK").Caption(), "Хорошо"_w1251);
    // The file has no text for this button, so the built-in one remains.
    EXPECT_EQ(warning->Get<ui::Button>("Cancel").Caption(), "Отмена"_w1251);

    support::SetMessageText(56, std::string("Ладно"_w1251));
    // The open dialog keeps the texts it was made with, while the one made on the next line
    // already shows the new text.
    EXPECT_EQ(warning->TableText(56), "Хорошо"_w1251);
    EXPECT_EQ(Build("?", DLG_WARNING, BTN_OK)->Get<ui::Button>("OK").Caption(), "Ладно"_w1251);
}

TEST_F(MessageDialogTest, AMissingTableTextGivesAnEmptyTitle) {
    support::SetMessageText(53, "");
    // An empty table text stays empty; the application title is not used in its place.
    EXPECT_EQ(Build("?", DLG_CONFIRMATION, BTN_OK)->Caption(), "");
}

}  // namespace
}  // namespace pt::forms::test
