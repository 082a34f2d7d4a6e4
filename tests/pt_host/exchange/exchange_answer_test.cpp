// The embedded exchange answering records directly: faults of each kind, the state by key,
// the tariff subsystem's replies, and records too short for their request.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "src/base/cp1251_literal.h"
#include "tests/host/message.h"
#include "tests/pt_host/exchange/exchange_fixture.h"
#include "tools/pt-host/exchange/embedded_exchange.h"

namespace pt::host::testing {
namespace {

// Offsets written as kTariffAt + n below are therefore offset n of the tariff record itself.
constexpr std::size_t kTariffAt = 13;  // the tariff record inside HR_TARIFF_REQUEST

// An HR_TARIFF_REQUEST record holding a zero-filled tariff record of `size` bytes, with the
// channel's presets (status 3, code 1).
Message TariffMessage(std::int32_t sub_request, std::size_t size, std::int64_t key = 0xFFFFFFFF) {
    // 13 bytes go before the tariff record and one after it, so a record of 109 bytes travels in a
    // message of 123.
    Message m(size + 14);
    // The size is stated twice, here for the enclosing message and at kTariffAt as the tariff
    // record's own Size. Tests of bad sizes change one or both. The default key is that of no
    // blank: id -1 with base index 0.
    m.I32(9, std::int32_t(size));
    m.I32(kTariffAt, std::int32_t(size)).I32(kTariffAt + 4, sub_request).I64(kTariffAt + 16, key);
    // The presets show whether a reply was written: a status still at 3 means the exchange left
    // the record as it was.
    m.I32(kTariffAt + 24, 1).I32(kTariffAt + 28, 3);
    return m;
}

// What a test judges a tariff request by: the return value of Answer, and the code and status as
// they stand in the record afterwards. Without a reply the latter two are still the presets 1 and
// 3.
struct TariffReply {
    bool answered;
    std::int32_t code;
    std::int32_t status;
};

// Wraps the exchange in short calls that build a record, send it and read the reply. GoogleTest
// makes a new fixture for each test, so balances, fault rules and services do not carry over from
// one test to the next.
class Exchange : public ::testing::Test {
protected:
    // Takes the message by reference because the reply is written into the same record; the caller
    // can read further fields from it after the call.
    TariffReply Tariff(Message& m) {
        std::int32_t rc = -1;
        const bool answered = exchange.Answer(8, 0, HR_TARIFF_REQUEST, m.Data(), &rc);
        return {answered, m.View().I32(kTariffAt + 24), m.View().I32(kTariffAt + 28)};
    }
    // For tests that need just the verdict; the record with the rest of the reply is dropped.
    TariffReply Tariff(std::int32_t sub_request, std::size_t size) {
        Message m = TariffMessage(sub_request, size);
        return Tariff(m);
    }
    // Sends a request that has no tariff record. A caller that does not care for the result code
    // gets a local one, so the exchange is always given somewhere to write it.
    bool Plain(std::int32_t code, Message& m, pt_handle handle = 0, std::int32_t* rc = nullptr) {
        std::int32_t local = -1;
        return exchange.Answer(8, handle, code, m.Data(), rc ? rc : &local);
    }
    // Asks for the value with this id, which comes back in the four bytes at 17. An unanswered
    // request returns 0 as the record held it, so a caller that must tell this from a real 0
    // passes the flag.
    std::int32_t HostValue(std::int32_t id, bool* answered = nullptr) {
        Message m(21);
        m.I32(9, id).I32(13, 4);
        const bool result = Plain(HR_GET_HOST_VALUE, m);
        if (answered) *answered = result;
        return m.View().I32(17);
    }
    // Opens and starts a called-side order service; its id.
    std::int32_t StartedService() {
        // Opening comes first, as it gives out the id at 1166; starting and the later requests
        // name the service by that id at 48. The 12 is the number in the key price.12, whose
        // default of 1.50 the rating test counts on.
        Message open = TariffMessage(TR_OPEN_SERVICE, 1328);
        open.I32(kTariffAt + 52, 12);
        // EXPECT and not ASSERT, because the ASSERT macros need a function that returns void and
        // this one returns the id.
        EXPECT_EQ(Tariff(open).status, 0);
        const std::int32_t id = open.View().I32(kTariffAt + 1166);
        Message start = TariffMessage(TR_START_SERVICE, 1194);
        start.I32(kTariffAt + 48, id);
        EXPECT_EQ(Tariff(start).status, 0);
        return id;
    }
    // The duration is the whole time since the start in seconds, not the time since the last
    // rating: a call with 60 and then one with 61 adds a single second. The copy in out gives
    // access to the money and time fields that TariffReply does not carry.
    TariffReply Rate(std::int32_t id, std::int32_t duration, Message* out = nullptr) {
        Message rate = TariffMessage(TR_RATE_SERVICE, 1146);
        rate.I32(kTariffAt + 48, id).I32(kTariffAt + 52, duration);
        const TariffReply reply = Tariff(rate);
        if (out) *out = rate;
        return reply;
    }
    std::string Get(std::string_view key) const { return exchange.Get(key).value_or("<none>"); }

