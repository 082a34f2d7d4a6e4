// Loading the service form from its blank: the called numbers, call B's channel as the host
// names it, the ordered date, time and duration, the notes (with the selection kept within
// the list), the talk, the memo and the blank's display text; and the empty form once the
// blank is gone.
#include <gmock/gmock.h>

#include <string>

#include "src/base/date_time.h"
#include "src/forms/date_time_text.h"
#include "tests/forms/service_mtf_form_fixture.h"

namespace pt::forms::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// 16 March 2024, 08:05:00: a day after kNow.
const double kOrdered = base::EncodeDateTime({2024, 3, 16, 8, 5, 0, 0});

// Fills a blank or a stored record, shows it and compares what the controls say. StoredRecord
// builds its text by saving a real blank, so the tests follow the whole way from saving through
// restoring to display. The host's answers about call B and its channels must be set before
// showing, because the form asks for them while it loads. Tests that change the blank afterwards
// use its setters, which refresh the form; writing a field alone is enough only before the blank
// is shown.
class ServiceFormLoad : public ServiceFormTest {
protected:
    // A stored service blank as the host hands it back: numbers, notes, memo, ordered time and
    // duration, 75 seconds talked.
    std::string StoredRecord() {
        // The account's catalogue offers the notes, so that restoring keeps them.
        tariff.catalogue = {{1001, "N1", ""}, {1002, "N2", ""}, {1003, "N3", ""}};
        const pt_handle source = CreateBlank();
        service::tServiceMTF* blank = BlankOf(source);
        blank->DestPhones = "5551,5552";
        blank->ServNotes = "N1,N2,N3";
        blank->Notes = "first line\r\nsecond line";
        blank->ProcTime = kOrdered;
        // 307 seconds are 5 minutes and 7 seconds, and the 75 below are 1 minute and 15. Neither
        // is a whole minute, so both parts of each text are tested.
        blank->OrderDuration = 307;
        blank->TalkDuration = 75;
        const std::string text = SavedText(source);
        // Comes after the saving, so that the requests made for this source blank are not counted
        // with those of the blank under test.
        host.ClearRecords();
        return text;
    }
    // The HR_GET_CHANNEL_INFO requests: (channel, kind).
    std::vector<std::pair<std::int32_t, std::int32_t>> ChannelInfoAsked() const {
        std::vector<std::pair<std::int32_t, std::int32_t>> asked;
        // The channel is the 32-bit number at byte 9 of the request, the kind the one at byte 13.
        // The pairs keep the order in which the host was asked.
        for (const Request& r : host.RequestsOf(HR_GET_CHANNEL_INFO)) asked.emplace_back(r.View().I32(9), r.View().I32(13));
        return asked;
    }
};

