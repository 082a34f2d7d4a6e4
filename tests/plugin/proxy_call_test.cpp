// The call proxy: every request it sends, what it takes from the replies, and what it
// answers when the host does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <functional>
#include <string>
#include <vector>

#include "src/base/cp1251_literal.h"
#include "src/plugin/object_manager.h"
#include "src/plugin/rmt_call.h"
#include "tests/host/plugin_fixture.h"

namespace pt::plugin {
namespace {

using base::RecordView;
using pt::testing::PluginFixture;

constexpr pt_handle kCall = 0xCA11;

// Fixed four decimals let a double be compared as text in the accessor table: 45000.5 becomes
// "45000.5000".
std::string Str(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4f", v);
    return buffer;
}

// The base SetUp has to run first, since it starts the plug-in and with it the registry that makes
// the proxy. The registry owns `call`, so the pointer is good until the plug-in is shut down.
class CallProxy : public PluginFixture {
protected:
    void SetUp() override {
        PluginFixture::SetUp();
        call = dynamic_cast<tRMTCall*>(GetObjectManager()->GetCallProxy(kCall));
        ASSERT_NE(call, nullptr);
    }
    tRMTCall* call = nullptr;
};

// One accessor: the host's reply, the value read from it, and the value without a reply.
struct Getter {
    const char* name;
    std::int32_t code;
    // Full length of the request record. Values start at 9, so a 32-bit reply needs 13 bytes and a
    // double 17. A text record has 146: capacity at 9, 129 bytes of text from 13, and four more
    // bytes from 142.
    std::size_t size;
    std::function<void(const RecordView&)> reply;
    std::function<std::string(tRMTCall&)> get;
    // Results are kept as text so that numbers, letters, times and strings fit one table.
    std::string answered;
    std::string fallback;
};

// The table serves both the answered and the unanswered tests, so an accessor added here is
// covered in each. Fallbacks differ on purpose between rows: some accessors fail with 0, others
// with -1, a blank letter or an empty string.
std::vector<Getter> Getters() {
    // These helpers return lambdas that outlive the call, so each keeps its own copy of `v`. For
    // byte replies 2 is sent as 0x7F7F7F02, and an accessor that took the whole integer would be
    // far off.
    auto int_reply = [](std::int32_t v) { return [v](const RecordView& r) { r.SetI32(9, v); }; };
    // A byte reply with other bytes behind it that must not be taken.
    auto byte_reply = [](std::uint8_t v) { return [v](const RecordView& r) { r.SetI32(9, 0x7F7F7F00 | v); }; };
    // 129 bytes are the 128 of the announced capacity and one for the closing zero.
    auto text_reply = [](std::string v) { return [v](const RecordView& r) { r.WriteChars(13, 129, v); }; };
    return {
        {"code", HR_CALL_GET_CODE, 13, int_reply(11), [](tRMTCall& c) { return std::to_string(c.GetCode()); }, "11", "0"},
        {"state", HR_CALL_GET_STATE, 13, byte_reply(2), [](tRMTCall& c) { return std::to_string(c.GetState()); }, "2", "0"},
        {"kind", HR_CALL_GET_KIND, 13, byte_reply(1), [](tRMTCall& c) { return std::to_string(c.GetKind()); }, "1", "0"},
        {"letter", HR_CALL_GET_LETTER, 13, byte_reply('B'), [](tRMTCall& c) { return std::string(1, c.GetLetter()); }, "B", " "},
        {"value 0B", HR_CALL_GET_VALUE_0B, 13, int_reply(5), [](tRMTCall& c) { return std::to_string(c.GetValue0B()); }, "5", "-1"},
        {"time", HR_CALL_GET_TIME, 17, [](const RecordView& r) { r.SetF64(9, 45000.5); },
         [](tRMTCall& c) { return Str(c.GetTime()); }, "45000.5000", "-1.0000"},
        {"channel", HR_CALL_GET_CHANNEL, 13, int_reply(42), [](tRMTCall& c) { return std::to_string(c.GetChannel()); }, "42", "-1"},
        {"number", HR_CALL_GET_NUMBER, 146, text_reply("84951234567"), [](tRMTCall& c) { return c.GetNumber(); },
         "84951234567", ""},
        {"value 13", HR_CALL_GET_VALUE_13, 13, int_reply(0), [](tRMTCall& c) { return std::to_string(c.GetValue13()); }, "0", "-1"},
        {"flag", HR_CALL_GET_FLAG, 13, int_reply(0x201), [](tRMTCall& c) { return std::to_string(c.GetFlag()); }, "1", "0"},
        {"text", HR_CALL_GET_TEXT, 146, text_reply("Москва"_w1251.data()), [](tRMTCall& c) { return c.GetText(); },
         "Москва"_w1251.data(), ""},
        {"value 23", HR_CALL_GET_VALUE_23, 13, int_reply(-7), [](tRMTCall& c) { return std::to_string(c.GetValue23()); }, "-7", "-1"},
        {"caller number", HR_CALL_GET_CALLER_NUMBER, 146, text_reply("4997654321"),
         [](tRMTCall& c) { return c.GetCallerNumber(); }, "4997654321", ""},
    };
}

TEST_F(CallProxy, EachAccessorAsksAboutItsCallAndReadsTheReply) {
    for (const Getter& g : Getters()) {
        SCOPED_TRACE(g.name);
        // Emptied for each accessor, so the count of one below proves that reading a value costs a
        // single request.
        host.ClearRecords();
        // The range-based for keeps the temporary table alive for the whole loop, so the reference
        // to `g` is good whenever the accessor runs the handler.
        host.On(g.code, [&g](pt_handle, const RecordView& r) {
            g.reply(r);
            return true;
        });
        EXPECT_EQ(g.get(*call), g.answered);
        ASSERT_EQ(host.Requests().size(), 1u);
        const auto& sent = host.Requests()[0];
        EXPECT_EQ(sent.code, g.code);
        EXPECT_EQ(sent.handle, kCall);
        ASSERT_EQ(sent.bytes.size(), g.size);
        if (g.size == 146) {
            // The proxy tells the host how much text it may write, and the host gets that number
            // in the field in front of the text.
            EXPECT_EQ(sent.View().I32(9), 128) << "text capacity";
            EXPECT_EQ(sent.View().I32(142), 0);
        }
    }
}

TEST_F(CallProxy, FlagIsTheLowByteOfTheReply) {
    host.On(HR_CALL_GET_FLAG, [](pt_handle, const RecordView& r) {
        // Not zero as an integer, but its low byte is 0, so the flag is false. The table has the
        // opposite case: 0x201 has low byte 1 and reads as true.
        r.SetI32(9, 0x100);
        return true;
    });
    EXPECT_FALSE(call->GetFlag());
}

// The ways a request can go unanswered: the host returns false, its callback raises, or the
// plug-in has been shut down and has no callback left. A proxy must turn each into the same
// failure value.
enum class Silence { kAnswersFalse, kRaises, kNoCallback };

class CallProxyUnanswered : public CallProxy, public ::testing::WithParamInterface<Silence> {
protected:
    // Every request is answered with a filled record that the proxy must not take.
    void SilenceRequest(std::int32_t code) {
        if (GetParam() == Silence::kRaises) {
            host.Throw(code);
        } else {
            host.On(code, [](pt_handle, const RecordView& r) {
                // Commands such as stop carry no record. Without the test on Size the unsigned
                // subtraction would wrap round to a huge length. Where there is a record, 0x41
                // makes a wrongly taken value easy to see: the letter would be "A".
                if (r.Size() > 9) r.Fill(9, r.Size() - 9, 0x41);
                return false;
            });
        }
    }
    void SilenceAll() {
        for (const Getter& g : Getters()) SilenceRequest(g.code);
        // Requests that the accessor table does not list, because their results are not one simple
        // value.
        for (std::int32_t code : {HR_CALL_GET_DIAL_ENTRY, HR_CALL_GET_COUNTERS, HR_CALL_GET_INFO, HR_CALL_NOTIFY_STATE,
                                  HR_CALL_STOP, HR_CALL_RELEASE})
            SilenceRequest(code);
        // Comes last, as it frees the registry together with the proxy in `call`. From here on a
        // test may touch only a proxy it made itself.
        if (GetParam() == Silence::kNoCallback) host.Finalize();
    }
};

TEST_P(CallProxyUnanswered, EachAccessorGivesItsFailureValue) {
    // The proxy outlives the plug-in's objects when the host is gone: keep one of our own.
    tRMTCall own(kCall);
    tRMTCall& c = GetParam() == Silence::kNoCallback ? own : *call;
    // Seeded so that a failed read can be seen to leave the cache alone.
    c.DialEntryCache.SetNumber("cached");
    SilenceAll();
    for (const Getter& g : Getters()) {
        SCOPED_TRACE(g.name);
        EXPECT_EQ(g.get(c), g.fallback);
    }
    // A failed read gives nil and not the cached entry, so a caller can tell old data from a fresh
    // answer.
    EXPECT_EQ(c.GetDialEntry(), nullptr);
    EXPECT_EQ(c.DialEntryCache.Number(), "cached");
    const tCallCounters counters = c.GetCounters();
    EXPECT_EQ(counters.C1, 0);
    EXPECT_EQ(counters.C2, 0);
    EXPECT_EQ(counters.C3, 0);
    EXPECT_EQ(counters.C4, 0);
    EXPECT_EQ(c.GetInfo(), "");
    // A request that raises must come back as a plain false; the exception may not leave the
    // proxy.
    EXPECT_FALSE(c.NotifyState(1));
    EXPECT_FALSE(c.Stop());
    EXPECT_FALSE(c.Release());
}

INSTANTIATE_TEST_SUITE_P(, CallProxyUnanswered,
                         ::testing::Values(Silence::kAnswersFalse, Silence::kRaises, Silence::kNoCallback),
                         [](const ::testing::TestParamInfo<Silence>& param) {
                             // The returned text becomes part of the test's name, where GoogleTest
                             // wants letters and digits and no duplicates. The default branch
                             // covers kNoCallback and makes every path return a name.
                             switch (param.param) {
                                 case Silence::kAnswersFalse: return std::string("AnswersFalse");
                                 case Silence::kRaises: return std::string("Raises");
                                 default: return std::string("NoCallback");
                             }
                         });

TEST_F(CallProxy, SettersAndCommandsSendTheirValueAndCommandsGiveTheHostsAnswer) {
    struct Command {
        const char* name;
        std::int32_t code;
        std::function<bool()> send;  // the command's boolean (setters: true)
        bool has_value;
        std::int32_t value;
        // False for the setters: they return nothing, their lambda just gives true, and so the
        // result says nothing about the host.
        bool answer_counts;
    } commands[] = {
        {"set 14", HR_CALL_SET_VALUE_14, [&] { call->SetValue14(7); return true; }, true, 7, false},
        {"set 18", HR_CALL_SET_VALUE_18, [&] { call->SetValue18(1); return true; }, true, 1, false},
        {"notify state", HR_CALL_NOTIFY_STATE, [&] { return call->NotifyState(2); }, true, 2, true},
        {"set 1D", HR_CALL_SET_VALUE_1D, [&] { call->SetValue1D(-3); return true; }, true, -3, false},
        {"stop", HR_CALL_STOP, [&] { return call->Stop(); }, false, 0, true},
        {"release", HR_CALL_RELEASE, [&] { return call->Release(); }, false, 0, true},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.name);
        // Each command runs with both answers, since a refusal must not change what is sent.
        for (bool answer : {true, false}) {
            host.ClearRecords();
            host.Answer(c.code, answer);
            const bool result = c.send();
            if (c.answer_counts) {
                EXPECT_EQ(result, answer);
            }
            ASSERT_EQ(host.Requests().size(), 1u);
            const auto& sent = host.Requests()[0];
            EXPECT_EQ(sent.code, c.code);
            EXPECT_EQ(sent.handle, kCall);
            // Stop and release are bare requests: code and handle say it all, so no record goes
            // with them.
            EXPECT_EQ(sent.has_record, c.has_value);
            if (c.has_value) {
                ASSERT_EQ(sent.bytes.size(), 13u);
                EXPECT_EQ(sent.View().I32(9), c.value);
            }
        }
    }
}

TEST_F(CallProxy, TextRepliesAreCutInsideTheRecord) {
    host.On(HR_CALL_GET_NUMBER, [](pt_handle, const RecordView& r) {
        // Writes 133 bytes, from 13 to the end of the 146-byte record, and so also runs over the
        // four bytes behind the text. The reader must stop at the field's 129 bytes and not search
        // on for a zero.
        r.Fill(13, r.Size() - 13, '7');  // capacity ignored, no zero up to the record's end
        return true;
    });
    const std::string number = call->GetNumber();
    EXPECT_EQ(number, std::string(129, '7'));
}

class CallInfo : public CallProxy {
protected:
    // The host writes `length` at 9 and fills its room (the block the capacity names) with
    // text from 13.
    void Reply(std::int32_t length, std::string text) {
        // Captured by value, because the handler runs after Reply has returned and its parameters
        // are gone.
        host.On(HR_CALL_GET_INFO, [=](pt_handle, const RecordView& r) {
            // The record declares 14 bytes, so `r` itself ends there. The capacity at 9 gives the
            // true size of the plug-in's block, and a second view over the same memory reaches all
            // of it. It has to be read before the reply length is written into the same field.
            const RecordView room(r.Data(), std::size_t(r.I32(9)));
            // Filler without a zero, so that nothing but the length or the end of the block can
            // stop the text.
            room.Fill(13, room.Size() - 13, 'i');
            std::copy(text.begin(), text.end(), room.Bytes(13, text.size()).begin());
            room.SetI32(9, length);
            return true;
        });
    }
};

TEST_F(CallInfo, RecordDeclaresFourteenBytesAndTheBlockAsCapacity) {
    Reply(0, "");
    call->GetInfo();
    const auto& sent = host.Requests().at(0);
    ASSERT_EQ(sent.bytes.size(), 14u);
    EXPECT_EQ(sent.View().I32(0), 14);
    // The reply has put its length 0 into this field by now. The test still sees the capacity
    // because the host keeps the bytes as they were sent.
    EXPECT_EQ(sent.View().I32(9), 32782);
}

TEST_F(CallInfo, TextIsTheReplyLengthCutAtAZeroAndClampedToTheBlock) {
    // Text starts at 13, so the block of 32782 has room for 32769 characters; a reply length of
    // 40000 is cut to that. Length 10 with a zero as the fourth byte gives 3. Zero and negative
    // lengths give an empty string, whatever the block contains.
    struct Case {
        const char* name;
        std::int32_t length;
        std::string text;
        std::size_t expected_size;
    } cases[] = {
        {"zero in the fourth byte", 10, std::string("abc\0efghij", 10), 3},
        {"plain", 5, "hello", 5},
        {"longer than the block", 40000, "", 32782 - 13},
        {"exactly the room", 32782 - 13, "", 32782 - 13},
        {"none", 0, "xyz", 0},
        {"negative", -1, "xyz", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reply(c.length, c.text);
        const std::string info = call->GetInfo();
        EXPECT_EQ(info.size(), c.expected_size);
        // The two long cases pass no text of their own, so for them the size is the whole check.
        if (c.expected_size > 0 && !c.text.empty()) {
            EXPECT_EQ(info, c.text.substr(0, c.expected_size));
        }
    }
}

class DialEntry : public CallProxy {
protected:
    // Builds an entry with the same number in three fields, starting from the defaults, so that a
    // field lost on the way makes the comparison of whole entries fail.
    static tDialAddress Entry(std::string number) {
        tDialAddress entry = tDialAddress::Default();
        entry.SetNumber(number);
        entry.SetAddress(number);
        entry.SetShortAddress(number);
        entry.View().SetU8(300, 0x5A);  // a byte the plug-in does not name travels too
        return entry;
    }
};

TEST_F(DialEntry, ReadCopiesTheHostsEntryIntoTheCache) {
    const tDialAddress host_entry = Entry("84951234567");
    // The handler refers to this variable, so changing it later changes the next reply without a
    // new handler.
    std::uint8_t no_entry = 0;
    host.On(HR_CALL_GET_DIAL_ENTRY, [&](pt_handle, const RecordView& r) {
        r.SetU8(9, no_entry);
        // Byte 9 is the "no entry" flag and the entry follows at 10, which leaves it 401 of the
        // record's 411 bytes.
        host_entry.WriteTo(r, 10);
        return true;
    });
    const tDialAddress* read = call->GetDialEntry();
    // The result points into the proxy itself. It is not the caller's to free, and the next
    // successful read or write of the entry changes what it shows.
    ASSERT_EQ(read, &call->DialEntryCache);
    EXPECT_EQ(*read, host_entry);
    ASSERT_EQ(host.Requests().at(0).bytes.size(), 411u);
    EXPECT_EQ(host.Requests().at(0).handle, kCall);

    // The host says the call has no entry: nil, the cache keeps the last one.
    no_entry = 1;
    // The host still sends a complete entry behind the flag, so the cache stays "kept" only if the
    // flag is looked at before the entry is copied.
    call->DialEntryCache.SetNumber("kept");
    EXPECT_EQ(call->GetDialEntry(), nullptr);
    EXPECT_EQ(call->DialEntryCache.Number(), "kept");
}

TEST_F(DialEntry, WriteSetsTheChannelFromTheCallsCodeAndChannel) {
    // Codes 0, 11 and 12 give channel -1, while code 5 takes the 42 that the host reports. With no
    // answer GetCode falls back to 0, and that case ends at -1 like the first.
    struct Case {
        const char* name;
        std::optional<std::int32_t> code;  // nullopt: the host does not answer
        std::int32_t expected_channel;
    } cases[] = {
        {"code 0", 0, -1}, {"code 11", 11, -1}, {"code 12", 12, -1}, {"code 5", 5, 42}, {"code unknown", std::nullopt, -1},
    };
    host.On(HR_CALL_GET_CHANNEL, [](pt_handle, const RecordView& r) {
        r.SetI32(9, 42);
        return true;
    });
    host.Answer(HR_CALL_SET_DIAL_ENTRY, false);  // the outcome does not matter
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.On(HR_CALL_GET_CODE, [&](pt_handle, const RecordView& r) {
            if (c.code) r.SetI32(9, *c.code);
            return c.code.has_value();
        });
        host.ClearRecords();
        tDialAddress entry = Entry("4951234567");
        call->SetDialEntry(&entry);

        // SetDialEntry writes the channel into the entry it was handed, so the caller's object,
        // the cache and the sent record all agree afterwards.
        EXPECT_EQ(entry.Channel(), c.expected_channel) << "the caller's copy";
        EXPECT_EQ(call->DialEntryCache, entry);
        // Filtered by code, because the questions about code and channel are recorded as well.
        const auto sent = host.RequestsOf(HR_CALL_SET_DIAL_ENTRY);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].handle, kCall);
        ASSERT_EQ(sent[0].bytes.size(), 411u);
        EXPECT_EQ(sent[0].View().U8(9), 0);
        tDialAddress sent_entry;
        // Offset 10 again, so reading and writing share one layout. Comparing whole entries also
        // covers the unnamed byte 300.
        sent_entry.ReadFrom(sent[0].View(), 10);
        EXPECT_EQ(sent_entry, entry);
    }
}

