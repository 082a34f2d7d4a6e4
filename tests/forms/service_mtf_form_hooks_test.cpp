// The service form's exit hooks: leaving the called numbers after typing sets them on the
// blank (a stray comma dropped), empties the channel list and refreshes the form; leaving the
// ordered date or time after typing sets the ordered time, never earlier than the taking.
#include <gmock/gmock.h>

#include <string>

#include "src/base/date_time.h"
#include "tests/forms/service_mtf_form_fixture.h"

namespace pt::forms::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ServiceFormHooks : public ServiceFormTest {
protected:
    service::tServiceMTF& ShowWith(const std::string& phones) {
        reference = CreateBlank();
        BlankOf(reference)->DestPhones = phones;
        BlankOf(reference)->ProcTime = kNow;
        ShowBlank(reference);
        return *BlankOf(reference);
    }
    // Clicks into `control`, types `text` over its selection, and clicks into `next`.
    static void TypeInto(std::string_view control, std::string_view text, std::string_view next) {
        Operator().Focus(control);
        Operator().Type(text);
        Operator().Focus(next);
    }

    pt_handle reference = 0;
};

TEST_F(ServiceFormHooks, TypedNumbersGoToTheBlankWithoutAStrayComma) {
    number_channels.channels = {12};
    channel_info[{12, HR_CHANNEL_INFO_NAME}] = "ТВЕРЬ-1"_w1251;
    service::tServiceMTF& blank = ShowWith("");
    DropDownChannels();
    Operator().Select("cmbChannel", 1);
    ASSERT_THAT(See("cmbChannel").items, ::testing::SizeIs(2));

    TypeInto("edDestPhones", "5551, 5552,", "meOrderDate");

    EXPECT_EQ(blank.DestPhones, "5551,5552");
    EXPECT_EQ(blank.AddedDestPhones, "5551,5552") << "set through the blank";
    EXPECT_THAT(See("cmbChannel").items, IsEmpty()) << "the channels were those of the old number";
    EXPECT_EQ(See("cmbChannel").text, "");
    EXPECT_EQ(See("edDestPhones").text, "5551,5552") << "the form shows the blank's list again";
    EXPECT_FALSE(See("edDestPhones").modified);
}

// Each hook refreshes the whole form from the blank; what was typed elsewhere and not yet
// stored (the memo, the other of date and time) goes into the blank first, not away.
TEST_F(ServiceFormHooks, WhatWasTypedElsewhereSurvivesTheHooksRefresh) {
    service::tServiceMTF& blank = ShowWith("5551");
    Operator().Select("tbsPages", 1);
    TypeInto("mmNotes", "call back", "mmNotes");
    Operator().Select("tbsPages", 0);
    TypeInto("edDestPhones", "5552", "meOrderTime");
    EXPECT_EQ(blank.DestPhones, "5552");
    EXPECT_EQ(See("mmNotes").text, "call back");
    EXPECT_EQ(blank.Notes, "call back");

    Operator().Type("2359");
    Operator().Focus("meOrderDate");
    EXPECT_EQ(See("meOrderTime").text, "23:59");
    EXPECT_EQ(See("mmNotes").text, "call back");
    EXPECT_EQ(See("edDestPhones").text, "5552");
}

TEST_F(ServiceFormHooks, NumbersLeftUntypedOrUnchangedAreNotSetAgain) {
    service::tServiceMTF& blank = ShowWith("5551");
    // The blank's list changes behind the form; leaving the untouched field keeps it.
    blank.DestPhones = "7777";
    Operator().Focus("edDestPhones");
    Operator().Focus("meOrderDate");
    EXPECT_EQ(blank.DestPhones, "7777");

    // Typed, but the same text as the blank's: nothing set, nothing refreshed.
    blank.DestPhones = "5551";
    blank.AddedDestPhones = "untouched";
    Form().edDestPhones->SetText({});
    TypeInto("edDestPhones", "5551", "meOrderDate");
    EXPECT_EQ(blank.AddedDestPhones, "untouched");
    EXPECT_FALSE(See("edDestPhones").modified);
}

TEST_F(ServiceFormHooks, AnOrderedTimeEarlierThanTheTakingMovesUpToIt) {
    struct Case {
        const char* control;
        const char* typed;
        double expected;
        const char* date_shown;
        const char* time_shown;
    };
    const double today = base::EncodeDate(2024, 3, 15);
    const Case cases[] = {
        {"meOrderTime", "0900", kOrderTime, "15.03.2024", "09:40"},
        {"meOrderTime", "1130", today + base::EncodeTime(11, 30, 0, 0), "15.03.2024", "11:30"},
        {"meOrderDate", "16032024", today + 1 + base::EncodeTime(10, 10, 0, 0), "16.03.2024", "10:10"},
        {"meOrderDate", "14032024", kOrderTime, "15.03.2024", "09:40"},
        // Not a date: today, at the time shown.
        {"meOrderDate", "3102", today + base::EncodeTime(10, 10, 0, 0), "15.03.2024", "10:10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " " + c.typed);
        service::tServiceMTF& blank = ShowWith("5551");
        TypeInto(c.control, c.typed, "edDestPhones");
        EXPECT_NEAR(blank.ProcTime, c.expected, 1e-9);
        EXPECT_EQ(See("meOrderDate").text, c.date_shown);
        EXPECT_EQ(See("meOrderTime").text, c.time_shown);
        EXPECT_FALSE(See(c.control).modified);
    }
}

TEST_F(ServiceFormHooks, AnUntouchedDateOrTimeSetsNothing) {
    service::tServiceMTF& blank = ShowWith("5551");
    const double before = kOrderTime - 60 * kMinute;
    blank.ProcTime = before;
    Operator().Focus("meOrderDate");
    Operator().Focus("meOrderTime");
    Operator().Focus("edDestPhones");
    EXPECT_EQ(blank.ProcTime, before) << "even an ordered time before the taking stays unless typed";
}

}  // namespace
}  // namespace pt::forms::test