TEST_F(ServiceFormLoad, ShowsAStoredServiceBlank) {
    call_b.present = true;
    call_b.channel = 12;
    channel_info[{12, HR_CHANNEL_INFO_NAME}] = "ТВЕРЬ-1"_w1251;
    const pt_handle reference = CreateAndShow(StoredRecord());
    ASSERT_TRUE(Form().IsVisible());
    // Pushed once the form is up, so this covers a change of text on a shown blank;
    // ShowsTheBlanksDisplayTextAsLoaded covers text that was there before.
    BlankOf(reference)->SetDisplayText("  <b>panel</b>\r\n");

    EXPECT_EQ(See("edDestPhones").text, "5551,5552");
    EXPECT_EQ(See("cmbChannel").text, "12 {ТВЕРЬ-1}"_w1251);
    // One question about the channel and one about its name are enough for a whole load; a second
    // would mean that the form loads twice.
    EXPECT_EQ(CountOf(HR_CALL_GET_CHANNEL, service::testing::kCallB), 1u);
    EXPECT_THAT(ChannelInfoAsked(), ElementsAre(std::pair{12, HR_CHANNEL_INFO_NAME}));
    EXPECT_EQ(See("meOrderDate").text, "16.03.2024");
    EXPECT_EQ(See("meOrderTime").text, "08:05");
    // The mask keeps three places for minutes and two for seconds, filled with spaces and not
    // zeros, so 5 and 7 have their padding in front.
    EXPECT_EQ(See("meZakDur").text, "  5м. 7с."_w1251);
    EXPECT_THAT(See("lbxSLNotes").items, ElementsAre("N1", "N2", "N3"));
    EXPECT_EQ(See("lbxSLNotes").selected, -1) << "the notes list is not the active control";
    EXPECT_EQ(See("lblTalkInfo").caption, "Разговор    1м.15с."_w1251);
    // The talk starts at the later of the ordered time and now.
    EXPECT_EQ(See("lblTalkDate").caption, "16.03.2024 08:05");
    EXPECT_THAT(See("mmNotes").items, ElementsAre("first line", "second line"));
    std::string text;
    Form().GetBlankText(text);
    EXPECT_EQ(text, "<b>panel</b>") << "the display text as pushed, trimmed";
    // Filling the edits from the blank must not count as typing, or leaving a field could store it
    // as the operator's change.
    for (const char* edit : {"edDestPhones", "meOrderDate", "meOrderTime", "meZakDur", "mmNotes"})
        EXPECT_FALSE(See(edit).modified) << edit;
}

TEST_F(ServiceFormLoad, ShowsTheBlanksDisplayTextAsLoaded) {
    const pt_handle reference = CreateBlank();
    BlankOf(reference)->DisplayText = "\t<i>account</i>  ";
    ShowBlank(reference);
    std::string text;
    Form().GetBlankText(text);
    EXPECT_EQ(text, "<i>account</i>");
}

