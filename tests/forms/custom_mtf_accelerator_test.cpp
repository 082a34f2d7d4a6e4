// Alt+character on the blank form: a label's accelerator focuses its focus control, a group
// box's its first usable child, a button's clicks it and a radio button's checks it. Before
// the focus moves so, the active control's exit hook runs for keyboard navigation.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "src/ui/button.h"
#include "src/ui/label.h"
#include "src/ui/panel.h"
#include "tests/forms/custom_mtf_keys_fixture.h"

namespace pt::forms::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Adds one control of each kind that takes an accelerator to the keys form, with edOne focused at
// the start. Exit hooks and clicks write to the same log, so its contents show both what ran and
// in which order.
class CustomMTFAccelerators : public CustomMTFKeysTest {
protected:
    void SetUp() override {
        CustomMTFKeysTest::SetUp();
        TfmCustomMTF& form = Form();
        ui::WinControl* page = form.tsMainFields;

        // The character after the ampersand is the accelerator, so this label answers to 2 and
        // leads to edTwo. The pointer is kept because a test later changes the label's focus
        // control.
        phone = &AddLabel(*page, "Label5", "&2.Телефон"_w1251, &Edit(1));
        AddLabel(*page, "Label14", "&9.Длит."_w1251, &Edit(2));

        notes = &ui::Create<ui::GroupBox>(form, "GroupBox1");
        notes->SetParent(page);
        notes->SetCaption(std::string("&Отметки"_w1251));
        notes->SetBounds(10, 150, 200, 100);
        // Creation order matters: the disabled and the hidden edit come before lbNotes, so
        // reaching it proves that both are skipped, and lbLast after it proves that the search
        // stops at the first usable child.
        for (const char* name : {"lbDisabled", "lbHidden", "lbNotes", "lbLast"}) {
            auto& child = ui::Create<ui::Edit>(form, name);
            child.SetParent(notes);
        }
        form.Get<ui::Edit>("lbDisabled").SetEnabled(false);
        form.Get<ui::Edit>("lbHidden").SetVisible(false);

        button = &ui::Create<ui::Button>(form, "btnSend");
        button->SetParent(page);
        button->SetCaption(std::string("&Послать"_w1251));
        button->OnClick = [this](ui::Control&) { log.push_back("clicked"); };
        radio = &ui::Create<ui::RadioButton>(form, "rbUrgent");
        radio->SetParent(page);
        radio->SetCaption(std::string("&Срочно"_w1251));
        // Logged so that a test can show that the accelerator checks the button without raising
        // its click.
        radio->OnClick = [this](ui::Control&) { log.push_back("radio clicked"); };

        ShowKeysBlank();
        Operator().Focus(Path("edOne"));
        LogExits(Edit(0));
        // Drops whatever the set-up itself logged, so each test starts from an empty log.
        log.clear();
    }
    ui::Label& AddLabel(ui::WinControl& parent, const char* name, std::string_view caption, ui::WinControl* focus) {
        auto& label = ui::Create<ui::Label>(Form(), name);
        label.SetParent(&parent);
        label.SetCaption(std::string(caption));
        label.SetFocusControl(focus);
        return label;
    }
    // Gives an empty name when no control is active, so a lost focus shows up as a failed
    // comparison and not as a null dereference.
    std::string Focused() const {
        ui::WinControl* active = Form().ActiveControl();
        return active ? active->Name() : "";
    }

    ui::Label* phone = nullptr;
    ui::GroupBox* notes = nullptr;
    ui::Button* button = nullptr;
    ui::RadioButton* radio = nullptr;
};

TEST_F(CustomMTFAccelerators, LabelFocusesItsControlAfterTheActiveControlsHook) {
    Operator().PressKey('2', ui::kAltKey);

    EXPECT_EQ(Focused(), "edTwo");
    EXPECT_THAT(log, ElementsAre("edOne:0")) << "reason 0, and not again as the focus leaves";
    EXPECT_THAT(ForwardedKeys(), IsEmpty()) << "Alt keys are not offered to the host";
}

TEST_F(CustomMTFAccelerators, CaptionsAreComparedInUpperCaseCyrillicIncluded) {
    // In Windows-1251 a Cyrillic letter is one byte, so index 0 is the whole character. It is
    // lower case here while the group box's caption has the capital letter.
    const char lower_o = "о"_w1251[0];
    Operator().AltChar(lower_o);
    EXPECT_EQ(Focused(), "lbNotes") << "the group box's first child that is enabled and visible";
    EXPECT_THAT(log, ElementsAre("edOne:0"));
}

