// The service form's keys: the notes list opens the note catalogue as a check list (Space,
// Alt+Down) and drops a note (Backspace); Esc closes an open channel list before it could
// hide the form; Tab leaves a masked edit with its caret at the start.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "tests/forms/service_mtf_form_fixture.h"

namespace pt::forms::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives the notes list and the masked edits by key presses and then reads the blank and the
// controls back. A popup runs its own modal loop, so the key that opens it returns only when the
// popup has closed. Whatever is to happen inside, WatchPopup's snapshot and the Queued() input,
// must therefore be lined up before that key is pressed. SetUp fills the catalogue first,
// ShowWithNotes then authorises, fills, shows and focuses, in that order.
class ServiceFormKeys : public ServiceFormTest {
protected:
    void SetUp() override {
        ServiceFormTest::SetUp();
        tariff.catalogue = {{1001, "N1", ""}, {1002, "N2", ""}, {1003, "N3", ""}, {2001, "X9", ""}};
    }
    // An authorised blank (so that it has its note catalogue) with `notes`, shown, with the
    // notes list focused.
    service::tServiceMTF& ShowWithNotes(const std::string& notes) {
        reference = CreateBlank();
        service::tServiceMTF& blank = *BlankOf(reference);
        // EXPECT, as ASSERT needs a function returning void. The call itself is needed in every
        // build of the fixture: it gives the blank its catalogue.
        EXPECT_TRUE(blank.Authorize(false));
        // Written straight to the field, before the blank is shown, so the text arrives in the
        // form as given, even in the wrong letter case.
        blank.ServNotes = notes;
        ShowBlank(reference);
        Operator().Focus("lbxSLNotes");
        return blank;
    }
    // What the check list showed when it opened: its items, their marks, where it stood.
    struct Popup {
        bool opened = false;
        ui::ControlState form;
        ui::ControlState list;
    };
    // Notes into `watched` what the next modal loop shows first.
    void WatchPopup() {
        // Copies are taken because the popup is gone when the test looks. Posted ahead of the
        // queued input, the closure sees the ticks before the operator changes them.
        Form().GetApplication().Post([this] {
            watched.opened = true;
            watched.form = Operator().State();
            watched.list = Operator().State("clbItems");
        });
    }

    pt_handle reference = 0;
    Popup watched;
};

// The list opens with only N2 ticked; index 2 is N3, Space ticks it and Return confirms. The blank
// then holds "N2,N3", with the catalogue's spelling in place of the typed "n2".
TEST_F(ServiceFormKeys, SpaceOpensTheCatalogueWithTheChosenNotesTicked) {
    service::tServiceMTF& blank = ShowWithNotes("n2");
    WatchPopup();
    Operator().Queued().Select("clbItems", 2);
    Operator().Queued().PressKey(ui::keys::kSpace);
    Operator().Queued().PressKey(ui::keys::kReturn);
    Operator().PressKey(ui::keys::kSpace);

    // Stops here if no popup came, since the states below would only be default ones.
    ASSERT_TRUE(watched.opened);
    EXPECT_THAT(watched.list.items, ElementsAre("N1", "N2", "N3")) << "the notes of this payment type";
    EXPECT_THAT(watched.list.itemChecked, ElementsAre(false, true, false)) << "letter case ignored";
    // As wide as the notes list, opening upwards from its top.
    const ui::Rect notes = See("lbxSLNotes").bounds;
    EXPECT_EQ(watched.form.bounds.Width(), notes.Width());
    EXPECT_EQ(watched.form.bounds.left, notes.left);
    EXPECT_EQ(watched.form.bounds.bottom, notes.top - 2);

    EXPECT_EQ(blank.ServNotes, "N2,N3");
    EXPECT_THAT(See("lbxSLNotes").items, ElementsAre("N2", "N3"));
    EXPECT_TRUE(See("lbxSLNotes").focused);
}