// Channel 0 is a real channel and is shown, while -1 means none. A channel without a name keeps
// its empty braces, and without an answer or a call B the text is empty, though box and label stay
// visible.
TEST_F(ServiceFormLoad, ChannelTextOnlyForACallBWhoseChannelTheHostGives) {
    struct Case {
        const char* what;
        bool present;
        bool answers;
        std::int32_t channel;
        bool named;
        // A std::string, so that it copies the characters: the converted literals in the table are
        // temporaries, and a plain pointer into them would outlive them.
        std::string expected;
    };
    const Case cases[] = {
        {"named channel", true, true, 0, true, "0 {ЛИНИЯ}"_w1251.data()},
        {"unnamed channel", true, true, 12, false, "12 {}"},
        {"no channel", true, true, -1, true, ""},
        {"unanswered call", true, false, 12, true, ""},
        {"no call B", false, true, 12, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        call_b.present = c.present;
        call_b.answers = c.answers;
        call_b.channel = c.channel;
        // Names left from an earlier case would otherwise remain; the unnamed case relies on
        // channel 12 having no entry.
        channel_info.clear();
        if (c.named) channel_info[{c.channel, HR_CHANNEL_INFO_NAME}] = "ЛИНИЯ"_w1251;
        CreateAndShow();
        EXPECT_EQ(See("cmbChannel").text, c.expected);
        EXPECT_TRUE(See("cmbChannel").visible);
        EXPECT_TRUE(See("lblChannel").visible);
    }
}

TEST_F(ServiceFormLoad, DurationAndTalkFollowTheBlank) {
    struct Case {
        std::int32_t ordered;
        std::int32_t talked;
        std::string duration;
        std::string talk;
    };
    // An ordered duration of -1 means none and leaves the mask empty, while 0 is shown as zeros.
    // 59999 is 999 * 60 + 59, the most that three places for minutes can show. Talk minutes are
    // not turned into hours, so 3600 seconds read 60м.00с., and no talk gives no text.
    const Case cases[] = {
        {-1, 0, "   м.  с."_w1251.data(), ""},
        {0, 1, "  0м. 0с."_w1251.data(), "Разговор    0м.01с."_w1251.data()},
        {59999, 3600, "999м.59с."_w1251.data(), "Разговор   60м.00с."_w1251.data()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ordered);
        const pt_handle reference = CreateBlank();
        BlankOf(reference)->OrderDuration = c.ordered;
        // An hour before now, 09:10 against 10:10, so the start of the talk has to come from the
        // clock and not from the order.
        BlankOf(reference)->ProcTime = kNow - 60 * kMinute;
        SetTalkDuration(reference, c.talked);
        ShowBlank(reference);
        EXPECT_EQ(See("meZakDur").text, c.duration);
        EXPECT_EQ(See("lblTalkInfo").caption, c.talk);
        // The talk starts now when the order was for earlier.
        EXPECT_EQ(See("lblTalkDate").caption, c.talk.empty() ? "" : "15.03.2024 10:10");
    }
}

// Two Downs from the first note reach index 2. Cutting the list to two notes brings it to 1, and a
// longer list does not bring 2 back: index 1 stays, now on N1.
TEST_F(ServiceFormLoad, NoteSelectionStaysWithinTheListOnlyWhileItHasTheFocus) {
    const pt_handle reference = CreateBlank();
    service::tServiceMTF* blank = BlankOf(reference);
    blank->ServNotes = "N1,N2,N3";
    ShowBlank(reference);
    Operator().Focus("lbxSLNotes");
    Operator().PressKey(ui::keys::kDown);
    Operator().PressKey(ui::keys::kDown);
    ASSERT_EQ(See("lbxSLNotes").selected, 2);

    blank->SetServNotes("N1,N2");
    EXPECT_THAT(See("lbxSLNotes").items, ElementsAre("N1", "N2"));
    EXPECT_EQ(See("lbxSLNotes").selected, 1) << "the index is kept below the count";
    blank->SetServNotes("N3,N1,N2");
    EXPECT_EQ(See("lbxSLNotes").selected, 1);

    Operator().Focus("edDestPhones");
    EXPECT_EQ(See("lbxSLNotes").selected, -1);
    blank->SetServNotes("N1");
    EXPECT_EQ(See("lbxSLNotes").selected, -1) << "not applied while another control is active";
}

TEST_F(ServiceFormLoad, TheFormIsEmptiedWhenItsBlankGoes) {
    call_b.present = true;
    call_b.channel = 12;
    channel_info[{12, HR_CHANNEL_INFO_NAME}] = "ТВЕРЬ-1"_w1251;
    const pt_handle reference = CreateAndShow(StoredRecord());
    // Fills the channel list, so that finding it empty later shows that it was cleared.
    DropDownChannels();
    ASSERT_THAT(See("cmbChannel").items, ::testing::Not(IsEmpty()));

    ASSERT_TRUE(Send(reference, PM_HIDE_BLANK, Message(9)).result);
    ASSERT_FALSE(Form().IsVisible());
    // From here the controls are read directly, as the form is hidden.
    TfmServiceMTF& form = Form();
    EXPECT_EQ(form.edDestPhones->Text(), "");
    EXPECT_EQ(form.cmbChannel->Text(), "");
    EXPECT_EQ(form.cmbChannel->Items().Count(), 0);
    EXPECT_TRUE(form.cmbChannel->Visible());
    EXPECT_EQ(form.meOrderDate->Text(), "15.03.2024") << "today";
    EXPECT_EQ(form.meOrderTime->Text(), "10:10") << "now";
    // The same empty mask as for a duration of -1; the 307 seconds of the record must not stay
    // behind.
    EXPECT_EQ(form.meZakDur->Text(), "   м.  с."_w1251);
    EXPECT_EQ(form.lbxSLNotes->Items().Count(), 0);
    EXPECT_FALSE(form.edDestPhones->Modified());
}

}  // namespace
}  // namespace pt::forms::test
