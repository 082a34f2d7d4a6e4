// The blank form's own keys as the operator presses them: Esc hides, Pause and the
// context-menu key open the blank menu, Alt is swallowed, and every other key is offered to
// the host first; the host may take it, decline it or put another key in its place. The
// host's page-turning message turns the tabs.
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "src/platform/clock.h"
#include "src/ui/page_control.h"
#include "src/ui/panel.h"
#include "src/ui/popup_menu.h"
#include "src/ui/tab_set.h"
#include "tests/forms/custom_mtf_keys_fixture.h"

namespace pt::forms::test {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::Eq;
using ::testing::IsEmpty;
using ::testing::Not;
namespace keys = ui::keys;

// Both constants count up from kF1, so they rely on consecutive function-key codes, as does the
// loop from kF1 to kF24 further down.
constexpr ui::Key kF2 = keys::kF1 + 1;
constexpr ui::Key kF5 = keys::kF1 + 4;

class CustomMTFKeys : public CustomMTFKeysTest {
protected:
    // The host's answers to HR_FORWARD_KEY: for each offered key whether it handles it and
    // which key it puts in its place (0: leaves it).
    struct KeyAnswer {
        // A default answer declines the key and leaves it as it was offered.
        bool handled = false;
        ui::Key replacement = 0;
    };
    // Scripts the host's side of the request. The record carries the key as 16 bits at offset 9
    // and the shift state as 32 bits at 11; the verdict goes back in the byte at 15, and a
    // replacement key overwrites the offered one at 9. The handler returns true even for a
    // declined key: the request was answered, and only the byte says whether the key was taken. A
    // host that fails to answer is a separate case, scripted in FailingHostCountsAsNotHandled.
    void AnswerKeys(std::function<KeyAnswer(ui::Key key, std::int32_t shift)> answer) {
        // The function is copied into the handler, which runs long after this call has returned.
        // What a test's own lambda captures by reference must still outlive the key presses.
        host.On(HR_FORWARD_KEY, [answer](pt_handle, const base::RecordView& r) {
            const KeyAnswer a = answer(r.U16(9), r.I32(11));
            if (a.replacement) r.SetU16(9, a.replacement);
            r.SetU8(15, a.handled ? 1 : 0);
            return true;
        });
    }
    // One entry per offer, in order, so it can be read side by side with ForwardedKeys().
    std::vector<std::int32_t> ForwardedShifts() const {
        std::vector<std::int32_t> shifts;
        for (const Request& r : host.RequestsOf(HR_FORWARD_KEY)) shifts.push_back(r.View().I32(11));
        return shifts;
    }
    // Focus comes after showing, so that pressed keys have an edit to land in. The records are
    // cleared last, so the tests count only the requests their own keys cause.
    KeysBlank& ShowInEdit() {
        KeysBlank& blank = ShowKeysBlank();
        Operator().Focus(Path("edOne"));
        host.ClearRecords();
        return blank;
    }
    // Nothing here sets loop_turns back, so a test that asks more than once has to zero it before
    // each key.
    bool ArchiveQuestionOpened() const { return loop_turns > 0; }
};

// Esc is also the shortcut of "В очередь открытых"; the form sees it first and only hides.
TEST_F(CustomMTFKeys, EscStoresTheFieldsAndHidesWithoutQueueingTheBlank) {
    KeysBlank& blank = ShowInEdit();
    // The hook notes whether the blank still points at the form when the edit is left. That pins
    // the order: fields are stored first and the blank is unbound afterwards.
    ASSERT_TRUE(Form().SetExitHook(&Edit(0), [&](ui::WinControl&, std::int32_t reason, ui::WinControl*&) {
        log.push_back("store:" + std::to_string(reason) + (blank.FormRef == &Form() ? " bound" : " unbound"));
    }));

    Operator().PressKey(keys::kEscape);

    // Stored once, while still bound (the hide event's second unbind stores nothing).
    EXPECT_THAT(log, ElementsAre("store:1 bound"));
    EXPECT_FALSE(See().visible);
    EXPECT_EQ(Form().CurrentBlank(), nullptr);
    EXPECT_EQ(blank.FormRef, nullptr);
    EXPECT_EQ(host.RequestsOf(HR_FORM_HIDDEN).size(), 1u);
    EXPECT_THAT(ForwardedKeys(), IsEmpty());
    // This would hold a request if the key had also reached the menu item with the same shortcut.
    EXPECT_THAT(host.RequestsOf(HR_SESSION_TO_OPEN_QUEUE), IsEmpty());
}

TEST_F(CustomMTFKeys, EscWithoutABlankOnlyHides) {
    // A PM_SHOW_BLANK_RECORD without text shows the form as it is, with no blank.
    ASSERT_TRUE(host.Send(0, PM_SHOW_BLANK_RECORD, Message(21)).result);
    ASSERT_TRUE(See().visible);
    ASSERT_EQ(Form().CurrentBlank(), nullptr);
    Operator().Focus(Path("edOne"));
    // Any exit of the edit would now leave a line in the log, so an empty log below means the hide
    // ran no store.
    LogExits(Edit(0));
    host.ClearRecords();

    Operator().PressKey(keys::kEscape);

    EXPECT_FALSE(See().visible);
    EXPECT_THAT(log, IsEmpty()) << "nothing to store";
    EXPECT_EQ(host.RequestsOf(HR_FORM_HIDDEN).size(), 1u);
    EXPECT_THAT(ForwardedKeys(), IsEmpty());
}

// Both keys must do the same, so each gets a full pass with a freshly shown blank.
TEST_F(CustomMTFKeys, PauseAndMenuKeyOpenTheBlankMenuUnderTheHeader) {
    for (const ui::Key key : {keys::kPause, keys::kApps}) {
        SCOPED_TRACE(key);
        ShowInEdit();
        ui::PopupMenu& menu = *Form().BlankMenu;
        // The menu from the first pass must not still be open, or the check after the second key
        // would pass without that key doing anything.
        menu.CloseMenu();

        Operator().PressKey(key);

        ASSERT_TRUE(menu.IsOpen());
        const ui::Rect header = See("pnlHeader").bounds;
        // The menu hangs from the header's lower left corner, wherever the header happens to be.
        EXPECT_EQ(menu.PopupPoint(), (ui::Point{header.left, header.bottom}));
        EXPECT_TRUE(See("miArchivate").visible) << "the menu was brought up to date as it opened";
        EXPECT_THAT(ForwardedKeys(), IsEmpty());
        EXPECT_TRUE(See("edOne").focused);
    }
}

TEST_F(CustomMTFKeys, PauseWithoutABlankOpensNothingAndGoesNowhere) {
    ASSERT_TRUE(host.Send(0, PM_SHOW_BLANK_RECORD, Message(21)).result);
    host.ClearRecords();
    for (const ui::Key key : {keys::kPause, keys::kApps}) {
        // KeyDown is called directly here because its result is the point: true means the key is
        // used up, even though no menu could open.
        EXPECT_TRUE(Form().KeyDown(key, 0)) << "consumed either way";
        EXPECT_FALSE(Form().BlankMenu->IsOpen());
    }
    EXPECT_THAT(ForwardedKeys(), IsEmpty());
}

// Alt is tried alone and together with Ctrl, on the way down and on the way up, since either half
// reaching the controls could start menu handling.
TEST_F(CustomMTFKeys, AltDownAndUpAreSwallowed) {
    ShowInEdit();
    for (const ui::ShiftState shift : {ui::kAltKey, ui::ShiftState(ui::kAltKey | ui::kCtrlKey)}) {
        EXPECT_TRUE(Form().KeyDown(keys::kMenu, shift));
        EXPECT_TRUE(Form().KeyUp(keys::kMenu, shift)) << "releasing Alt opens no menu";
    }
    Operator().PressKey(keys::kMenu, ui::kAltKey);
    EXPECT_FALSE(Form().BlankMenu->IsOpen());
    EXPECT_THAT(ForwardedKeys(), IsEmpty());
    EXPECT_FALSE(Form().KeyUp('A', 0)) << "only Alt is kept from the controls";
}

// The answer is yes at the first offer, so exactly one request per key is expected; a declined
// function key would be offered a second time.
TEST_F(CustomMTFKeys, FunctionKeyTheHostHandlesGoesNoFurther) {
    ShowInEdit();
    AnswerKeys([](ui::Key, std::int32_t) { return KeyAnswer{true}; });
    for (ui::Key key = keys::kF1; key <= keys::kF24; ++key) {
        // Without this the list would grow with each key and the single-element checks would fail
        // from F2 on.
        host.ClearRecords();
        EXPECT_TRUE(Form().KeyDown(key, ui::kShiftKey | ui::kCtrlKey)) << key;
        EXPECT_THAT(ForwardedKeys(), ElementsAre(key));
        EXPECT_THAT(ForwardedShifts(), ElementsAre(ui::kShiftKey | ui::kCtrlKey));
    }
}

// A function key passes two offers: one for function keys with any shift state, then the general
// one, which leaves out keys pressed with Alt. So a declined Shift+F4 gives two requests and a
// declined Alt+F4 gives one.
TEST_F(CustomMTFKeys, FunctionKeyTheHostDeclinesIsOfferedAgainUnlessAltIsDown) {
    ShowInEdit();
    AnswerKeys([](ui::Key, std::int32_t) { return KeyAnswer{false}; });

    EXPECT_FALSE(Form().KeyDown(keys::kF4, ui::kShiftKey));
    EXPECT_THAT(ForwardedKeys(), ElementsAre(keys::kF4, keys::kF4));
    EXPECT_THAT(ForwardedShifts(), ElementsAre(ui::kShiftKey, ui::kShiftKey));

    host.ClearRecords();
    EXPECT_FALSE(Form().KeyDown(keys::kF4, ui::kAltKey));
    EXPECT_THAT(ForwardedKeys(), ElementsAre(keys::kF4));
    EXPECT_THAT(ForwardedShifts(), ElementsAre(ui::kAltKey));
}

TEST_F(CustomMTFKeys, OtherKeysAreOfferedOnceAndOnlyWithoutAlt) {
    ShowInEdit();
    // The handler reads this list by reference, so the list has to stay alive for as long as keys
    // are pressed in this test.
    std::vector<ui::Key> handled_keys = {'X', keys::kEnd};
    AnswerKeys([&](ui::Key key, std::int32_t) {
        return KeyAnswer{std::find(handled_keys.begin(), handled_keys.end(), key) != handled_keys.end()};
    });

    // End is "В архив"; taken by the host, the menu never sees it.
    Operator().PressKey(keys::kEnd);
    // End would have opened the archive question if it had got past the host.
    EXPECT_FALSE(ArchiveQuestionOpened());
    EXPECT_THAT(ForwardedKeys(), ElementsAre(keys::kEnd));

    host.ClearRecords();
    Operator().PressKey('X', ui::kShiftKey);
    EXPECT_EQ(See("edOne").text, "") << "a key the host took types nothing";
    EXPECT_THAT(ForwardedKeys(), ElementsAre('X'));

    host.ClearRecords();
    Operator().PressKey('Y', ui::kShiftKey);
    EXPECT_EQ(See("edOne").text, "Y") << "a declined key reaches the edit";
    EXPECT_THAT(ForwardedKeys(), ElementsAre('Y'));

    host.ClearRecords();
    // The host would take X, as it did above, but with Alt down it is never asked.
    Operator().PressKey('X', ui::kAltKey);
    EXPECT_THAT(ForwardedKeys(), IsEmpty()) << "Alt keys stay with the form";
}

TEST_F(CustomMTFKeys, ShortcutsTheHostDeclinesReachTheBlankMenu) {
    KeysBlank& blank = ShowInEdit();
    // Set so that the menu command has something it may archive once the key gets there.
    blank.can_archive = true;
    AnswerKeys([](ui::Key, std::int32_t) { return KeyAnswer{false}; });
    // The answer is queued before the key is pressed, because the question is modal and holds up
    // PressKey until it is answered.
    Operator().Queued().AnswerModal("OK");

    Operator().PressKey(keys::kEnd);

    EXPECT_TRUE(ArchiveQuestionOpened());
    EXPECT_EQ(host.RequestsOf(HR_ARCHIVE_BLANK).size(), 1u);
    // End is no function key, so it is offered just once before the menu gets it.
    EXPECT_THAT(ForwardedKeys(), ElementsAre(keys::kEnd));
}

// A replacement takes effect even when the key is declined: the second offer, and whatever the
// form does next, use the new key. F5 goes out first, comes back as Tab, Tab goes out as the
// second offer and then moves the focus from edOne to edTwo.
TEST_F(CustomMTFKeys, HostMayPutAnotherKeyInPlaceOfTheOneOffered) {
    ShowInEdit();
    // F5 declined and turned into Tab, which is declined as it is offered again.
    AnswerKeys([](ui::Key key, std::int32_t) { return KeyAnswer{false, key == kF5 ? keys::kTab : ui::Key(0)}; });

    Operator().PressKey(kF5);

    EXPECT_THAT(ForwardedKeys(), ElementsAre(kF5, keys::kTab));
    EXPECT_TRUE(See("edTwo").focused) << "the form went on with the host's key";

    // Replaced and handled: consumed.
    host.ClearRecords();
    AnswerKeys([](ui::Key, std::int32_t) { return KeyAnswer{true, keys::kTab}; });
    Operator().PressKey(kF5);
    EXPECT_THAT(ForwardedKeys(), ElementsAre(kF5));
    // The focus is where the first half left it; a Tab acted upon would have moved it on.
    EXPECT_TRUE(See("edTwo").focused);
}

// An exception in the host and a request answered with false must both behave like a plain "not
// handled", with the key left as it was.
TEST_F(CustomMTFKeys, FailingHostCountsAsNotHandled) {
    KeysBlank& blank = ShowInEdit();
    blank.can_archive = true;
    for (const auto& [name, script] : std::vector<std::pair<const char*, std::function<void()>>>{
             {"raises", [this] { host.Throw(HR_FORWARD_KEY); }},
             {"answers false", [this] { host.Answer(HR_FORWARD_KEY, false); }},
         }) {
        SCOPED_TRACE(name);
        script();
        host.ClearRecords();
        // Zeroed for each pass, otherwise the question opened in the first would satisfy the check
        // in the second.
        loop_turns = 0;
        // Cancel rather than OK, since the second pass presses End on the same blank again.
        Operator().Queued().AnswerModal("Cancel");

        Operator().PressKey(keys::kEnd);

        EXPECT_THAT(ForwardedKeys(), ElementsAre(keys::kEnd));
        EXPECT_TRUE(ArchiveQuestionOpened()) << "the key went on to the menu";
        EXPECT_FALSE(Form().KeyDown(kF2, 0));
        // One request for End and two for F2 make three, as the records were not cleared in
        // between.
        EXPECT_EQ(ForwardedKeys().size(), 3u) << "F2 offered twice, the key unchanged";
    }
}

class CustomMTFNextPage : public CustomMTFKeysTest {
protected:
    // A wParam of 0 turns forward and 1 turns back; the message is addressed to the form itself by
    // its name.
    std::intptr_t NextPage(std::uintptr_t wParam) { return Operator().SendMessage(WM_NEXTPAGE, wParam, 0, Form().Name()); }
};

TEST_F(CustomMTFNextPage, TurnsThePagesBothWaysAndWraps) {
    ShowKeysBlank();
    TfmCustomMTF& form = Form();
    // Listed in tab order, so a tab's index also finds the page that belongs to it.
    ui::TabSheet* pages[] = {form.tsMainFields, form.tsAddFields, form.tsHistory};
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(NextPage(0), 0);
        seen.push_back(See("tbsPages").selected);
        EXPECT_EQ(form.pcPages->ActivePage(), pages[seen.back()]) << "the page follows its tab";
    }
    // From tab 0, four turns forward go to 1 and 2, wrap to 0 and end on 1.
    EXPECT_THAT(seen, ElementsAre(1, 2, 0, 1));
    seen.clear();
    for (int i = 0; i < 4; ++i) {
        NextPage(1);
        seen.push_back(See("tbsPages").selected);
        EXPECT_EQ(form.pcPages->ActivePage(), pages[seen.back()]);
    }
    // Going back starts from tab 1, where the first loop stopped: 0, wrap to 2, then 1 and 0.
    EXPECT_THAT(seen, ElementsAre(0, 2, 1, 0));
}

TEST_F(CustomMTFNextPage, FewerThanTwoTabsStayAsTheyAre) {
    ShowKeysBlank();
    ui::TabSet& tabs = *Form().tbsPages;
    // Replacing the list leaves a single tab, so there is nowhere to turn in either direction.
    tabs.Tabs().SetText(" Осн.поля"_w1251);
    tabs.SetTabIndex(0);
    NextPage(0);
    NextPage(1);
    EXPECT_EQ(See("tbsPages").selected, 0);
    // With no tabs the index is -1; turning must neither compute a new index from it nor change
    // the active page.
    tabs.Tabs().SetText({});
    NextPage(0);
    EXPECT_EQ(See("tbsPages").selected, -1);
    EXPECT_EQ(Form().pcPages->ActivePage(), Form().tsMainFields);
}

}  // namespace
}  // namespace pt::forms::test
