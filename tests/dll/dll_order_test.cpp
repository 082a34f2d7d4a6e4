// A whole service order through the exports of the DLL loaded by path, with the scripted
// exchange and tariff subsystem answering its requests.
//
// What a host can do through the exports alone: the operator's commands (execute among
// them) come from the blank form inside the module, so a host that only sends messages
// executes an order the way the exchange does it, on an order it stored: it creates the
// blank from the stored record text (the order is taken into service and authorised for
// view), attaches and connects the calls, and sends the execution events 21 and 25; the
// talk is rated through the talk duration and the tick; the host archives it (authorised
// for active use, rated finally, side B closed); the record text it saves is taken again.
//
// The module runs on its own clock, the real one: what is checked is what does not depend
// on the time of day (charges, codes, history texts, fields), and the record text is
// compared with itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "src/base/cp1251_literal.h"
#include "tests/dll/dll_test_support.h"
#include "tests/host/scripted_exchange.h"
#include "tests/host/test_host.h"

namespace pt::dll_testing {
namespace {

using testing::Message;
using testing::Reply;
using testing::TariffCall;
using testing::TestHost;

constexpr std::int32_t kServiceType = 8;

// A record text as name -> value, and the history's entry texts (stamps dropped).
struct RecordText {
    std::map<std::string, std::string> lines;
    std::vector<std::string> history;

    static RecordText Parse(std::string_view text) {
        RecordText record;
        record.lines = RecordLines(text);
        for (const auto& [name, value] : record.lines) {
            // History entries are "I" + minutes and seconds + text; the hour lines start "H".
            if (name.rfind("H.", 0) == 0 && name != "H.Count" && value.size() >= 5 && value[0] == 'I')
                record.history.push_back(value.substr(5));
        }
        std::sort(record.history.begin(), record.history.end());
        return record;
    }
};

std::vector<std::string> Sorted(std::vector<std::string> texts) {
    std::sort(texts.begin(), texts.end());
    return texts;
}

// One rating as the tariff subsystem saw it.
struct Rating {
    std::int32_t service;
    std::int32_t duration;
    bool final_flag;
    std::string notes;
    bool operator==(const Rating&) const = default;
};

void PrintTo(const Rating& r, std::ostream* os) {
    *os << "{" << r.service << ", " << r.duration << ", " << r.final_flag << ", " << r.notes << "}";
}

class DllOrder : public ::testing::Test, public testing::ScriptedExchange {
protected:
    void SetUp() override {
        ASSERT_TRUE(module_.Loaded()) << "LoadLibrary error " << module_.Error();
        ASSERT_TRUE(module_.HasEntryPoints());
        host_ = std::make_unique<TestHost>(module_.EntryPoints());
        call_a.handle = kCallA;
        call_a.number = "1234";
        call_a.caller_number = "1234";
        call_b.handle = kCallB;
        call_b.number = "5551";
        call_b.channel = 9;
        call_b.code = 16;
        host_values[HR_HOST_VALUE_OPERATOR_ID] = operator_id;
        tariff.error_text.clear();
        tariff.catalogue = {{1001, "N1", "Help"}, {1001, "N2", "Wake"}};
        InstallOn(*host_);
        const testing::InitResult started = host_->Initialize();
        ASSERT_TRUE(started.result) << "PT_Initialize code " << started.code;
        EXPECT_EQ(started.payment_type, kServiceType);
        EXPECT_EQ(started.type_name, std::string("Служебный"_w1251));
    }
    void TearDown() override {
        if (host_ && host_->Initialized()) {
            std::int32_t code = 0;
            EXPECT_TRUE(host_->Finalize(&code));
        }
        host_.reset();
    }

    TestHost& Host() { return *host_; }