// Starts from N1 and N3 ticked; Space at index 0 unticks N1, leaving "N3". The selected index 0
// thus stays while the note under it changes from N1 to N3.
TEST_F(ServiceFormKeys, AltDownOpensItToo) {
    service::tServiceMTF& blank = ShowWithNotes("N1,N3");
    Operator().Queued().Select("clbItems", 0);
    Operator().Queued().PressKey(ui::keys::kSpace);
    Operator().Queued().PressKey(ui::keys::kReturn);
    Operator().PressKey(ui::keys::kDown, ui::kAltKey);
    EXPECT_EQ(blank.ServNotes, "N3");
    EXPECT_EQ(See("lbxSLNotes").selected, 0) << "the selection stays where it was";
}

// Only Alt alone with Down opens the catalogue. With no modal loop to run the posted closure,
// `opened` keeps its false.
TEST_F(ServiceFormKeys, OtherDownsMoveTheSelectionOnly) {
    service::tServiceMTF& blank = ShowWithNotes("N1,N3");
    WatchPopup();
    Operator().PressKey(ui::keys::kDown, ui::kAltKey | ui::kCtrlKey);
    Operator().PressKey(ui::keys::kDown);
    EXPECT_FALSE(watched.opened);
    EXPECT_EQ(See("lbxSLNotes").selected, 1);
    EXPECT_EQ(blank.ServNotes, "N1,N3");
}

// N2 is ticked before Esc, so an ignored cancel would show up as "N1,N2".
TEST_F(ServiceFormKeys, ACancelledCatalogueChangesNothing) {
    service::tServiceMTF& blank = ShowWithNotes("N1");
    Operator().Queued().Select("clbItems", 1);
    Operator().Queued().PressKey(ui::keys::kSpace);
    Operator().Queued().PressKey(ui::keys::kEscape);
    Operator().PressKey(ui::keys::kSpace);
    EXPECT_EQ(blank.ServNotes, "N1");
    EXPECT_TRUE(Form().IsVisible()) << "the popup's Esc does not reach the form";
}

// The host shows another blank while the list is open: the choice made from the first
// blank's catalogue goes to neither.
TEST_F(ServiceFormKeys, AChoiceGoesNowhereWhenAnotherBlankWasShownMeanwhile) {
    service::tServiceMTF& first = ShowWithNotes("N1");
    const pt_handle other = CreateBlank();
    BlankOf(other)->ServNotes = "X9";
    // Runs inside the popup's loop, before the queued tick and Return, so the form's blank changes
    // between opening and confirming. Capturing by reference works because PressKey returns only
    // after that loop.
    Form().GetApplication().Post([&] { ShowBlank(other); });
    Operator().Queued().Select("clbItems", 1);
    Operator().Queued().PressKey(ui::keys::kSpace);
    Operator().Queued().PressKey(ui::keys::kReturn);
    Operator().PressKey(ui::keys::kSpace);

    EXPECT_EQ(Form().CurrentBlank(), BlankOf(other));
    EXPECT_EQ(BlankOf(other)->ServNotes, "X9");
    EXPECT_EQ(first.ServNotes, "N1");
}

// The choice is confirmed unchanged, with N1 still ticked. The memo text must reach the blank all
// the same, or a refresh from the blank could wipe it.
TEST_F(ServiceFormKeys, ConfirmingStoresTheFormFirst) {
    service::tServiceMTF& blank = ShowWithNotes("N1");
    Form().mmNotes->SetText("typed before");
    Operator().Queued().PressKey(ui::keys::kReturn);
    Operator().PressKey(ui::keys::kSpace);
    EXPECT_EQ(blank.Notes, "typed before");
    EXPECT_EQ(blank.ServNotes, "N1");
}

