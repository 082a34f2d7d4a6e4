// The tariff channel and the plug-in's own tariff lookups, through a host whose tariff
// responder plays the tariff subsystem.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "src/base/cp1251_literal.h"
#include "src/base/string_list.h"
#include "src/plugin/tariff_channel.h"
#include "src/plugin/tariff_lookups.h"
#include "src/plugin/tariff_record.h"
#include "src/plugin/tariff_record_block.h"
#include "tests/host/plugin_fixture.h"

namespace pt::plugin {
namespace {

using base::RecordView;
using pt::testing::PluginFixture;
using pt::testing::TariffReply;

// Which sub-request is used does not matter to the channel tests; they check how it is carried,
// not what it means.
constexpr std::int32_t kSub = TR_NOTE_CATALOGUE;
// The key the lookups send when no blank is involved: the low 32 bits are all ones and the high 32
// bits are zero.
constexpr std::int64_t kNoBlankKey = 0x00000000FFFFFFFFll;

class TariffChannel : public PluginFixture {
protected:
    // A 60-byte tariff record with a payload the host must see.
    tTariffRecordBlock record{60};
    // Differs from each code expected below, so a call that leaves it unwritten is noticed.
    std::int32_t code = -1;

    void SetUp() override {
        PluginFixture::SetUp();
        // Offset 48 is the first byte behind the header, which the channel fills in itself; the
        // payload from there on must reach the host as the caller wrote it.
        record.View().SetI32(48, 0x0A0B0C0D);
    }
};

// Two layers are checked: the outer message with the length at 9 and the tariff record from 13,
// and then the header inside that record.
TEST_F(TariffChannel, RecordTravelsInsideTheMessageWithItsHeaderPreset) {
    host.OnTariff(kSub, [](const RecordView&) { return TariffReply{}; });
    TariffRequest(kSub, record.Data(), kTariffParam, &code, PackTariffKey(5, 2));

    ASSERT_EQ(host.Requests().size(), 1u);
    const auto& sent = host.Requests()[0];
    EXPECT_EQ(sent.code, HR_TARIFF_REQUEST);
    EXPECT_EQ(sent.handle, 0u);
    // Thirteen bytes in front of the record, its 60 bytes, and one more behind it.
    ASSERT_EQ(sent.bytes.size(), 74u);
    EXPECT_EQ(sent.View().I32(9), 60);

    ASSERT_EQ(host.TariffCalls().size(), 1u);
    // This copy shows the record as it was sent. The handler's reply has status 0, yet the fields
    // at 24 and 28 still hold the presets 1 and 3.
    const RecordView tariff = host.TariffCalls()[0].View();
    ASSERT_EQ(tariff.Size(), 60u);
    EXPECT_EQ(tariff.I32(0), 60);
    EXPECT_EQ(tariff.I32(4), kSub);
    EXPECT_EQ(tariff.I32(8), 0);
    EXPECT_EQ(tariff.I32(12), 2147483647);
    // PackTariffKey(5, 2) puts the first argument into the low half and the second into the high
    // half.
    EXPECT_EQ(tariff.I64(16), 0x2'00000005ll);
    EXPECT_EQ(tariff.I32(24), 1);
    EXPECT_EQ(tariff.I32(28), 3);
    EXPECT_EQ(tariff.I32(48), 0x0A0B0C0D);
}

// The status at 28 is the return value and the code at 24 goes to the caller's variable, here 5
// and 17. A nonzero status does not stop the copy: the 777 written by the host arrives as well.
TEST_F(TariffChannel, ReplyIsCopiedBackWithItsStatusAndCode) {
    host.OnTariff(kSub, [](const RecordView& t) {
        t.SetI32(52, 777);
        return TariffReply{5, 17};
    });
    EXPECT_EQ(TariffRequest(kSub, record.Data(), kTariffParam, &code, kNoBlankKey), 5);
    EXPECT_EQ(code, 17);
    EXPECT_EQ(record.View().I32(52), 777);
    EXPECT_EQ(record.View().I32(28), 5);
}

// The header needs 48 bytes, so 47 is refused and 48 passes. The refusal returns status 1 with
// RC_NO_OBJECT, which differs from the status 3 of a request that got no answer.
TEST_F(TariffChannel, MissingOrShortRecordIsRefusedWithoutAsking) {
    tTariffRecordBlock short_record(47);
    EXPECT_EQ(TariffRequest(kSub, short_record.Data(), kTariffParam, &code, kNoBlankKey), 1);
    EXPECT_EQ(code, RC_NO_OBJECT);
    code = -1;
    EXPECT_EQ(TariffRequest(kSub, nullptr, kTariffParam, &code, kNoBlankKey), 1);
    EXPECT_EQ(code, RC_NO_OBJECT);
    EXPECT_TRUE(host.Requests().empty());
    // The sub-request number would have been written at offset 4, so the zero there shows that the
    // size is checked before the header is filled in.
    EXPECT_EQ(short_record.View().I32(4), 0) << "a refused record is not touched";

    tTariffRecordBlock smallest(48);
    host.OnTariff(kSub, [](const RecordView&) { return TariffReply{}; });
    EXPECT_EQ(TariffRequest(kSub, smallest.Data(), kTariffParam, &code, kNoBlankKey), 0);
}

// The presets carry this result: code 1 and status 3 are in the record before it is sent, so when
// nothing is copied back they read as a failure.
TEST_F(TariffChannel, UnansweredRequestKeepsThePresetsAndGivesStatus3Code1) {
    const std::vector<std::pair<const char*, std::function<void()>>> silences = {
        {"tariff subsystem answers nothing", [&] { host.OnTariff(kSub, [](const RecordView&) {
                                                       return TariffReply{0, 0, false};
                                                   }); }},
        {"host raises", [&] { host.Throw(HR_TARIFF_REQUEST); }},
        {"no host callback", [&] { host.Finalize(); }},
    };
    for (const auto& [name, silence] : silences) {
        SCOPED_TRACE(name);
        silence();
        // A new record for each case, so that presets left by an earlier round cannot pass for
        // this one's.
        tTariffRecordBlock fresh(60);
        code = -1;
        EXPECT_EQ(TariffRequest(kSub, fresh.Data(), kTariffParam, &code, kNoBlankKey), 3);
        EXPECT_EQ(code, RC_ERROR);
        EXPECT_EQ(fresh.View().I32(28), 3);
        EXPECT_EQ(fresh.View().I32(24), 1);
    }
}

// The number of bytes copied back is the host's length held between 0 and 60. With 28, bytes 0 to
// 27 are copied: the code at 24 arrives as 9, the status at 28 keeps its preset 3, and the last
// byte stays 0. With 0 or -5 the preset code 1 remains too.
TEST_F(TariffChannel, ReplyLengthIsClampedToTheTariffRecord) {
    struct Case {
        const char* name;
        std::int32_t length;
        std::int32_t status, code;  // what the caller then sees
        std::uint8_t last_byte;       // of the caller's record
    } cases[] = {
        {"longer than the message", 100000, 0, 9, 0x77},
        {"exactly the record", 60, 0, 9, 0x77},
        {"up to the reply code only", 28, 3, 9, 0},
        {"nothing", 0, 3, 1, 0},
        {"negative", -5, 3, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Handles the raw message instead of using OnTariff, because the length at offset 9 lies
        // outside the tariff record. Positions inside the record are therefore shifted by 13.
        host.On(HR_TARIFF_REQUEST, [&](pt_handle, const RecordView& m) {
            m.SetI32(13 + 24, 9);
            m.SetI32(13 + 28, 0);
            m.Fill(13 + 48, m.Size() - 13 - 48, 0x77);  // the whole room behind the header
            m.SetI32(9, c.length);
            return true;
        });
        tTariffRecordBlock fresh(60);  // exactly 60 bytes: a copy beyond them is caught
        code = -1;
        EXPECT_EQ(TariffRequest(kSub, fresh.Data(), kTariffParam, &code, kNoBlankKey), c.status);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(fresh.View().U8(59), c.last_byte);
    }
}

// The rest of the header comes back from the host, but the size at offset 0 must keep describing
// the caller's memory; 100000 there would claim bytes the 60-byte record does not have.
TEST_F(TariffChannel, ReplyCannotChangeTheSizeOfTheCallersRecord) {
    host.OnTariff(kSub, [](const RecordView& t) {
        t.SetI32(0, 100000);
        return TariffReply{};
    });
    EXPECT_EQ(TariffRequest(kSub, record.Data(), kTariffParam, &code, kNoBlankKey), 0);
    EXPECT_EQ(record.View().I32(0), 60);
}

class TariffErrorText : public PluginFixture {};

TEST_F(TariffErrorText, AsksWithBaseAndCodeAndReadsTheTerminatedText) {
    std::string reply = "Нет связи с базой"_w1251.data();
    host.On(HR_GET_TARIFF_ERROR_TEXT, [&](pt_handle, const RecordView& r) {
        // Fills 1046 - 17 = 1029 bytes, four more than the text field holds, so a reader that runs
        // over the field's end would return too many characters.
        if (reply.empty())
            r.Fill(17, r.Size() - 17, 'e');  // no zero up to the record's end
        else
            r.WriteChars(17, 1025, reply);
        return true;
    });
    EXPECT_EQ(RequestTariffErrorText(2, 1103), "Нет связи с базой"_w1251);
    const auto& sent = host.Requests().back();
    // Two numbers at 9 and 13, 1025 characters from 17, and four more bytes at 1042.
    ASSERT_EQ(sent.bytes.size(), 1046u);
    EXPECT_EQ(sent.handle, 0u);
    EXPECT_EQ(sent.View().I32(9), 2);
    EXPECT_EQ(sent.View().I32(13), 1103);
    EXPECT_EQ(sent.View().U8(17), 0);
    EXPECT_EQ(sent.View().I32(1042), 0);

    reply.clear();
    // Without a terminator the text ends at the field's 1025 characters and does not run on into
    // the bytes at 1042.
    EXPECT_EQ(RequestTariffErrorText(2, 1103), std::string(1025, 'e'));

    // A refused request gives an empty text, not the one from the previous reply.
    host.Answer(HR_GET_TARIFF_ERROR_TEXT, false);
    EXPECT_EQ(RequestTariffErrorText(2, 1103), "");
}

// The two list lookups differ in sub-request, item size and name length. The rest of the layout is
// shared, so one set of tests serves both through the read pointer.
struct ListShape {
    const char* name;
    std::int32_t sub_request;
    std::size_t size, item_size, name_capacity;
    void (*read)(base::StringList&);
};

class TariffLists : public PluginFixture, public ::testing::WithParamInterface<ListShape> {
protected:
    // Writes items (id, name) into the reply and the count at 32.
    void Reply(std::int32_t count, std::vector<std::pair<std::int32_t, std::string>> items, std::int32_t status = 0) {
        const ListShape shape = GetParam();
        host.OnTariff(shape.sub_request, [=](const RecordView& t) {
            for (std::size_t i = 0; i < items.size(); ++i) {
                const std::size_t at = 56 + i * shape.item_size;
                t.SetI32(at + 4, items[i].first);
                t.WriteChars(at + 8, shape.name_capacity, items[i].second);
            }
            t.SetI32(32, count);
            return TariffReply{status, 0};
        });
    }
};

// The record has space for 101 items while the count sent at offset 32 is 100. The two numbers
// differ and must not be merged, since a reply of up to 101 is accepted below.
TEST_P(TariffLists, RequestRecordOffersRoomFor101Items) {
    const ListShape shape = GetParam();
    base::StringList list;
    Reply(0, {});
    shape.read(list);

    ASSERT_EQ(host.TariffCalls().size(), 1u);
    const auto& call = host.TariffCalls()[0];
    EXPECT_EQ(call.sub_request, shape.sub_request);
    EXPECT_EQ(call.key, kNoBlankKey);
    const RecordView t = call.View();
    ASSERT_EQ(t.Size(), shape.size);
    EXPECT_EQ(t.I32(12), 2147483647);
    EXPECT_EQ(t.I32(32), 100);
    EXPECT_EQ(t.I32(36), 56);
    for (std::size_t i = 0; i < 101; ++i) {
        const RecordView item = t.Sub(56 + i * shape.item_size, shape.item_size);
        // Each item goes out with its own size in its first four bytes and zeros behind, including
        // the 101st.
        ASSERT_EQ(item.I32(0), std::int32_t(shape.item_size)) << "item " << i;
        for (std::size_t b = 4; b < shape.item_size; ++b) ASSERT_EQ(item.U8(b), 0) << "item " << i << " byte " << b;
    }
}

TEST_P(TariffLists, NamesComeInReplyOrderInUpperCaseWithTheirIds) {
    base::StringList list;
    // An entry from before the call, which must be gone afterwards: reading replaces the list and
    // does not add to it.
    list.Add("old");
    Reply(3, {{643, "руб"_w1251.data()}, {840, "usd"}, {7, "ёжик"_w1251.data()}});
    GetParam().read(list);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list[0], "РУБ"_w1251);
    EXPECT_EQ(list.Object(0), 643);
    EXPECT_EQ(list[1], "USD");
    EXPECT_EQ(list.Object(1), 840);
    // The letter ё lies outside the main alphabet range of code page 1251, so a conversion that
    // shifts just that range would leave it in lower case.
    EXPECT_EQ(list[2], "ЁЖИК"_w1251);
    EXPECT_EQ(list.Object(2), 7);
}

TEST_P(TariffLists, CountIsClampedTo101AndAFailedLookupLeavesTheListEmpty) {
    base::StringList list;
    // Reports 5000 items without writing one. The list still gets 101 entries, made from blank
    // items, so it is the count and not the content that decides how many are read.
    Reply(5000, {});
    GetParam().read(list);
    EXPECT_EQ(list.Count(), 101);

    Reply(-1, {{1, "x"}});
    GetParam().read(list);
    EXPECT_EQ(list.Count(), 0);

    list.Add("old");
    // The reply holds a valid item, but status 4 marks the lookup as failed. The item is ignored,
    // and the old entry is removed all the same.
    Reply(1, {{1, "x"}}, 4);
    GetParam().read(list);
    EXPECT_EQ(list.Count(), 0);
}

// The sizes follow from the layout: 56 + 101 * 45 = 4601 and 56 + 101 * 269 = 27225. An item is 8
// bytes, the name field and 4 more bytes.
INSTANTIATE_TEST_SUITE_P(, TariffLists,
                         ::testing::Values(ListShape{"Currencies", TR_LIST_CURRENCIES, 4601, 45, 33, &ReadCurrencyList},
                                           ListShape{"InputZones", TR_LIST_INPUT_ZONES, 27225, 269, 257,
                                                     &ReadInputZoneList}),
                         [](const ::testing::TestParamInfo<ListShape>& param) { return std::string(param.param.name); });

class NumberLookups : public PluginFixture {};

TEST_F(NumberLookups, NumberKindSendsTheNumberAndTakesKindAndText) {
    host.OnTariff(TR_GET_NUMBER_KIND, [](const RecordView& t) {
        t.SetI32(117, 4);
        t.WriteChars(121, 101, "междугородный"_w1251);
        return TariffReply{};
    });
    std::string text;
    // Seventy digits do not fit the 65-byte field at 48, so 64 are sent and the last byte keeps
    // the terminating zero.
    const std::string long_number(70, '7');
    EXPECT_EQ(RequestNumberKind(long_number, text), 4);
    EXPECT_EQ(text, "междугородный"_w1251);

    const RecordView sent = host.TariffCalls()[0].View();
    ASSERT_EQ(sent.Size(), 226u);
    EXPECT_EQ(host.TariffCalls()[0].key, kNoBlankKey);
    EXPECT_EQ(sent.ReadChars(48, 65), std::string(64, '7'));
    EXPECT_EQ(sent.I32(113), 0);

    host.OnTariff(TR_GET_NUMBER_KIND, [](const RecordView& t) {
        t.Fill(121, t.Size() - 121, 'k');  // no zero up to the record's end
        return TariffReply{};
    });
    // This handler leaves the kind at 117 unwritten, and 0 comes back instead of the earlier 4:
    // nothing is carried over between calls. The text stops at its 101 characters, although the
    // fill went on to the record's end.
    EXPECT_EQ(RequestNumberKind("123", text), 0);
    EXPECT_EQ(text, std::string(101, 'k'));

    // On a failed lookup the kind is -1, which differs from the valid kind 0, and the caller's
    // text is left alone.
    host.OnTariff(TR_GET_NUMBER_KIND, [](const RecordView&) { return TariffReply{2, 0}; });
    text = "kept";
    EXPECT_EQ(RequestNumberKind("123", text), -1);
    EXPECT_EQ(text, "kept");
}

class NumberForms : public PluginFixture {
protected:
    // The prefix to look for is at 125 and the replacements follow every 69 bytes. Their order is
    // not that of the forms: the one at 194 serves form2, 263 serves form1 and 332 serves form3.
    void Reply(std::string prefix, std::int32_t status = 0) {
        host.OnTariff(TR_CONVERT_NUMBER, [=](const RecordView& t) {
            t.WriteChars(125, 65, prefix);
            t.WriteChars(194, 65, "8");
            t.WriteChars(263, 65, "+7");
            t.WriteChars(332, 65, "007");
            return TariffReply{status, 0};
        });
    }
    // The starting values differ because the forms are treated differently: the first two are
    // overwritten in each case tested here, the third keeps the caller's text unless a prefix was
    // replaced.
    void Ask(std::string_view number) {
        form1 = form2 = "unset";
        form3 = "caller's";
        RequestNumberForms(12, number, form1, form2, form3);
    }
    std::string form1, form2, form3;
};

TEST_F(NumberForms, RequestRecordCarriesZoneAndNumber) {
    Reply("");
    Ask("84951234567");
    const auto& call = host.TariffCalls().at(0);
    const RecordView t = call.View();
    ASSERT_EQ(t.Size(), 401u);
    EXPECT_EQ(call.sub_request, TR_CONVERT_NUMBER);
    EXPECT_EQ(call.key, kNoBlankKey);
    EXPECT_EQ(t.I32(48), 12);
    EXPECT_EQ(t.I32(52), 0);
    EXPECT_EQ(t.ReadChars(56, 65), "84951234567");
    EXPECT_EQ(t.I32(121), 0);
    for (std::size_t at : {125u, 194u, 263u, 332u}) EXPECT_EQ(t.U8(at), 0) << at;
}

// The leading 8 is taken off 84951234567, leaving 4951234567, and each form puts its own
// replacement in front: +7, 8 and 007.
TEST_F(NumberForms, PrefixOfTheNumberIsReplacedInEachForm) {
    Reply("8");
    Ask("84951234567");
    EXPECT_EQ(form1, "+74951234567");
    EXPECT_EQ(form2, "84951234567");
    EXPECT_EQ(form3, "0074951234567");
}

TEST_F(NumberForms, OtherwiseTheFirstTwoFormsAreTheNumberAndTheThirdStays) {
    // "95" does occur in the number, but at its third digit, and a match counts at the start
    // alone. An empty prefix would match any number, so it is treated as no match. In the last row
    // the prefix fits, but status 3 rules the reply out.
    struct Case {
        const char* name;
        std::string prefix;
        std::int32_t status;
    } cases[] = {{"prefix not at the start", "95", 0}, {"empty prefix", "", 0}, {"lookup failed", "8", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reply(c.prefix, c.status);
        Ask("84951234567");
        EXPECT_EQ(form1, "84951234567");
        EXPECT_EQ(form2, "84951234567");
        EXPECT_EQ(form3, "caller's");
    }
    // Drops the calls recorded by the cases above, so that the empty list at the end speaks for
    // the empty number alone.
    host.ClearRecords();
    Ask("");
    EXPECT_EQ(form1, "");
    EXPECT_EQ(form2, "");
    EXPECT_EQ(form3, "caller's");
    EXPECT_TRUE(host.TariffCalls().empty()) << "an empty number is not looked up";
}

}  // namespace
}  // namespace pt::plugin
