// The system requests 1 to 11 and the channel list of a number: the records the host gets,
// what the plug-in takes from the replies, and the defaults when the host does not answer.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "src/base/cp1251_literal.h"
#include "src/plugin/host_requests.h"
#include "src/plugin/number_channels.h"
#include "src/plugin/object_manager.h"
#include "src/plugin/rmt_session.h"
#include "tests/host/plugin_fixture.h"

namespace pt::plugin {
namespace {

using base::RecordView;
using pt::testing::PluginFixture;

// The host's handle addresses the request, while the plug-in's reference travels inside the record
// at offset 9. The values differ so that swapping the two would fail the checks.
constexpr pt_handle kBlankHandle = 0xB1;
constexpr pt_handle kBlankReference = 0x5B000001;
constexpr pt_handle kSession = 0x5E55;

// One table row: send calls a single wrapper, and the other fields describe the one request the
// host must then have recorded.
struct SentRecord {
    const char* name;
    std::function<void()> send;
    std::int32_t code;
    pt_handle handle;
    std::size_t size;  // 0: a nil record
    std::function<void(const RecordView&)> check;
};

class HostServices : public PluginFixture {};

// No reply is prepared and the wrappers' results are ignored; the layout of what goes out is the
// whole subject. Replies and defaults are covered by the tests further down.
TEST_F(HostServices, EachSystemRequestSendsItsRecord) {
    const std::vector<SentRecord> rows = {
        {"forward key",
         [] {
             // ForwardKey takes the key by reference, because the host may replace it, so a
             // variable is needed. The record holds the key in two bytes at 9, the shift state at
             // 11 and the handled byte at 15, which makes 16 bytes.
             std::uint16_t key = 112;
             ForwardKey(key, HR_SHIFT_SHIFT | HR_SHIFT_CTRL);
         },
         HR_FORWARD_KEY, 0, 16,
         [](const RecordView& r) {
             EXPECT_EQ(r.U16(9), 112);
             EXPECT_EQ(r.I32(11), 5);
             EXPECT_EQ(r.U8(15), 0);
         }},
        {"raise lock", [] { GetRaiseLock(); }, HR_GET_RAISE_LOCK, 0, 13, [](const RecordView&) {}},
        {"current session", [] { GetCurrentSession(); }, HR_GET_CURRENT_SESSION, 0, 13, [](const RecordView&) {}},
        {"channel info",
         [] {
             std::string text;
             // The text follows the three numbers, at offset 21. The length told to the host is
             // 32768, less than the 32773 bytes that remain in the record from there.
             RequestChannelInfo(17, HR_CHANNEL_INFO_LINE_TYPE, text);
         },
         HR_GET_CHANNEL_INFO, 0, 32794,
         [](const RecordView& r) {
             EXPECT_EQ(r.I32(9), 17);
             EXPECT_EQ(r.I32(13), 2);
             EXPECT_EQ(r.I32(17), 32768);
         }},
        {"host value", [] { GetHostValue(HR_HOST_VALUE_WARNING_SECONDS, 30); }, HR_GET_HOST_VALUE, 0, 21,
         [](const RecordView& r) {
             EXPECT_EQ(r.I32(9), 101);
             EXPECT_EQ(r.I32(13), 4);
         }},
        {"form shown", [] { NotifyFormShown(); }, HR_FORM_SHOWN, 0, 0, nullptr},
        {"form hidden", [] { NotifyFormHidden(); }, HR_FORM_HIDDEN, 0, 0, nullptr},
        {"payment code", [] { SendBlankPaymentCode(kBlankHandle, kBlankReference, 1800); }, HR_BLANK_PAYMENT_CODE,
         kBlankHandle, 17,
         [](const RecordView& r) {
             EXPECT_EQ(r.U32(9), kBlankReference);
             EXPECT_EQ(r.I32(13), 1800);
         }},
        {"blank value", [] { SendBlankValue(kBlankHandle, kBlankReference, -5); }, HR_BLANK_VALUE, kBlankHandle, 17,
         [](const RecordView& r) {
             EXPECT_EQ(r.U32(9), kBlankReference);
             EXPECT_EQ(r.I32(13), -5);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Forgets the previous row's request, so that the count of 1 and index 0 below belong to
        // this row.
        host.ClearRecords();
        row.send();
        ASSERT_EQ(host.Requests().size(), 1u);
        const auto& sent = host.Requests()[0];
        EXPECT_EQ(sent.code, row.code);
        EXPECT_EQ(sent.handle, row.handle);
        // Size 0 alone could also be an empty record; has_record tells a nil one apart.
        EXPECT_EQ(sent.has_record, row.size != 0);
        ASSERT_EQ(sent.bytes.size(), row.size);
        if (row.check) row.check(sent.View());
    }
}

// The three ways a request can stay unanswered: the host refuses it, the host raises, or no host
// is connected. The wrappers must give the same defaults for each.
enum class Silence { kAnswersFalse, kRaises, kNoCallback };

class HostServicesUnanswered : public PluginFixture, public ::testing::WithParamInterface<Silence> {
protected:
    void SetUp() override {
        PluginFixture::SetUp();
        for (std::int32_t code : std::initializer_list<std::int32_t>{HR_FORWARD_KEY, HR_GET_RAISE_LOCK, HR_GET_CURRENT_SESSION, HR_GET_CHANNEL_INFO,
                                  HR_GET_HOST_VALUE, HR_FORM_SHOWN, HR_FORM_HIDDEN, HR_BLANK_PAYMENT_CODE,
                                  HR_BLANK_VALUE, HR_GET_NUMBER_CHANNELS}) {
            // Each handler writes a reply the plug-in must not take.
            if (GetParam() == Silence::kRaises) {
                host.Throw(code);
            } else {
                // Overwrites everything behind the first nine bytes and then returns false. A
                // wrapper that read the record without looking at the result would return
                // 0x31313131 for a number, or take the handled byte as set. Shorter or nil records
                // are left alone by the size check.
                host.On(code, [](pt_handle, const RecordView& r) {
                    if (r.Size() > 9) r.Fill(9, r.Size() - 9, 0x31);
                    return false;
                });
            }
        }
        // Comes after the handlers are set; with the host disconnected they never run, and the
        // requests fail inside the plug-in.
        if (GetParam() == Silence::kNoCallback) host.Finalize();
    }
};

// Values passed by reference keep what the caller put in, except in the channel list request,
// which sets its count to 0 and its text to the number.
TEST_P(HostServicesUnanswered, EachRequestGivesItsDefault) {
    std::uint16_t key = 112;
    EXPECT_FALSE(ForwardKey(key, 0));
    EXPECT_EQ(key, 112);
    EXPECT_EQ(GetRaiseLock(), 0);
    EXPECT_EQ(GetCurrentSession(), nullptr);
    std::string text = "kept";
    EXPECT_FALSE(RequestChannelInfo(1, HR_CHANNEL_INFO_NAME, text));
    EXPECT_EQ(text, "kept");
    // Two different fallbacks, 30 and -1, show that the result is the caller's own default and not
    // a fixed value.
    EXPECT_EQ(GetHostValue(HR_HOST_VALUE_WARNING_SECONDS, 30), 30);
    EXPECT_EQ(GetHostValue(HR_HOST_VALUE_OPERATOR_ID, -1), -1);
    EXPECT_FALSE(NotifyFormShown());
    EXPECT_FALSE(NotifyFormHidden());
    EXPECT_FALSE(SendBlankPaymentCode(kBlankHandle, kBlankReference, 1800));
    EXPECT_FALSE(SendBlankValue(kBlankHandle, kBlankReference, 1));

    // Filled with -9, which no reply here contains, so an untouched element can be recognized.
    std::array<std::int32_t, 4> channels{-9, -9, -9, -9};
    // Works in both directions: the capacity going in, the number of channels coming out. A failed
    // request must clear it, or the caller would read four channels that were never delivered.
    std::int32_t count = 4;
    EXPECT_FALSE(RequestNumberChannels(kSession, "4951234567", -2, text, channels, count, 0));
    EXPECT_EQ(count, 0);
    // Held "kept" until now: here the failed request does write the text, unlike the channel info
    // request above.
    EXPECT_EQ(text, "4951234567");
    EXPECT_EQ(channels[0], -9);
}

// The prefix is left empty, so these names alone tell the cases apart; they must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(, HostServicesUnanswered,
                         ::testing::Values(Silence::kAnswersFalse, Silence::kRaises, Silence::kNoCallback),
                         [](const ::testing::TestParamInfo<Silence>& param) {
                             switch (param.param) {
                                 case Silence::kAnswersFalse: return std::string("AnswersFalse");
                                 case Silence::kRaises: return std::string("Raises");
                                 default: return std::string("NoCallback");
                             }
                         });

// Answering and handling are separate. First call: 112 becomes 113, the handled byte is 0, so the
// result is false although the new key is taken. Second call: 113 becomes 114, the byte is 1, and
// the result is true.
TEST_F(HostServices, ForwardKeyTakesTheHostsKeyAndHandledByte) {
    host.On(HR_FORWARD_KEY, [](pt_handle, const RecordView& r) {
        r.SetU16(9, std::uint16_t(r.U16(9) + 1));
        r.SetU8(15, r.U16(9) == 114 ? 1 : 0);
        return true;
    });
    std::uint16_t key = 112;
    EXPECT_FALSE(ForwardKey(key, 0)) << "answered, not handled";
    EXPECT_EQ(key, 113);
    EXPECT_TRUE(ForwardKey(key, 0));
    EXPECT_EQ(key, 114);
}

TEST_F(HostServices, HostValueAndRaiseLockComeFromTheReply) {
    host.On(HR_GET_HOST_VALUE, [](pt_handle, const RecordView& r) {
        // The value id at offset 9 is 101, so the reply is 202, which cannot be mistaken for the
        // fallback of 30.
        r.SetI32(17, r.I32(9) * 2);
        return true;
    });
    host.On(HR_GET_RAISE_LOCK, [](pt_handle, const RecordView& r) {
        r.SetI32(9, 7);
        return true;
    });
    EXPECT_EQ(GetHostValue(HR_HOST_VALUE_WARNING_SECONDS, 30), 202);
    EXPECT_EQ(GetRaiseLock(), 7);
}

TEST_F(HostServices, CurrentSessionIsTheRegisteredSessionProxy) {
    // Captured by reference, so that changing it later changes what the same handler replies.
    pt_handle answer = kSession;
    host.On(HR_GET_CURRENT_SESSION, [&](pt_handle, const RecordView& r) {
        r.SetU32(9, answer);
        return true;
    });
    tRMTSession* session = GetCurrentSession();
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->Handle, kSession);
    // Asking again finds the proxy made by the first call: the pointer is the same and the manager
    // still counts one object.
    EXPECT_EQ(GetCurrentSession(), session);
    EXPECT_EQ(GetObjectManager()->Count(), 1u);

    answer = 0;
    EXPECT_EQ(GetCurrentSession(), nullptr) << "a nil session handle";

    // A handle the plug-in already knows as a call names no session.
    answer = 0xCA11;
    // Registers the handle as a call first. The session lookup must then return nullptr and not
    // hand out a call object as a tRMTSession.
    GetObjectManager()->GetCallProxy(answer);
    EXPECT_EQ(GetCurrentSession(), nullptr);
}

TEST_F(HostServices, ChannelInfoTextIsTerminatedInsideTheRecord) {
    std::string reply = "МГЛ"_w1251.data();
    // The reply is captured by reference, and clearing it switches the handler from a terminated
    // text to a buffer without a zero.
    host.On(HR_GET_CHANNEL_INFO, [&](pt_handle, const RecordView& r) {
        if (reply.empty()) {
            r.Fill(21, r.Size() - 21, 'x');  // the whole buffer and beyond, no zero anywhere
        } else {
            r.WriteChars(21, 32768, reply);
        }
        return true;
    });
    std::string text;
    EXPECT_TRUE(RequestChannelInfo(3, HR_CHANNEL_INFO_LINE_TYPE, text));
    EXPECT_EQ(text, "МГЛ"_w1251);

    reply.clear();
    EXPECT_TRUE(RequestChannelInfo(3, HR_CHANNEL_INFO_LINE_TYPE, text));
    // Reading ends after 32769 characters even with no terminator, while the record has 32773
    // bytes from offset 21. The last four x characters must therefore not appear in the text.
    EXPECT_EQ(text.size(), 32769u);
    EXPECT_EQ(text.find_first_not_of('x'), std::string::npos);
}

class NumberChannels : public PluginFixture {
protected:
    // The host's reply: count at 82, array offset at 86, text at 90, channels at the offset.
    void Reply(std::int32_t reply_count, std::int32_t offset, std::vector<std::int32_t> channels) {
        // Captures by value, since the handler runs after Reply has returned and its arguments are
        // gone.
        host.On(HR_GET_NUMBER_CHANNELS, [=](pt_handle, const RecordView& r) {
            r.SetI32(82, reply_count);
            r.SetI32(86, offset);
            r.WriteChars(90, 65, "через АМТС"_w1251);
            for (std::size_t i = 0; i < channels.size(); ++i)  // as many as the record has room for
                if (r.Contains(std::size_t(offset) + 4 * i, 4)) r.SetI32(std::size_t(offset) + 4 * i, channels[i]);
            return true;
        });
    }
    // Capacity is what the caller claims and room is the real length of the array; keeping them
    // apart lets a test claim more than it has. Elements that were not written stay -9.
    std::vector<std::int32_t> Ask(std::int32_t capacity, std::size_t room) {
        std::vector<std::int32_t> channels(room, -9);
        count = capacity;
        RequestNumberChannels(kSession, "4951234567", -2, text, channels, count, 0);
        return channels;
    }
    std::int32_t count = 0;
    std::string text;
};

TEST_F(NumberChannels, RequestRecordNamesTheNumberModeAndRoom) {
    Ask(1025, 1025);
    ASSERT_EQ(host.Requests().size(), 1u);
    const auto& sent = host.Requests()[0];
    EXPECT_EQ(sent.handle, kSession);
    // The fixed part ends at 155, behind the 65-byte text at 90, and four bytes per channel
    // follow: 155 + 4 * 1025 = 4255.
    ASSERT_EQ(sent.bytes.size(), 155u + 4 * 1025);
    const RecordView r = sent.View();
    EXPECT_EQ(r.ReadLenText(9, 64), "4951234567");
    EXPECT_EQ(r.I32(74), -2);
    EXPECT_EQ(r.I32(78), 0);
    // The fields at 82 and 86 go out with the capacity and the array's offset; the host answers in
    // the same two fields, so both must be checked again on return.
    EXPECT_EQ(r.I32(82), 1025);
    EXPECT_EQ(r.I32(86), 155);
}

TEST_F(NumberChannels, ReplyChannelsAndTextAreTaken) {
    Reply(3, 155, {11, 12, 13});
    auto channels = Ask(8, 8);
    EXPECT_EQ(count, 3);
    // The fourth element is still -9: nothing is written behind the three channels the host
    // reported, although there was room for eight.
    EXPECT_EQ(std::vector<std::int32_t>(channels.begin(), channels.begin() + 4), (std::vector<std::int32_t>{11, 12, 13, -9}));
    EXPECT_EQ(text, "через АМТС"_w1251);
}

TEST_F(NumberChannels, ReplyCountAndOffsetAreClampedToTheRoomGiven) {
    // Room for four channels makes a record of 155 + 16 = 171 bytes. An array moved to 163 has 8
    // bytes left, so two of the four claimed channels count. Offsets 100000 and -4 lie outside the
    // record and leave none, and a count of 1000 falls to the capacity of 4.
    struct Case {
        const char* name;
        std::int32_t count, offset;
        std::int32_t expected;
    } cases[] = {
        {"count above the capacity", 1000, 155, 4},
        {"negative count", -3, 155, 0},
        {"array moved so that two fit", 4, 155 + 8, 2},
        {"array offset beyond the record", 2, 100000, 0},
        {"negative array offset", 2, -4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No channel values are written, because an offset of 100000 or -4 has no place for them;
        // the count alone is checked.
        Reply(c.count, c.offset, {});
        auto channels = Ask(4, 4);
        EXPECT_EQ(count, c.expected);
    }
    // Without an array only the count comes back; a capacity above the array's length is
    // held to the array.
    Reply(2, 155, {21, 22});
    count = 2;
    // An empty array means the channels are not wanted, so its length of 0 does not limit the
    // count.
    RequestNumberChannels(kSession, "1", -2, text, {}, count, 0);
    EXPECT_EQ(count, 2);
    Reply(5, 155, {21, 22, 23, 24, 25});
    // Claims room for five with an array of two. Taking the capacity at its word would write three
    // values past the array's end.
    auto channels = Ask(5, 2);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(channels, (std::vector<std::int32_t>{21, 22}));
}

}  // namespace
}  // namespace pt::plugin