    pt_handle CreateBlank(std::string_view record_text) {
        const pt_handle reference = dll_testing::CreateBlank(Host(), record_text);
        EXPECT_NE(reference, 0u) << "PM_CREATE_BLANK refused";
        return reference;
    }
    std::string SavedText(pt_handle reference) {
        std::string text = dll_testing::SavedText(Host(), reference);
        EXPECT_FALSE(text.empty()) << "PM_GET_BLANK_DATA gave nothing";
        return text;
    }
    // A blank message the host sends, which the blank must take.
    Reply Blank(std::int32_t code, const Message& record) {
        const Reply reply = Host().Send(reference_, code, record);
        EXPECT_TRUE(reply.result) << "message " << std::hex << code << " code " << std::dec << reply.code;
        return reply;
    }
    Reply Blank(std::int32_t code) {
        const Reply reply = Host().Send(reference_, code);
        EXPECT_TRUE(reply.result) << "message " << std::hex << code << " code " << std::dec << reply.code;
        return reply;
    }
    Reply BlankInt(std::int32_t code, std::uint32_t value) {
        Message m(17);
        m.U32(9, value);
        return Blank(code, m);
    }
    // A question answered with a boolean at 9 (archive and its check).
    bool Ask(std::int32_t code) { return Blank(code, Message(13)).record.View().I32(9) != 0; }
    // PM_SET_PROPERTY of the talk duration: 9 id, 13 value size, 17 value offset, the value at 21.
    void SetTalkDuration(std::int32_t seconds) {
        Message m(25);
        m.I32(9, PM_PROP_TALK_DURATION).I32(13, 4).I32(17, 21).I32(21, seconds);
        Blank(PM_SET_PROPERTY, m);
    }

    std::vector<TariffCall> TariffCallsOf(std::int32_t sub_request) const {
        std::vector<TariffCall> found;
        for (const TariffCall& call : host_->TariffCalls())
            if (call.sub_request == sub_request) found.push_back(call);
        return found;
    }
    std::vector<std::int32_t> AccessModes() const {
        std::vector<std::int32_t> modes;
        for (const TariffCall& call : TariffCallsOf(TR_ACCOUNT_ACCESS)) modes.push_back(call.View().I32(56));
        return modes;
    }
    std::vector<Rating> Ratings() const {
        std::vector<Rating> ratings;
        for (const TariffCall& call : TariffCallsOf(TR_RATE_SERVICE)) {
            const base::RecordView r = call.View();
            ratings.push_back({r.I32(48), r.I32(52), r.U8(64) != 0, r.ReadChars(73, 1025)});
        }
        return ratings;
    }
    std::size_t CountOf(std::int32_t code) const { return host_->RequestsOf(code).size(); }

