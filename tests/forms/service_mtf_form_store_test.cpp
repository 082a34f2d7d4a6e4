// Storing the service form into its blank when the host asks the blank for the form's fields
// (PM_EVENT_20): the numbers, the chosen channel (whose name becomes the number when
// there is none), the ordered duration (never below the time talked), the ordered date and
// time (today and now standing in for what is not one), the notes and the memo.
#include <gmock/gmock.h>

#include <functional>
#include <string>

#include "src/base/date_time.h"
#include "src/base/win1251.h"
#include "tests/forms/service_mtf_form_fixture.h"

namespace pt::forms::test {
namespace {

class ServiceFormStore : public ServiceFormTest {
protected:
    void SetUp() override {
        ServiceFormTest::SetUp();
        number_channels.channels = {12, 7};
        channel_info[{12, HR_CHANNEL_INFO_NAME}] = "ТВЕРЬ-1"_w1251;
        channel_info[{7, HR_CHANNEL_INFO_NAME}] = "МОСКВА"_w1251;
    }
    // The blank shown, with the called numbers given.
    service::tServiceMTF& ShowWith(const std::string& phones) {
        reference = CreateBlank();
        BlankOf(reference)->DestPhones = phones;
        ShowBlank(reference);
        return *BlankOf(reference);
    }
    // Picks the channel list's item that begins with `prefix`, as the operator does.
    static void ChooseChannel(std::string_view prefix) {
        DropDownChannels();
        const std::vector<std::string> items = See("cmbChannel").items;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].starts_with(prefix)) return Operator().Select("cmbChannel", int(i));
        ADD_FAILURE() << "no channel item " << prefix;
    }
    // The host has the blank take the form's fields.
    void Store() { ASSERT_TRUE(Send(reference, PM_EVENT_20, Message(13)).result); }

    pt_handle reference = 0;
};