TEST_F(CustomMTFAccelerators, LabelWithoutAUsableFocusControlMatchesButMovesNothing) {
    // Three ways for a target to be unusable, one after the other: hidden, not set, and disabled.
    // HandleAccelerator is called directly because its result tells a match that moved nothing
    // from no match at all, which the focus alone cannot show.
    Edit(2).SetVisible(false);
    EXPECT_TRUE(Form().HandleAccelerator(Form(), '9'));
    phone->SetFocusControl(nullptr);
    EXPECT_TRUE(Form().HandleAccelerator(Form(), '2'));
    Edit(1).SetEnabled(false);
    phone->SetFocusControl(&Edit(1));
    EXPECT_TRUE(Form().HandleAccelerator(Form(), '2'));

    EXPECT_EQ(Focused(), "edOne");
    EXPECT_THAT(log, IsEmpty()) << "no target, no hook";
}

TEST_F(CustomMTFAccelerators, ButtonIsClickedAndRadioButtonCheckedWhereTheyStand) {
    // The lower-case letter matches the capital in the button's caption. The click runs while the
    // focus stays on edOne, so no exit hook is logged beside it.
    Operator().AltChar("п"_w1251[0]);
    EXPECT_THAT(log, ElementsAre("clicked"));
    EXPECT_EQ(Focused(), "edOne");

    log.clear();
    Operator().AltChar("С"_w1251[0]);
    EXPECT_TRUE(radio->Checked());
    EXPECT_THAT(log, IsEmpty()) << "checked only: no click, no hook, no focus change";
    EXPECT_EQ(Focused(), "edOne");
}

TEST_F(CustomMTFAccelerators, UnusableMatchEndsTheSearchWithoutActing) {
    // A disabled or hidden control that carries the character itself still counts as the match, so
    // the result is true although nothing is clicked, checked or focused.
    button->SetEnabled(false);
    EXPECT_TRUE(Form().HandleAccelerator(Form(), "П"_w1251[0]));
    radio->SetVisible(false);
    EXPECT_TRUE(Form().HandleAccelerator(Form(), "С"_w1251[0]));
    notes->SetEnabled(false);
    EXPECT_TRUE(Form().HandleAccelerator(Form(), "О"_w1251[0]));

    EXPECT_THAT(log, IsEmpty());
    EXPECT_FALSE(radio->Checked());
    EXPECT_EQ(Focused(), "edOne");
}

TEST_F(CustomMTFAccelerators, HiddenOrDisabledContainersAreNotSearched) {
    EXPECT_FALSE(Form().HandleAccelerator(Form(), 'Z')) << "nothing carries &Z";
    // Disabling the page hides its labels from the search, so the result is false. This differs
    // from a disabled control that carries the character itself, which ends the search with true.
    Form().tsMainFields->SetEnabled(false);
    EXPECT_FALSE(Form().HandleAccelerator(Form(), '2'));
    Form().tsMainFields->SetEnabled(true);
    // Searching from one control covers only its tree.
    EXPECT_FALSE(Form().HandleAccelerator(*Form().pnlHeader, '2'));
    // The same character is found once the search starts from the page that holds the label, which
    // shows that the header's miss came from the starting point and not from the label.
    EXPECT_TRUE(Form().HandleAccelerator(*Form().tsMainFields, '2'));
    EXPECT_EQ(Focused(), "edTwo");
}

TEST_F(CustomMTFAccelerators, ViewOnlyBlankOffersOnlyTheHistoryPage) {
    // A fresh blank of the same kind supplies a valid record text, so the form is shown from a
    // stored record and not as a new blank.
    auto stored = keys_kind.Create(0, 0, -1, -1);
    const std::string record = dynamic_cast<KeysBlank&>(*stored).SaveToText();
    // The message is a 21-byte head, the record text and one more byte. The head holds the text's
    // length at offset 13 and its start, 21, at offset 17: a record of 100 bytes makes a message
    // of 122.
    Message show(21 + record.size() + 1);
    show.I32(13, std::int32_t(record.size())).I32(17, 21).Raw(21, record);
    ASSERT_TRUE(host.Send(0, PM_SHOW_BLANK_RECORD, show).result);
    // Showing the record may log on its own, so only what the key press causes is left to check.
    log.clear();

    Operator().AltChar('2');

    EXPECT_NE(Focused(), "edTwo") << "the main page is disabled for a stored record";
    EXPECT_THAT(log, IsEmpty());
}

}  // namespace
}  // namespace pt::forms::test