TEST_F(DialEntry, WriteWithoutAnEntryClearsTheCallsEntryAndKeepsTheCache) {
    call->DialEntryCache.SetNumber("kept");
    call->SetDialEntry(nullptr);
    const auto sent = host.RequestsOf(HR_CALL_SET_DIAL_ENTRY);
    ASSERT_EQ(sent.size(), 1u);
    // The same flag as in the read reply, here set by the plug-in: 1 means that no entry follows.
    EXPECT_EQ(sent[0].View().U8(9), 1);
    EXPECT_EQ(call->DialEntryCache.Number(), "kept");
    // Without an entry there is no channel to fill in, so the host is not asked for the code.
    EXPECT_TRUE(host.RequestsOf(HR_CALL_GET_CODE).empty());
}

TEST_F(CallProxy, CountersComeFromTheirOffsets) {
    host.On(HR_CALL_GET_COUNTERS, [](pt_handle, const RecordView& r) {
        r.SetI32(9, 1);
        r.SetI32(13, -2);
        // Needs more than 32 bits: a counter cut to an int would come out as 3.
        r.SetI64(17, 0x1'0000'0003ll);
        r.SetI64(25, -4);
        return true;
    });
    const tCallCounters c = call->GetCounters();
    EXPECT_EQ(c.C1, 1);
    EXPECT_EQ(c.C2, -2);
    EXPECT_EQ(c.C3, 0x1'0000'0003ll);
    EXPECT_EQ(c.C4, -4);
    // Two 32-bit counters at 9 and 13 and two 64-bit ones at 17 and 25 end the record at 33.
    EXPECT_EQ(host.Requests().at(0).bytes.size(), 33u);
}

}  // namespace
}  // namespace pt::plugin