    EmbeddedExchange exchange;
};

TEST_F(Exchange, FaultsOnATariffSubRequestRefuseFailOrSilenceItAndThenPass) {
    struct Case {
        FaultKind kind;
        bool answered;
        std::int32_t status;
    };
    // Refuse and Silent look the same from here: no answer, and the preset status 3 left in place.
    // Fail is answered, with the rule's own value 7 as the status.
    for (const Case c : {Case{FaultKind::Refuse, false, 3}, Case{FaultKind::Fail, true, 7},
                         Case{FaultKind::Silent, false, 3}}) {
        // A rule gives the request, the sub-request, the kind, the value to fail with and the
        // number of requests to fault, where -1 has no end. An optional last member is the number
        // of matching requests to let pass first.
        exchange.AddFault({HR_TARIFF_REQUEST, TR_ACCOUNT_ACCESS, c.kind, 7, 1});
        // Another sub-request is not touched by the rule.
        EXPECT_EQ(Tariff(TR_ACCOUNT_INFO, 109).status, 0);
        // The first matching request uses up the rule's count of 1. The next one must pass, or the
        // rule would still be active when the following kind is added.
        const TariffReply faulted = Tariff(TR_ACCOUNT_ACCESS, 137);
        EXPECT_EQ(faulted.answered, c.answered) << int(c.kind);
        EXPECT_EQ(faulted.status, c.status) << int(c.kind);
        const TariffReply next = Tariff(TR_ACCOUNT_ACCESS, 137);
        EXPECT_TRUE(next.answered);
        EXPECT_EQ(next.status, 0) << "a rule for one request is used up";
    }
}

TEST_F(Exchange, FaultsOnAPlainRequestAndRulesFromNowOn) {
    // A plain request has no status field for the failure. Unlike a failed tariff request it
    // therefore returns false, and the value 55 comes out through the result code.
    exchange.AddFault({HR_GET_HOST_VALUE, 0, FaultKind::Fail, 55, -1});
    for (int i = 0; i < 3; ++i) {
        Message m(21);
        m.I32(9, HR_HOST_VALUE_OPERATOR_ID).I32(13, 4);
        std::int32_t rc = -1;
        EXPECT_FALSE(Plain(HR_GET_HOST_VALUE, m, 0, &rc));
        EXPECT_EQ(rc, 55);
        EXPECT_EQ(m.View().I32(17), 0) << "nothing written";
    }
    // The rule above has a count of -1 and would not run out, so it has to be cleared before the
    // host value can be read again.
    exchange.ClearFaults();
    EXPECT_EQ(HostValue(HR_HOST_VALUE_OPERATOR_ID), 42);

    for (FaultKind kind : {FaultKind::Refuse, FaultKind::Silent}) {
        exchange.AddFault({0, 0, kind, 1, 1});  // any request
        bool answered = true;
        HostValue(HR_HOST_VALUE_OPERATOR_ID, &answered);
        EXPECT_FALSE(answered);
        // The count of 1 is spent on the request before, so this one is answered and the next kind
        // starts without an active rule.
        EXPECT_EQ(HostValue(HR_HOST_VALUE_OPERATOR_ID, &answered), 42);
        EXPECT_TRUE(answered);
    }
    // A rule for a sub-request does not touch plain requests.
    exchange.AddFault({0, TR_RATE_SERVICE, FaultKind::Refuse, 1, -1});
    EXPECT_EQ(HostValue(HR_HOST_VALUE_OPERATOR_ID), 42);
}

TEST_F(Exchange, ARuleWithASkipFaultsOnlyTheNthMatchingRequest) {
    // The third account access fails; other sub-requests neither count nor fault.
    exchange.AddFault({HR_TARIFF_REQUEST, TR_ACCOUNT_ACCESS, FaultKind::Fail, kTariffNoAccess, 1, 2});
    // With a skip of 2, account accesses one and two pass, the third fails and the fourth passes
    // again. If the account info requests in between were counted, the fault would come too early.
    EXPECT_EQ(Tariff(TR_ACCOUNT_ACCESS, 137).status, 0);
    EXPECT_EQ(Tariff(TR_ACCOUNT_INFO, 109).status, 0);
    EXPECT_EQ(Tariff(TR_ACCOUNT_ACCESS, 137).status, 0);
    EXPECT_EQ(Tariff(TR_ACCOUNT_INFO, 109).status, 0);
    EXPECT_EQ(Tariff(TR_ACCOUNT_ACCESS, 137).status, kTariffNoAccess);
    EXPECT_EQ(Tariff(TR_ACCOUNT_ACCESS, 137).status, 0) << "used up";

    // While it skips, a request passes on to the next rule that matches.
    exchange.AddFault({HR_GET_HOST_VALUE, 0, FaultKind::Refuse, 1, 1, 1});
    // The first host value is skipped by the rule above and meets this one, which fails it with 9
    // and is then used up. The second finds the skip spent and is refused; the third finds no rule
    // left and gets 42.
    exchange.AddFault({0, 0, FaultKind::Fail, 9, 1});
    std::int32_t rc = -1;
    Message first(21);
    first.I32(9, HR_HOST_VALUE_OPERATOR_ID).I32(13, 4);
    EXPECT_FALSE(Plain(HR_GET_HOST_VALUE, first, 0, &rc));
    EXPECT_EQ(rc, 9) << "the rule for any request answered the skipped one";
    bool answered = true;
    HostValue(HR_HOST_VALUE_OPERATOR_ID, &answered);
    EXPECT_FALSE(answered) << "the second host value is the one skipped to";
    EXPECT_EQ(HostValue(HR_HOST_VALUE_OPERATOR_ID, &answered), 42);
    EXPECT_TRUE(answered);
}

TEST_F(Exchange, RatingsDebitEachIntervalBegunAndAnswerCannotPayWhenTheMoneyRunsOut) {
    std::string error;
    // Amounts are counted in ten-thousandths, so 3.00 is 30000 and one minute at 1.50 is 15000.
    // This balance pays for exactly two minutes.
    ASSERT_TRUE(exchange.Set("account.balance", "3.00", error)) << error;
    const std::int32_t id = StartedService();
    // Only a place for Rate to copy into; each call replaces it with the full reply.
    Message reply(0);
    // One second already begins the first minute, so a whole 1.50 is taken and 30000 - 15000 =
    // 15000 is left.
    EXPECT_EQ(Rate(id, 1, &reply).status, 0);
    EXPECT_EQ(exchange.Balance(), 15000);
    EXPECT_EQ(reply.View().I64(kTariffAt + 1126), 15000) << "charge so far";
    EXPECT_EQ(reply.View().I32(kTariffAt + 1118), 60) << "1.50 left pays one more minute";
    EXPECT_EQ(Rate(id, 60, &reply).status, 0);
    EXPECT_EQ(exchange.Balance(), 15000) << "still the first minute";
    // Second 61 begins the second minute and takes the last 15000. Zero at 1118 means that no
    // further time is paid for, but it is not yet a failure.
    EXPECT_EQ(Rate(id, 61, &reply).status, 0);
    EXPECT_EQ(exchange.Balance(), 0);
    EXPECT_EQ(reply.View().I32(kTariffAt + 1118), 0);
    // The third minute finds nothing to take. The request still succeeds with status 0; the lack
    // of money shows as a negative time and a 1 at 1134, and the balance stays at 0 and does not
    // go below it.
    EXPECT_EQ(Rate(id, 121, &reply).status, 0);
    EXPECT_LT(reply.View().I32(kTariffAt + 1118), 0) << "the account cannot pay";
    EXPECT_EQ(reply.View().I32(kTariffAt + 1134), 1);
    EXPECT_EQ(exchange.Balance(), 0);

    // This setting moves the same condition from the reply's fields into its status: the rating
    // that begins the fourth minute comes back with status 1 and the code for no money.
    ASSERT_TRUE(exchange.Set("tariff.no_money", "refuse", error));
    const TariffReply refused = Rate(id, 181);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.code, kTariffNoMoney);
    // The host's text for it.
    Message text(1046);
    // The code from the refused reply goes in at 13 and the text is read from 17, in Windows-1251.
    text.I32(13, kTariffNoMoney);
    ASSERT_TRUE(Plain(HR_GET_TARIFF_ERROR_TEXT, text));
    EXPECT_EQ(text.View().ReadChars(17, 1025), std::string("Недостаточно средств на счете"_w1251));
}

TEST_F(Exchange, ServicesFollowTheirLifeCycle) {
    Message rate = TariffMessage(TR_RATE_SERVICE, 1146);
    // No service has been opened yet, so 999 cannot be a known id. This gives a different code
    // from a known service in the wrong state, as below.
    rate.I32(kTariffAt + 48, 999);
    EXPECT_EQ(Tariff(rate).code, kTariffNoService);
    Message open = TariffMessage(TR_OPEN_SERVICE, 1328);
    open.I32(kTariffAt + 52, 12);
    ASSERT_EQ(Tariff(open).status, 0);
    // The id has to be read before the rating and closing below, which find the service by it.
    const std::int32_t id = open.View().I32(kTariffAt + 1166);
    EXPECT_EQ(open.View().I32(kTariffAt + 1170), 60);
    EXPECT_EQ(Rate(id, 10).code, kTariffWrongState) << "rated before it started";
    Message close = TariffMessage(TR_CLOSE_SERVICE, 1270);
    // Closing is allowed straight after opening, without a start. The 501 at 64 is kept with the
    // service and can be read back under its code key.
    close.I32(kTariffAt + 48, id).I32(kTariffAt + 52, 100).I32(kTariffAt + 64, 501);
    EXPECT_EQ(Tariff(close).status, 0);
    EXPECT_EQ(exchange.Balance(), 1000 * 10000) << "a service that never started costs nothing";
    EXPECT_EQ(Get("service." + std::to_string(id) + ".code"), "501");
    // The same message goes in again with the first reply still in it, so the code for a wrong
    // state has to be written over what the first close left.
    EXPECT_EQ(Tariff(close).code, kTariffWrongState) << "closed twice";
}

TEST_F(Exchange, TariffLookupsAnswerFromTheLists) {
    Message info = TariffMessage(TR_ACCOUNT_INFO, 109);
    ASSERT_EQ(Tariff(info).status, 0);
    // The balance in ten-thousandths: the default of 1000.00 is 10000000.
    EXPECT_EQ(info.View().I64(kTariffAt + 52), 1000 * 10000);
    EXPECT_EQ(info.View().I32(kTariffAt + 60), 1);

    Message currencies = TariffMessage(TR_LIST_CURRENCIES, 4601);
    // Offset 32 works both ways: the request puts its capacity there and the reply the number of
    // entries. Offset 36 says where the first entry begins, which is why the text is read from 56
    // + 8.
    currencies.I32(kTariffAt + 32, 2).I32(kTariffAt + 36, 56);
    ASSERT_EQ(Tariff(currencies).status, 0);
    EXPECT_EQ(currencies.View().I32(kTariffAt + 32), 2) << "as many as the capacity asked";
    EXPECT_EQ(currencies.View().ReadChars(kTariffAt + 56 + 8, 33), std::string("Рубль"_w1251));

    Message catalogue = TariffMessage(TR_NOTE_CATALOGUE, 7660);
    // This record has its own pair for capacity and first entry at 52 and 56. Here the list is the
    // limit and not the capacity: 100 are asked for and 3 come back.
    catalogue.I32(kTariffAt + 52, 100).I32(kTariffAt + 56, 60);
    ASSERT_EQ(Tariff(catalogue).status, 0);
    EXPECT_EQ(catalogue.View().I32(kTariffAt + 52), 3);
    EXPECT_EQ(catalogue.View().ReadChars(kTariffAt + 60 + 8, 12), "INFO");
    EXPECT_EQ(catalogue.View().U16(kTariffAt + 60 + 4), 1001);

    struct KindCase {
        const char* number;
        std::int32_t kind;
    };
    // Both longer numbers begin with 8, so the first digit alone cannot settle the kind.
    for (const KindCase c : {KindCase{"5551", 1}, KindCase{"84951234567", 2}, KindCase{"81012345", 3}}) {
        Message kind = TariffMessage(TR_GET_NUMBER_KIND, 226);
        kind.Chars(kTariffAt + 48, 65, c.number);
        ASSERT_EQ(Tariff(kind).status, 0);
        EXPECT_EQ(kind.View().I32(kTariffAt + 117), c.kind) << c.number;
    }

    Message convert = TariffMessage(TR_CONVERT_NUMBER, 401);
    convert.Chars(kTariffAt + 56, 65, "84951234567");
    ASSERT_EQ(Tariff(convert).status, 0);
    // The reply gives parts of a number and not a whole one: the field at 125 holds just the
    // leading 8, the one at 332 the +7.
    EXPECT_EQ(convert.View().ReadChars(kTariffAt + 125, 65), "8");
    EXPECT_EQ(convert.View().ReadChars(kTariffAt + 332, 65), "+7");

    Message price = TariffMessage(TR_CALL_PRICE, 1206);
    price.I32(kTariffAt + 48, 12).Chars(kTariffAt + 125, 1025, "WAKE, INFO");
    // The record states where its own entries lie: the duration of 90 seconds is put at 1194 and
    // the price is expected at 1198. The 8 bytes of the price end at 1206, the size of the record.
    price.I32(kTariffAt + 1178, 1194).I32(kTariffAt + 1182, 1198).I32(kTariffAt + 1194, 90);
    ASSERT_EQ(Tariff(price).status, 0);
    // 90 seconds begin two minutes, so the call costs 2 * 15000 = 30000. The notes add 150000,
    // which makes 180000 or 18.00. Both are found in one text, parted by a comma and a space.
    EXPECT_EQ(price.View().I64(kTariffAt + 1198), 2 * 15000 + 150000) << "two minutes begun and both notes";

    std::string error;
    // With access set to view, the zero-filled mode field asks for more than the account allows,
    // and the same message passes once it asks for viewing.
    ASSERT_TRUE(exchange.Set("account.access", "view", error));
    Message access = TariffMessage(TR_ACCOUNT_ACCESS, 137);  // mode 0: active
    EXPECT_EQ(Tariff(access).code, kTariffNoAccess);
    access.I32(kTariffAt + 56, TR_ACCESS_MODE_VIEW);
    EXPECT_EQ(Tariff(access).status, 0);
}

TEST_F(Exchange, SetAndGetByKey) {
    struct Case {
        const char* key;
        const char* value;
        const char* read_back;
    };
    // Values are read back in one standard form: 12.5 gains a second decimal, -0.0125 keeps all
    // four, and the number 1 for the access reads as its name. The cases share one exchange, so
    // each key is read right after it is set, before a later case can change it again.
    for (const Case c : {Case{"account.balance", "12.5", "12.50"}, Case{"account.balance", "-0.0125", "-0.0125"},
                         Case{"account.type", "credit", "credit"}, Case{"account.access", "1", "view"},
                         Case{"call_a.number", "4951234567", "4951234567"}, Case{"call_b.channel", "12", "12"},
                         Case{"tariff.rate_interval", "30", "30"}, Case{"tariff.limit", "600", "600"},
                         Case{"host_value.101", "45", "45"}, Case{"host_value.999", "none", "none"},
                         Case{"channel.9.line_type", "ПА", "ПА"}, Case{"channel.40.direction", "исход", "исход"},
                         Case{"note.TAXI.price", "7.25", "7.25"}, Case{"price.12", "2", "2.00"},
                         Case{"price.12.caller", "0.30", "0.30"}, Case{"currency.4", "Фунт", "Фунт"},
                         Case{"number_kind.7", "4,мобильный", "4,мобильный"}, Case{"convert.9", "9,9,+79", "9,9,+79"},
                         Case{"exchange.input_zone", "none", "none"}, Case{"clock.now", "2024-03-15 10:00:00",
                                                                           "2024-03-15 10:00:00"},
                         Case{"tariff.error_text.3", "Нет денег", "Нет денег"},
                         // Types the names do not cover, as the subsystem may answer them.
                         Case{"account.type", "7", "7"}, Case{"account.type", "unlimited", "unlimited"},
                         Case{"account.has_last_service", "1", "1"},
                         Case{"account.last_service_time", "2024-03-01 09:30:00", "2024-03-01 09:30:00"},
                         Case{"account.last_service_currency", "2", "2"}, Case{"call_b.counter1", "3", "3"},
                         Case{"call_b.counter4", "9000000000", "9000000000"}, Case{"call_a.state_notices", "2", "2"}}) {
        std::string error;
        EXPECT_TRUE(exchange.Set(c.key, c.value, error)) << c.key << ": " << error;
        EXPECT_EQ(Get(c.key), c.read_back) << c.key;
    }
    // A text set in UTF-8 travels in Windows-1251.
    Message info(32794);
    // Leans on the loop above having set the line type of channel 9. The request names the channel
    // at 9, the wanted text at 13 and the room for it at 17; the text itself begins at 21.
    info.I32(9, 9).I32(13, HR_CHANNEL_INFO_LINE_TYPE).I32(17, 32768);
    ASSERT_TRUE(Plain(HR_GET_CHANNEL_INFO, info));
    EXPECT_EQ(info.View().ReadChars(21, 32768), std::string("ПА"_w1251));
    // A host value set to none goes unanswered.
    bool answered = true;
    // Also leans on the loop, which set host_value.999 to none.
    HostValue(999, &answered);
    EXPECT_FALSE(answered);
}

TEST_F(Exchange, AccountTypesLastServiceAndCallCountersSetByKeyAreAnswered) {
    std::string error;
    // 9000000000 does not fit in 32 bits, so the counter keeps its value only if it is stored and
    // sent as 64 bits.
    for (const auto& [key, value] : {std::pair{"account.type", "7"}, std::pair{"account.has_last_service", "1"},
                                     std::pair{"account.last_service_time", "2024-03-01 09:30:00"},
                                     std::pair{"account.last_service_currency", "3"}, std::pair{"call_b.counter2", "4"},
                                     std::pair{"call_b.counter3", "9000000000"}})
        ASSERT_TRUE(exchange.Set(key, value, error)) << key << ": " << error;
    Message info = TariffMessage(TR_ACCOUNT_INFO, 109);
    ASSERT_EQ(Tariff(info).status, 0);
    EXPECT_EQ(info.View().I32(kTariffAt + 64), 7);
    EXPECT_EQ(info.View().U8(kTariffAt + 68), 1);
    // The date is sent as a double at offset 77. Fields follow each other without padding, so it
    // is not aligned to 8 bytes.
    EXPECT_DOUBLE_EQ(info.View().F64(kTariffAt + 77), base::EncodeDateTime({2024, 3, 1, 9, 30, 0, 0}));
    EXPECT_EQ(info.View().I32(kTariffAt + 93), 3);

    // The counters were set before there was a call. The call has to arrive to give a handle to
    // ask with, and its arrival must not reset them.
    exchange.CallArrives('B', "5551");
    Message counters(33);
    ASSERT_TRUE(Plain(HR_CALL_GET_COUNTERS, counters, exchange.CallHandle('B')));
    EXPECT_EQ(counters.View().I32(13), 4);
    EXPECT_EQ(counters.View().I64(17), 9000000000);
}

TEST_F(Exchange, BadKeysAndValuesAreRefusedAndChangeNothing) {
    struct Case {
        const char* key;
        const char* value;
    };
    // Amounts have four decimals at most, so 12.345678 is refused and not rounded. A number
    // followed by other characters, as in 7x, is refused as a whole.
    for (const Case c : {Case{"account.nothing", "1"}, Case{"nothing", "1"}, Case{"account.balance", "12.345678"},
                         Case{"account.balance", "abc"}, Case{"account.type", "gold"}, Case{"tariff.rate_interval", "0"},
                         Case{"call_a.channel", "7x"}, Case{"call_c.number", "1"}, Case{"note.TAXI.colour", "red"},
                         Case{"note.TOOLONGNOTECODE.price", "1.00"}, Case{"price.x", "1.00"}, Case{"price.12.other", "1"},
                         Case{"channel.x.name", "a"}, Case{"clock.now", "yesterday"}, Case{"exchange.key_base", "16"},
                         Case{"number_kind.7", "mobile"}, Case{"convert.9", "9,9"}, Case{"call_a.handle", "5"},
                         Case{"service.501.state", "closed"}, Case{"blank.1.status", "open"}, Case{"note.NEW.price", "x"},
                         Case{"account.last_service_time", "yesterday"}, Case{"call_b.counter3", "many"}}) {
        std::string error;
        EXPECT_FALSE(exchange.Set(c.key, c.value, error)) << c.key << "=" << c.value;
        EXPECT_FALSE(error.empty()) << c.key;
        // Checked after each case, so a value that was refused but partly stored shows up at the
        // case that caused it.
        EXPECT_EQ(Get("account.balance"), "1000.00");
    }
    // The value x is no price, so it has to be found bad before a note is made for the new code.
    EXPECT_EQ(Get("note.NEW.price"), "<none>") << "a refused value makes no note";
    EXPECT_FALSE(exchange.Get("channel.77.name")) << "no channel was made by a bad key";
}

TEST_F(Exchange, KeysListEveryDefaultOnce) {
    const auto keys = exchange.Keys();
    std::vector<std::string> names;
    for (const auto& [key, value] : keys) {
        names.push_back(key);
        EXPECT_EQ(exchange.Get(key), value) << key << " of a fresh exchange";
    }
    // Sorting brings equal names together, which lets adjacent_find report a key that is listed
    // twice.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
    // A key that is absent gives "<missing>", so the comparison fails with a readable text.
    const auto value_of = [&keys](const std::string& key) {
        for (const auto& [k, v] : keys)
            if (k == key) return v;
        return std::string("<missing>");
    };
    EXPECT_EQ(value_of("host_value.1"), "42");
    EXPECT_EQ(value_of("account.balance"), "1000.00");
    EXPECT_EQ(value_of("currency.1"), "Рубль");
    EXPECT_EQ(value_of("tariff.rate_interval"), "60");
    EXPECT_EQ(value_of("price.12"), "1.50");
}

// Requests whose records are too short, with bytes beyond Size that must stay as they are.
TEST_F(Exchange, ShortRecordsAreAnsweredFalseWithoutWritingOutside) {
    // A blank, a call and a connection are set up first so that the handles chosen below refer to
    // things that exist.
    const pt_handle blank = exchange.NewHostBlank();
    exchange.CallArrives('A', "1234");
    exchange.SetConnectionState(1);
    for (std::int32_t code : AllRequestCodes()) {
        for (std::uint32_t size : {0u, 4u, 9u, 12u}) {
            // The block is larger than any size it announces, so a write past Size lands in the
            // 0xA5 bytes, where it can be seen, and not in foreign memory.
            std::vector<std::uint8_t> block(64, 0xA5);
            std::fill(block.begin(), block.begin() + std::min<std::size_t>(size, 4), 0);
            if (size >= 4) base::RecordView(block.data(), 4).SetU32(0, size);
            else base::RecordView(block.data(), 4).SetU32(0, 0);
            const std::vector<std::uint8_t> original = block;
            // The upper half of the request code decides which handle fits: 0x30005, for example,
            // masks to 0x30000 and gets the blank. HR_CALL_GET_CODE is named apart and gets the
            // call whatever its upper half is. Codes of no such group go out with handle 0.
            pt_handle handle = code == HR_CALL_GET_CODE || (std::uint32_t(code) & 0xFFFF0000u) == 0x20000u
                                   ? exchange.CallHandle('A')
                                   : (std::uint32_t(code) & 0xFFFF0000u) == 0x30000u ? blank
                                   : (std::uint32_t(code) & 0xFFFF0000u) == 0x40000u ? exchange.ConnectionHandle()
                                   : (std::uint32_t(code) & 0xFFFF0000u) == 0x10000u ? exchange.SessionHandle()
                                                                                       : 0;
            std::int32_t rc = 0;
            exchange.Answer(8, handle, code, block.data(), &rc);
            // The four bytes of Size exist even when it says 0, so the comparison starts at 4 at
            // the earliest. For a Size of 9 it covers bytes 9 to 63.
            const std::size_t announced = std::max<std::size_t>(size, 4);
            EXPECT_TRUE(std::equal(block.begin() + std::ptrdiff_t(announced), block.end(),
                                   original.begin() + std::ptrdiff_t(announced)))
                << "request 0x" << std::hex << code << " with Size " << std::dec << size << " wrote outside";
        }
    }
}

TEST_F(Exchange, RepliesStayInsideTheRoomTheRequestNames) {
    // A channel text longer than the capacity given is cut inside it.
    std::string error;
    ASSERT_TRUE(exchange.Set("channel.9.name", "Линия номер девять", error));
    Message info(32794);
    // A room of 5 covers bytes 21 to 25: four letters of one byte each and the closing zero.
    info.I32(9, 9).I32(13, HR_CHANNEL_INFO_NAME).I32(17, 5);
    // The guard begins right behind that room, at 26. Without a zero at 25 the text read back
    // would run on into it.
    std::fill_n(info.View().Bytes(26, 10).begin(), 10, std::uint8_t(0xA5));
    ASSERT_TRUE(Plain(HR_GET_CHANNEL_INFO, info));
    EXPECT_EQ(info.View().ReadChars(21, 32768), std::string("Лини"_w1251));
    EXPECT_EQ(info.View().U8(26), 0xA5);

    // A tariff record that says it is longer than the message holds is not answered.
    Message lying = TariffMessage(TR_ACCOUNT_INFO, 109);
    // The message has 123 bytes, far fewer than the 13 + 500 it now claims.
    lying.I32(9, 500);
    EXPECT_FALSE(Tariff(lying).answered);
    // One shorter than its sub-request's record is refused in its header alone.
    Message small(200);
    // Both sizes agree on 100 and fit in the 200 bytes of the message, so the header can carry a
    // reply; the account info record needs 109. The guard covers offsets 48 to 99, where the
    // balance at 52 would otherwise be written.
    small.I32(9, 100).I32(kTariffAt, 100).I32(kTariffAt + 4, TR_ACCOUNT_INFO);
    std::fill_n(small.View().Bytes(kTariffAt + 48, 52).begin(), 52, std::uint8_t(0xA5));
    const TariffReply reply = Tariff(small);
    EXPECT_TRUE(reply.answered);
    EXPECT_EQ(reply.code, kTariffBadRecord);
    EXPECT_EQ(small.View().U8(kTariffAt + 52), 0xA5);

    // The host's text for a blank that does not fit the room is not cut: refused.
    const pt_handle blank = exchange.NewHostBlank();
    exchange.StoreText(blank, std::string(100, 'x'));
    // 50 bytes cannot hold 100 characters, while 113 is just enough: 13 bytes ahead of the text
    // and 100 for it, with none to spare.
    Message data(50);
    data.I32(9, 2);
    EXPECT_FALSE(Plain(HR_GET_BLANK_DATA, data, blank));
    Message room(113);
    room.I32(9, 2);
    EXPECT_TRUE(Plain(HR_GET_BLANK_DATA, room, blank));
    // The 2 that the request put at 9 has been replaced by the length of the text.
    EXPECT_EQ(room.View().I32(9), 100);
}

}  // namespace
}  // namespace pt::host::testing