// However the fields are taken (the host asking, or the form letting the blank go, which
// stores once even though its hide event unbinds again), the channel survives the refresh
// that making its name the number causes.
TEST_F(ServiceFormStore, AChannelChosenWithoutANumberMakesItsNameTheNumber) {
    const struct {
        const char* how;
        std::function<void()> store;
    } ways[] = {
        {"PM_EVENT_20", [this] { Store(); }},
        {"PM_HIDE_BLANK", [this] { ASSERT_TRUE(Send(reference, PM_HIDE_BLANK, Message(9)).result); }},
        {"PM_HIDE_FORM", [this] { ASSERT_TRUE(Send(0, PM_HIDE_FORM, Message(9)).result); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        service::tServiceMTF& blank = ShowWith("");
        ChooseChannel("  12");
        ASSERT_EQ(See("cmbChannel").text, "  12 {ТВЕРЬ-1}"_w1251);
        way.store();
        EXPECT_EQ(blank.DestPhones, "ТВЕРЬ-1"_w1251);
        EXPECT_EQ(blank.NumLKB, 12);
    }
}

TEST_F(ServiceFormStore, AChannelChosenForANumberLeavesTheNumber) {
    service::tServiceMTF& blank = ShowWith("5551");
    ChooseChannel("   7");
    Store();
    EXPECT_EQ(blank.DestPhones, "5551");
    EXPECT_EQ(blank.NumLKB, 7);
}

TEST_F(ServiceFormStore, NoChannelIsMinusOne) {
    struct Case {
        const char* what;
        bool choose_empty;
        bool hidden;
    };
    for (const Case c : {Case{"the empty choice", true, false}, Case{"untouched", false, false},
                         Case{"channel box hidden", false, true}}) {
        SCOPED_TRACE(c.what);
        service::tServiceMTF& blank = ShowWith("5551");
        blank.NumLKB = 3;
        if (c.choose_empty) {
            DropDownChannels();
            Operator().Select("cmbChannel", 0);
        }
        if (c.hidden) {
            Form().cmbChannel->SetText("  12 {ТВЕРЬ-1}"_w1251.data());
            Form().cmbChannel->SetVisible(false);
        }
        Store();
        EXPECT_EQ(blank.NumLKB, -1);
    }
}

TEST_F(ServiceFormStore, TheMemoTypedIsKeptWhenTheChannelSetsTheNumber) {
    service::tServiceMTF& blank = ShowWith("");
    ChooseChannel("  12");
    Operator().Select("tbsPages", 1);
    Operator().Focus("mmNotes");
    Operator().Type("call back");
    Operator().Select("tbsPages", 0);
    Operator().Focus("meOrderTime");
    Operator().Type("2359");
    Store();
    EXPECT_EQ(blank.DestPhones, "ТВЕРЬ-1"_w1251);
    EXPECT_EQ(blank.Notes, "call back");
    // The refresh that setting the number causes shows what was stored, so storing again
    // keeps it.
    EXPECT_EQ(See("mmNotes").text, "call back");
    const double stored_time = blank.ProcTime;
    Store();
    EXPECT_EQ(blank.Notes, "call back");
    EXPECT_EQ(blank.ProcTime, stored_time);
    EXPECT_EQ(See("meOrderTime").text, "23:59");
}

TEST_F(ServiceFormStore, NumbersNotesAndMemoAreCopiedAsShown) {
    reference = CreateBlank();
    service::tServiceMTF& blank = *BlankOf(reference);
    blank.ServNotes = "N1,N2";
    ShowBlank(reference);
    Form().edDestPhones->SetText("5551 , 5552");
    Form().mmNotes->SetText("a\r\nb");
    Store();
    EXPECT_EQ(blank.DestPhones, "5551 , 5552") << "copied, not set through the blank";
    EXPECT_EQ(blank.ServNotes, "N1,N2");
    EXPECT_EQ(blank.Notes, "a\r\nb");
}

TEST_F(ServiceFormStore, TheOrderedDurationIsNeverSetBelowTheTimeTalked) {
    struct Case {
        std::int32_t talked;
        const char* shown;
        std::int32_t expected;
    };
    const Case cases[] = {
        {0, "  5м. 7с.", 307},
        {0, "   м.  с.", -1},     // the empty mask holds no duration, not one of 0 seconds
        {5, "   м.  с.", 600},    // ... which is not stored once something was talked
        {307, "  5м. 7с.", 307},  // as long as the talk is enough
        {308, "  5м. 7с.", 600},  // shorter than the talk: left as it was
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.talked);
        service::tServiceMTF& blank = ShowWith("5551");
        blank.OrderDuration = 600;
        SetTalkDuration(reference, c.talked);
        Form().meZakDur->SetText(base::Utf8ToCp1251(c.shown));
        Store();
        EXPECT_EQ(blank.OrderDuration, c.expected);
    }
}

// The hidden duration field round-trips: an order without a duration keeps none.
TEST_F(ServiceFormStore, AnOrderWithoutADurationKeepsNoneWhenStored) {
    service::tServiceMTF& blank = ShowWith("5551");
    ASSERT_EQ(blank.OrderDuration, -1);
    Store();
    EXPECT_EQ(blank.OrderDuration, -1);
}

TEST_F(ServiceFormStore, AnInvalidDateIsTodayAndAnInvalidTimeIsNow) {
    const double today = base::EncodeDate(2024, 3, 15);
    const double march16 = base::EncodeDate(2024, 3, 16);
    const double now_time = kNow - today;
    struct Case {
        const char* date;
        const char* time;
        double expected;
    };
    const Case cases[] = {
        {"16.03.2024", "08:05", march16 + base::EncodeTime(8, 5, 0, 0)},
        {"31.02.2024", "08:05", today + base::EncodeTime(8, 5, 0, 0)},
        {"16.03.2024", "25:00", march16 + now_time},
        {"  .  .    ", "  :  ", kNow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.date) + " " + c.time);
        service::tServiceMTF& blank = ShowWith("5551");
        Form().meOrderDate->SetText(c.date);
        Form().meOrderTime->SetText(c.time);
        Store();
        EXPECT_NEAR(blank.ProcTime, c.expected, 1e-9);
    }
}

}  // namespace
}  // namespace pt::forms::test