// The selection is kept by index, cut to the new count. Dropping N3 at index 2 leaves two notes
// and index 1; dropping N1 at index 0 leaves index 0, now on N2.
TEST_F(ServiceFormKeys, BackspaceDropsTheSelectedNote) {
    service::tServiceMTF& blank = ShowWithNotes("N1,N2,N3");
    ASSERT_EQ(See("lbxSLNotes").selected, 0) << "entering the list selects its first note";

    // (End and Home are the menu's shortcuts: the list moves with Up and Down here.)
    Operator().PressKey(ui::keys::kDown);
    Operator().PressKey(ui::keys::kDown);
    Operator().PressKey(ui::keys::kBack);
    EXPECT_EQ(blank.ServNotes, "N1,N2");
    EXPECT_THAT(See("lbxSLNotes").items, ElementsAre("N1", "N2"));
    EXPECT_EQ(See("lbxSLNotes").selected, 1) << "the new last note";

    Operator().PressKey(ui::keys::kUp);
    Operator().PressKey(ui::keys::kBack);
    EXPECT_EQ(blank.ServNotes, "N2");
    EXPECT_EQ(See("lbxSLNotes").selected, 0) << "the note now at that place";

    Operator().PressKey(ui::keys::kBack);
    EXPECT_EQ(blank.ServNotes, "");
    EXPECT_THAT(See("lbxSLNotes").items, IsEmpty());
    EXPECT_EQ(See("lbxSLNotes").selected, -1) << "the only note gone, nothing is selected";

    // Backspace on an empty list, with index -1, must change nothing and leave the form open.
    Operator().PressKey(ui::keys::kBack);
    EXPECT_EQ(blank.ServNotes, "");
    EXPECT_TRUE(Form().IsVisible());
}

TEST_F(ServiceFormKeys, LeavingTheNotesListDeselects) {
    ShowWithNotes("N1,N2");
    Operator().PressKey(ui::keys::kDown);
    ASSERT_EQ(See("lbxSLNotes").selected, 1);
    Operator().Focus("edDestPhones");
    EXPECT_EQ(See("lbxSLNotes").selected, -1);
    // Coming back starts at the first note again; the earlier index 1 is not remembered.
    Operator().Focus("lbxSLNotes");
    EXPECT_EQ(See("lbxSLNotes").selected, 0);
}

TEST_F(ServiceFormKeys, NotesKeysNeedABlank) {
    ShowWithNotes("N1");
    ASSERT_TRUE(Send(reference, PM_HIDE_BLANK, Message(9)).result);
    ASSERT_EQ(Form().CurrentBlank(), nullptr);
    // Hiding the blank emptied the list, so a note is put in by hand to give Backspace something
    // it could wrongly drop.
    Form().lbxSLNotes->Items().Add("N1");
    Form().lbxSLNotes->SetItemIndex(0);
    ui::Key key = ui::keys::kBack;
    // Called directly, as the form is hidden. The handler takes the key by reference, so an
    // unaltered value shows that it left the key alone.
    Form().lbxSLNotes->OnKeyDown(*Form().lbxSLNotes, key, 0);
    EXPECT_EQ(key, ui::keys::kBack) << "not used";
    EXPECT_EQ(Form().lbxSLNotes->Items().Count(), 1);
}

TEST_F(ServiceFormKeys, EscClosesAnOpenChannelListFirst) {
    number_channels.channels = {12};
    channel_info[{12, HR_CHANNEL_INFO_NAME}] = "A";
    reference = CreateAndShow();
    DropDownChannels();
    ASSERT_TRUE(See("cmbChannel").droppedDown);
    // Forgets the requests made by showing and dropping down, so that a forwarded key could only
    // come from the Esc below.
    host.ClearRecords();

    Operator().PressKey(ui::keys::kEscape);
    EXPECT_FALSE(See("cmbChannel").droppedDown);
    EXPECT_TRUE(Form().IsVisible());
    EXPECT_NE(Form().CurrentBlank(), nullptr);
    EXPECT_THAT(Sent(HR_FORWARD_KEY), IsEmpty()) << "consumed";

    Operator().PressKey(ui::keys::kEscape);
    EXPECT_FALSE(Form().IsVisible()) << "then Esc is the form's again";
}

TEST_F(ServiceFormKeys, TabLeavesAMaskedEditWithTheCaretAtTheStart) {
    CreateAndShow();
    for (ui::MaskEdit* edit : {Form().meOrderDate, Form().meOrderTime}) {
        SCOPED_TRACE(edit->Name());
        Operator().Focus(edit->Name());
        // Without a selection on entry, the checks for a caret at 0 and no selection would prove
        // nothing about Tab.
        ASSERT_GT(edit->SelLength(), 0) << "entering selects the text";
        Operator().PressKey(ui::keys::kTab);
        EXPECT_FALSE(edit->Focused());
        EXPECT_EQ(edit->SelStart(), 0);
        EXPECT_EQ(edit->SelLength(), 0);
    }
}

}  // namespace
}  // namespace pt::forms::test