    LoadedModule module_{ModulePath()};
    std::unique_ptr<TestHost> host_;
    pt_handle reference_ = 0;
};

TEST_F(DllOrder, StoredOrderIsTakenExecutedByTheExchangeTalkedRatedArchivedAndItsRecordTakenAgain) {
    // The order as the host stored it: a blank's record text with the called number and the
    // service notes the operator gave it.
    const pt_handle typed = CreateBlank({});
    ASSERT_NE(typed, 0u);
    const std::string stored = SavedText(typed) + "destPhones=5551\r\nServNotes=N1\r\n";
    ASSERT_TRUE(Host().Send(typed, PM_DESTROY_OBJECT).result);
    Host().ClearRecords();

    reference_ = CreateBlank(stored);
    ASSERT_NE(reference_, 0u);
    EXPECT_TRUE(BlankInt(PM_SHOW_BLANK, 0).result);
    // Taken with no call: the destination is identified, the account looked at.
    EXPECT_FALSE(TariffCallsOf(TR_IDENTIFY).empty());
    EXPECT_EQ(AccessModes(), std::vector<std::int32_t>{TR_ACCESS_MODE_VIEW});

    call_a.present = true;
    BlankInt(PM_CALL_ATTACHED, kCallA);

    // The exchange executes it: call B attached and connected, then the execution events.
    connection_state = 1;
    call_b.present = true;
    BlankInt(PM_CALL_ATTACHED, kCallB);
    BlankInt(PM_CALL_CONNECTED, kCallB);
    Blank(PM_EVENT_21);
    Blank(PM_EVENT_25);
    EXPECT_EQ(CountOf(HR_CONN_RELEASE), 0u) << "the execution was refused";

    SetTalkDuration(61);
    Blank(PM_TICK);
    SetTalkDuration(75);
    Blank(PM_TICK);
    call_b.state = 0;
    BlankInt(PM_CALL_STATE_CHANGED, kCallB);

    ASSERT_TRUE(Ask(PM_CAN_ARCHIVE));
    ASSERT_TRUE(Ask(PM_ARCHIVE));

    EXPECT_EQ(CountOf(HR_ARCHIVE_BLANK), 1u);
    EXPECT_EQ(CountOf(HR_EXECUTE_BLANK), 0u);
    // Authorised for view when taken, and no more: the notes were rated by the execution
    // and the tick already, so the archive rates nothing again and needs no active access.
    EXPECT_EQ(AccessModes(), std::vector<std::int32_t>{TR_ACCESS_MODE_VIEW});
    EXPECT_FALSE(TariffCallsOf(TR_ACCOUNT_INFO).empty());
    // Side B opened for call B (channel 9) when it connected, side A (channel 7) by event 21;
    // both started by the execution.
    const std::vector<TariffCall> opens = TariffCallsOf(TR_OPEN_SERVICE);
    ASSERT_EQ(opens.size(), 2u);
    EXPECT_EQ(opens[0].View().I32(1162), 9);
    EXPECT_EQ(opens[1].View().I32(1162), 7);
    const std::vector<TariffCall> starts = TariffCallsOf(TR_START_SERVICE);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].View().I32(48), 501);
    EXPECT_EQ(starts[1].View().I32(48), 502);
    // Side B's notes with the execution, then each side once into each rating interval
    // (60 s) as the talk goes on; side A has no notes.
    EXPECT_EQ(Ratings(), (std::vector<Rating>{{501, 0, false, "N1"},
                                              {501, 61, false, "N1"},
                                              {502, 61, false, ""},
                                              {501, 75, false, "N1"}}));
    // Side B closed with the code its call ended with.
    const std::vector<TariffCall> closes = TariffCallsOf(TR_CLOSE_SERVICE);
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].View().I32(48), 501);
    EXPECT_EQ(closes[0].View().I32(52), 75);
    EXPECT_EQ(closes[0].View().I32(64), 16);
    EXPECT_EQ(closes[0].View().ReadChars(72, 1025), "N1");

    const std::string saved = SavedText(reference_);
    const RecordText record = RecordText::Parse(saved);
    EXPECT_EQ(record.lines.at("99.-1"), "5");
    EXPECT_EQ(record.lines.at("99.-10"), "42");
    EXPECT_EQ(record.lines.at("destPhones"), "5551");
    EXPECT_EQ(record.lines.at("ServNotes"), "N1");
    EXPECT_EQ(record.lines.at("localPhone"), "1234");
    EXPECT_EQ(record.lines.at("ActualDur"), "75");
    EXPECT_EQ(record.history, Sorted({std::string("Создан оператором 42"_w1251),
                                      std::string("Взят оператором 42"_w1251),
                                      std::string("Присоединен вызов [Канал=7,АОН=1234]"_w1251),
                                      std::string("Присоединен вызов [Канал=9,АОН=]"_w1251),
                                      std::string("Архивирован"_w1251)}));

    // Taken again from what the host saved: everything as it was, but back in service and
    // taken once more.
    call_a.present = false;
    call_b.present = false;
    connection_state.reset();
    const pt_handle again = CreateBlank(saved);
    ASSERT_NE(again, 0u);
    RecordText reloaded = RecordText::Parse(SavedText(again));
    EXPECT_EQ(reloaded.lines.at("99.-1"), "2");
    std::vector<std::string> history = record.history;
    history.push_back(std::string("Взят оператором 42"_w1251));
    EXPECT_EQ(reloaded.history, Sorted(history));
    for (const auto& [name, value] : record.lines) {
        if (name == "99.-1" || name.rfind("H.", 0) == 0) continue;
        EXPECT_EQ(reloaded.lines[name], value) << name;
    }
    for (const auto& [name, value] : reloaded.lines) {
        if (name.rfind("H.", 0) != 0) {
            EXPECT_TRUE(record.lines.count(name)) << "new line " << name << "=" << value;
        }
    }
}

}  // namespace
}  // namespace pt::dll_testing
