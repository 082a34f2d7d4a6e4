// The channel list of the service form: every drop-down asks the blank's session which
// channels reach the first called number (HR_GET_NUMBER_CHANNELS) and the host for each
// one's name (HR_GET_CHANNEL_INFO, kind 1); an empty choice comes first, unnamed channels are
// left out, and what the host claims beyond the room asked for is not read.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "tests/forms/service_mtf_form_fixture.h"

namespace pt::forms::test {
namespace {

using ::testing::ElementsAre;
using ::testing::SizeIs;

// Channels the form leaves room for in its request; the host may claim more.
constexpr std::size_t kRoom = 1025;
// The channel array starts at offset 155 with 4 bytes for each channel: 155 + 4 * 1025 = 4255
// bytes.
constexpr std::size_t kRecordSize = 155 + 4 * kRoom;

class ServiceFormChannels : public ServiceFormTest {
protected:
    // Builds the creation record by hand because the session at offset 13 varies between tests.
    // The phones are set before the blank is shown, and the records are cleared last, so later
    // counts cover only what the drop-downs send. A failed ASSERT leaves this helper only, not the
    // test calling it.
    void ShowWith(const std::string& phones, pt_handle session = kSession) {
        Message m = CreateRecord({}, service::testing::kKeyId, service::testing::kKeyBase);
        m.U32(13, session);
        const Reply reply = host.Send(0, PM_CREATE_BLANK, m);
        ASSERT_TRUE(reply.result);
        const pt_handle reference = reply.record.View().U32(33);
        BlankOf(reference)->DestPhones = phones;
        ShowBlank(reference);
        host.ClearRecords();
    }
    void Name(std::int32_t channel, std::string name) { channel_info[{channel, HR_CHANNEL_INFO_NAME}] = std::move(name); }
    // Channels in the order they were asked about, repeats included, since the records were last
    // cleared.
    std::vector<std::int32_t> NamesAskedFor() const {
        std::vector<std::int32_t> channels;
        for (const Request& r : host.RequestsOf(HR_GET_CHANNEL_INFO)) {
            EXPECT_EQ(r.View().I32(13), HR_CHANNEL_INFO_NAME);
            channels.push_back(r.View().I32(9));
        }
        return channels;
    }
};

TEST_F(ServiceFormChannels, AsksTheBlanksSessionForTheFirstNumbersChannels) {
    number_channels.channels = {12, 7, 105};
    Name(12, "  ТВЕРЬ-1 "_w1251.data());
    Name(105, "ТВЕРЬ-2"_w1251.data());
    ShowWith(" 5551 , 5552");
    DropDownChannels();

    const std::vector<Request> asked = Sent(HR_GET_NUMBER_CHANNELS);
    ASSERT_THAT(asked, SizeIs(1));
    const base::RecordView r = asked[0].View();
    EXPECT_EQ(asked[0].handle, kSession);
    ASSERT_EQ(r.Size(), kRecordSize);
    EXPECT_EQ(r.I32(0), std::int32_t(kRecordSize));
    EXPECT_EQ(r.ReadLenText(9, 64), "5551");
    EXPECT_EQ(r.I32(74), -2);
    EXPECT_EQ(r.I32(78), 0);
    // The recorded request keeps what the form sent: the host's handler overwrites this field with
    // its count, 3 here, when it answers.
    EXPECT_EQ(r.I32(82), std::int32_t(kRoom));
    EXPECT_EQ(r.I32(86), 155);

    EXPECT_THAT(NamesAskedFor(), ElementsAre(12, 7, 105));
    const ui::ControlState list = See("cmbChannel");
    EXPECT_TRUE(list.droppedDown);
    // The names come out trimmed and the numbers padded to four places.
    EXPECT_THAT(list.items, ElementsAre("", "  12 {ТВЕРЬ-1}"_w1251, " 105 {ТВЕРЬ-2}"_w1251))
        << "channel 7 has no name";
    // Three items, the empty choice included, and one line more.
    EXPECT_EQ(Form().cmbChannel->DropDownCount(), 4);
}

TEST_F(ServiceFormChannels, EachDropDownBuildsTheListAnew) {
    number_channels.channels = {12};
    Name(12, "A");
    ShowWith("5551");
    DropDownChannels();
    // Closes the list, so that the next Alt+Down opens it again and sends a second request.
    Operator().PressKey(ui::keys::kEscape);
    number_channels.channels = {300, 4000, 12};
    Name(300, "B");
    Name(4000, "C");
    DropDownChannels();
    EXPECT_THAT(Sent(HR_GET_NUMBER_CHANNELS), SizeIs(2));
    // Padding to four places makes text order agree with number order: " 300" comes before "4000".
    EXPECT_THAT(See("cmbChannel").items, ElementsAre("", "  12 {A}", " 300 {B}", "4000 {C}"))
        << "sorted, the empty choice first";
}

TEST_F(ServiceFormChannels, OnlyTheEmptyChoiceWithoutSessionOrAnswer) {
    number_channels.channels = {12};
    Name(12, "A");
    {
        SCOPED_TRACE("no session");
        ShowWith("5551", 0);
        DropDownChannels();
        EXPECT_THAT(Sent(HR_GET_NUMBER_CHANNELS), SizeIs(0));
        EXPECT_THAT(See("cmbChannel").items, ElementsAre(""));
        EXPECT_EQ(Form().cmbChannel->DropDownCount(), 2);
        Operator().PressKey(ui::keys::kEscape);
    }
    {
        SCOPED_TRACE("request fails");
        // Channel 12 and its name stay set, so an empty list can only come from the refused
        // request.
        number_channels.answers = false;
        ShowWith("5551");
        DropDownChannels();
        EXPECT_THAT(Sent(HR_GET_NUMBER_CHANNELS), SizeIs(1));
        EXPECT_THAT(NamesAskedFor(), ElementsAre());
        EXPECT_THAT(See("cmbChannel").items, ElementsAre(""));
    }
}

TEST_F(ServiceFormChannels, WhatTheHostClaimsBeyondTheRoomIsNotRead) {
    // A count beyond the room: only the room's channels are asked about.
    number_channels.channels.assign(kRoom, 0);
    for (std::size_t i = 0; i < kRoom; ++i) number_channels.channels[i] = std::int32_t(i + 1);
    number_channels.count = 5000;
    Name(1, "FIRST");
    // Named so that the test shows the very last place in the room being read, not just the first.
    Name(std::int32_t(kRoom), "LAST");
    ShowWith("5551");
    DropDownChannels();
    EXPECT_EQ(NamesAskedFor().size(), kRoom);
    EXPECT_THAT(See("cmbChannel").items, ElementsAre("", "   1 {FIRST}", "1025 {LAST}"));
    Operator().PressKey(ui::keys::kEscape);

    // An array that starts near the end: only what lies inside the record is read.
    host.ClearRecords();
    number_channels.channels = {40, 41, 42, 43};
    number_channels.count = 4;
    // The array starts at 4255 - 8 = 4247: channel 40 takes 4247 to 4250 and 41 takes 4251 to
    // 4254, while 42 would end past the record, so the host's handler stops there.
    number_channels.offset = std::int32_t(kRecordSize - 8);
    Name(40, "X");
    Name(41, "Y");
    DropDownChannels();
    EXPECT_THAT(NamesAskedFor(), ElementsAre(40, 41));
    // And one beyond the record: nothing.
    host.ClearRecords();
    Operator().PressKey(ui::keys::kEscape);
    // At 4259 the handler writes no channel, yet it still answers with success and a count of 4;
    // the form has to check the offset itself.
    number_channels.offset = std::int32_t(kRecordSize + 4);
    DropDownChannels();
    EXPECT_THAT(NamesAskedFor(), ElementsAre());
    EXPECT_THAT(See("cmbChannel").items, ElementsAre(""));
}

TEST_F(ServiceFormChannels, TheOpenListShowsAtMostFifteenLines) {
    struct Case {
        int named;
        int lines;
    };
    // The height is the named channels plus two, one for the empty choice and one spare, capped at
    // 15: 13 named give 15 exactly, 14 would give 16 and stay at 15.
    for (const Case c : {Case{0, 2}, Case{12, 14}, Case{13, 15}, Case{14, 15}, Case{30, 15}}) {
        SCOPED_TRACE(c.named);
        // Channels are appended below, so without clearing them the previous case's would be
        // listed again.
        number_channels.channels.clear();
        channel_info.clear();
        for (int i = 1; i <= c.named; ++i) {
            number_channels.channels.push_back(i);
            Name(i, "N" + std::to_string(i));
        }
        ShowWith("5551");
        DropDownChannels();
        // The cap limits the open height only; with 30 named channels the list still holds 31
        // items.
        EXPECT_EQ(Form().cmbChannel->Items().Count(), c.named + 1);
        EXPECT_EQ(Form().cmbChannel->DropDownCount(), c.lines);
        Operator().PressKey(ui::keys::kEscape);
    }
}

}  // namespace
}  // namespace pt::forms::test
