// The tariff session's price and limit queries: their records as the host receives them,
// when they are not asked at all, and the answer caches.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "src/blank/blank_tar_session.h"
#include "tests/blank/blank_tar_fixture.h"

namespace pt::blank::testing {
namespace {

using base::RecordView;

constexpr std::int32_t kUntouched = -4242;
// The clock's minute (10:10) of kDay.
constexpr std::int64_t kNowMinute = 10 * 60 + 10;
const std::int64_t kNoKey = -1;  // both halves -1, as a blank without key answers

class TarQueries : public BlankTarFixture {
protected:
    tBlankTarSession session{owner};
    std::int32_t code = kUntouched;
};

// ---- QueryLimit ----

class TarLimit : public TarQueries {
protected:
    void SetUp() override {
        TarQueries::SetUp();
        host.OnTariff(TR_QUERY_LIMIT, [this](const RecordView& r) {
            r.SetI32(1162, limit);
            return pt::testing::TariffReply{status, reply_code};
        });
    }
    std::int32_t Query(std::string_view notes = "N", std::string_view number = "123", double time = kNow,
                       std::int32_t argument = 12, std::int32_t first = 0, std::int32_t second = -1) {
        return session.QueryLimit(argument, notes, &code, first, second, number, time);
    }
    std::size_t Sent() const { return CallsOf(TR_QUERY_LIMIT).size(); }

    std::int32_t limit = 600;
    std::int32_t status = 0;
    std::int32_t reply_code = 55;
};

TEST_F(TarLimit, SendsItsRecordAndAnswersTheLimitWithItsCode) {
    EXPECT_EQ(session.QueryLimit(12, "A,B", &code, 7, -1, "84951234567", kNow), 600);
    EXPECT_EQ(code, 55);
    EXPECT_EQ(session.GetLimitCode(), 55);

    ExpectedTariffRecord expected(1174, TR_QUERY_LIMIT, owner.key);
    expected.View().SetI32(48, 12);
    expected.View().SetF64(52, DayMiddleOfMinute(kNowMinute));
    expected.Text(60, "A,B").Text(1089, "84951234567");
    expected.View().SetI32(1158, 7);
    expected.View().SetI32(1170, -1);
    EXPECT_TRUE(SameRecord(expected.Bytes(), OnlyRecordOf(TR_QUERY_LIMIT)));
}

TEST_F(TarLimit, NothingIsAskedWithoutKeyOrWithoutNumberAndNotes) {
    EXPECT_EQ(Query("", ""), 0);
    owner.key = kNoKey;
    EXPECT_EQ(Query(), 0);
    owner.key = plugin::PackTariffKey(-1, -1);
    EXPECT_EQ(Query(), 0);
    EXPECT_EQ(code, kUntouched);
    EXPECT_EQ(Sent(), 0u);
}

TEST_F(TarLimit, SecondIdenticalQueryIsAnsweredFromTheCache) {
    ASSERT_EQ(Query(), 600);
    limit = 1;
    reply_code = 56;
    code = kUntouched;
    EXPECT_EQ(Query("N", "123", kNow + 20.0 / 86400.0), 600) << "the same minute";
    EXPECT_EQ(code, 55) << "the code of the last request";
    EXPECT_EQ(Sent(), 1u);
}

TEST_F(TarLimit, AnyChangedInputIsAskedAgain) {
    const std::vector<std::pair<const char*, std::function<std::int32_t()>>> changes = {
        {"notes", [&] { return Query("M"); }},
        {"number", [&] { return Query("N", "124"); }},
        {"next minute", [&] { return Query("N", "123", kNow + 30.0 / 86400.0); }},
        {"argument", [&] { return Query("N", "123", kNow, 13); }},
        {"first value", [&] { return Query("N", "123", kNow, 12, 1); }},
        {"second value", [&] { return Query("N", "123", kNow, 12, 0, 0); }},
    };
    for (const auto& [name, query] : changes) {
        SCOPED_TRACE(name);
        ASSERT_EQ(Query(), 600);
        const std::size_t before = Sent();
        EXPECT_EQ(query(), 600);
        EXPECT_EQ(Sent(), before + 1);
    }
}

TEST_F(TarLimit, OnlyAPositiveLimitIsCached) {
    limit = 0;
    EXPECT_EQ(Query(), 0);
    EXPECT_EQ(Query(), 0);
    EXPECT_EQ(Sent(), 2u);
    EXPECT_TRUE(session.GetLimitCache().Empty());
}

TEST_F(TarLimit, FailureEmptiesTheCacheAndAnswersZeroWithTheCode) {
    ASSERT_EQ(Query(), 600);
    status = 2;
    reply_code = 19;
    EXPECT_EQ(Query("other"), 0);
    EXPECT_EQ(code, 19);
    EXPECT_TRUE(session.GetLimitCache().Empty());
    status = 0;
    EXPECT_EQ(Query(), 600);
    EXPECT_EQ(Sent(), 3u) << "the earlier answer was forgotten";

    Unanswered(TR_QUERY_LIMIT);
    EXPECT_EQ(Query("third"), 0);
    EXPECT_EQ(code, 1);
}

TEST_F(TarLimit, CacheKeyMinusOneIsNeverHit) {
    EXPECT_EQ(Query("N", "123", kNow, -1), 600);
    EXPECT_EQ(Query("N", "123", kNow, -1), 600);
    EXPECT_EQ(Sent(), 2u);
}

// ---- QueryCallPrice ----

class TarCallPrice : public TarQueries {
protected:
    void SetUp() override {
        TarQueries::SetUp();
        host.OnTariff(TR_CALL_PRICE, [this](const RecordView& r) {
            if (write_price) r.SetI64(1198, price);
            return pt::testing::TariffReply{status, 66};
        });
    }
    std::int64_t Query(std::int32_t argument = 12, std::string_view notes = "", std::string_view number = "123",
                       std::int32_t duration = 60) {
        return session.QueryCallPrice(argument, notes, &code, 0, duration, -1, number, kNow);
    }
    std::size_t Sent() const { return CallsOf(TR_CALL_PRICE).size(); }

    std::int64_t price = 25000;
    bool write_price = true;
    std::int32_t status = 0;
};

TEST_F(TarCallPrice, SendsItsRecordAndAnswersThePriceWithItsCode) {
    write_price = false;
    EXPECT_EQ(session.QueryCallPrice(12, "S1", &code, 3, 75, -1, "84951234567", kNow), -10000)
        << "the preset price comes back when the reply leaves it";
    EXPECT_EQ(code, 66);
    EXPECT_EQ(session.GetPriceCode(), 66);

    ExpectedTariffRecord expected(1206, TR_CALL_PRICE, owner.key);
    const RecordView v = expected.View();
    v.SetI32(48, 12);
    v.SetI32(52, 3);
    expected.Text(56, "84951234567").Text(125, "S1");
    v.SetI32(1162, 1);
    v.SetI32(1166, 1);
    v.SetI32(1170, -1);
    v.SetI32(1174, 1186);
    v.SetI32(1178, 1194);
    v.SetI32(1182, 1198);
    v.SetF64(1186, DayMiddleOfMinute(kNowMinute));
    v.SetI32(1194, 75);
    v.SetI64(1198, -10000);
    EXPECT_TRUE(SameRecord(expected.Bytes(), OnlyRecordOf(TR_CALL_PRICE)));
}

TEST_F(TarCallPrice, WhenAPriceIsAsked) {
    struct Case {
        const char* name;
        std::int32_t argument;
        const char* notes;
        const char* number;
        std::int32_t duration;
        bool asked;
    } cases[] = {
        {"number and duration", 12, "", "123", 60, true},
        {"argument 14 without number", 14, "", "", 60, true},
        {"argument 12 without number", 12, "", "", 60, false},
        {"no duration", 12, "", "123", 0, false},
        {"notes only", 12, "S1", "", 0, true},
        {"notes and a negative duration", 12, "S1", "", -5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tBlankTarSession fresh(owner);
        host.ClearRecords();
        code = kUntouched;
        const std::int64_t answer = fresh.QueryCallPrice(c.argument, c.notes, &code, 0, c.duration, -1, c.number, kNow);
        EXPECT_EQ(Sent(), c.asked ? 1u : 0u);
        EXPECT_EQ(answer, c.asked ? price : 0);
        EXPECT_EQ(code, c.asked ? 66 : kUntouched);
        if (c.asked) {
            EXPECT_EQ(CallsOf(TR_CALL_PRICE)[0].View().I32(1194), std::max(c.duration, 0));
        }
    }
}

TEST_F(TarCallPrice, WithoutKeyTheAnswerIsMinusOne) {
    owner.key = kNoKey;
    EXPECT_EQ(Query(12, "S1"), -10000);
    EXPECT_EQ(code, kUntouched);
    EXPECT_EQ(Sent(), 0u);
}

TEST_F(TarCallPrice, SecondIdenticalQueryIsAnsweredFromTheCacheUntilIdentify) {
    ASSERT_EQ(Query(), 25000);
    price = 1;
    EXPECT_EQ(Query(), 25000);
    EXPECT_EQ(Sent(), 1u);
    EXPECT_EQ(Query(12, "", "123", 61), 1) << "another duration";
    EXPECT_EQ(Sent(), 2u);

    Succeed(TR_IDENTIFY);
    ASSERT_TRUE(session.Identify(0, "", 0, 0, 0, 0, "", kNow));
    EXPECT_TRUE(session.GetPriceCache().Empty());
    EXPECT_EQ(Query(12, "", "123", 61), 1);
    EXPECT_EQ(Sent(), 3u);
}

TEST_F(TarCallPrice, ANegativeOrFailedAnswerIsNotCached) {
    price = -3;
    EXPECT_EQ(Query(), -3);
    EXPECT_TRUE(session.GetPriceCache().Empty());
    price = 0;
    EXPECT_EQ(Query(), 0);
    EXPECT_FALSE(session.GetPriceCache().Empty()) << "a price of 0 is a price";

    status = 4;
    EXPECT_EQ(Query(13), -10000);
    EXPECT_EQ(code, 66);
    EXPECT_TRUE(session.GetPriceCache().Empty());
    EXPECT_EQ(Sent(), 3u);
}

TEST_F(TarLimit, IdentifyEmptiesTheLimitCacheToo) {
    ASSERT_EQ(Query(), 600);
    Fail(TR_IDENTIFY);
    session.Identify(0, "", 0, 0, 0, 0, "", kNow);
    EXPECT_TRUE(session.GetLimitCache().Empty()) << "emptied before the request, whatever its outcome";
    EXPECT_EQ(Query(), 600);
    EXPECT_EQ(Sent(), 2u);
}

// ---- QueryNotesPrice ----

TEST_F(TarQueries, NotesPriceSendsItsRecordEveryTime) {
    owner.key = plugin::PackTariffKey(0x7ABCDEF0, 2);
    Succeed(TR_SERVICES_PRICE, [](const RecordView& r) { r.SetI64(1178, 12345678901); });
    EXPECT_EQ(session.QueryNotesPrice(12, "S1,S2", 0, -1, "84951234567", kNow), 12345678901);
    EXPECT_EQ(session.QueryNotesPrice(12, "S1,S2", 0, -1, "84951234567", kNow), 12345678901);
    const auto calls = CallsOf(TR_SERVICES_PRICE);
    ASSERT_EQ(calls.size(), 2u) << "no cache";

    ExpectedTariffRecord expected(1190, TR_SERVICES_PRICE, owner.key);
    expected.View().SetI32(48, 0x7ABCDEF0);
    expected.View().SetI32(52, 12);
    expected.View().SetF64(56, DayMiddleOfMinute(kNowMinute));
    expected.Text(64, "84951234567").Text(133, "S1,S2");
    expected.View().SetI32(1162, 0);
    expected.View().SetI32(1166, -1);
    EXPECT_TRUE(SameRecord(expected.Bytes(), calls[0].bytes));
}

TEST_F(TarQueries, NotesPriceIsZeroWhenNotAskedOrUnanswered) {
    Fail(TR_SERVICES_PRICE);
    EXPECT_EQ(session.QueryNotesPrice(12, "S1", 0, -1, "", kNow), 0);
    EXPECT_EQ(CallsOf(TR_SERVICES_PRICE).size(), 1u);
    EXPECT_EQ(session.QueryNotesPrice(12, "", 0, -1, "", kNow), 0);
    owner.key = kNoKey;
    EXPECT_EQ(session.QueryNotesPrice(12, "S1", 0, -1, "1", kNow), 0);
    EXPECT_EQ(CallsOf(TR_SERVICES_PRICE).size(), 1u);
}

// ---- QueryBatch ----

TEST_F(TarQueries, BatchPutsTheItemsThatHaveTextOneAfterTheOther) {
    owner.key = plugin::PackTariffKey(-2, 1);
    host.OnTariff(TR_BATCH_QUERY, [](const RecordView& r) {
        r.SetI32(64, 314);
        return pt::testing::TariffReply{0, 8};
    });
    struct Case {
        const char* name;
        tBatchItem first, second;
    } cases[] = {
        {"both", {"111", "A", 1, 2}, {"", "B", 3, 4}},
        {"second only", {"", "", 1, 2}, {"222", "", 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.ClearRecords();
        code = kUntouched;
        EXPECT_EQ(session.QueryBatch(5, &code, c.first, c.second, kNow), 314);
        EXPECT_EQ(code, 8);

        ExpectedTariffRecord expected(2300, TR_BATCH_QUERY, owner.key);
        const RecordView v = expected.View();
        v.SetI32(48, -2);
        v.SetI32(52, 5);
        v.SetF64(56, DayMiddleOfMinute(kNowMinute));
        v.SetI32(76, 80);
        std::int32_t count = 0;
        for (const tBatchItem* item : {&c.first, &c.second}) {
            if (item->Number.empty() && item->Notes.empty()) continue;
            const std::size_t at = 80 + std::size_t(count++) * 1110;
            v.SetI32(at, 1110);
            expected.Text(at + 4, item->Number).Text(at + 73, item->Notes);
            v.SetI32(at + 1102, item->FirstValue);
            v.SetI32(at + 1106, item->SecondValue);
        }
        v.SetI32(72, count);
        EXPECT_TRUE(SameRecord(expected.Bytes(), OnlyRecordOf(TR_BATCH_QUERY)));
    }
}

TEST_F(TarQueries, BatchIsZeroWhenNotAskedOrUnanswered) {
    Fail(TR_BATCH_QUERY, 5, 23);
    EXPECT_EQ(session.QueryBatch(5, &code, {"1", "", 0, 0}, {}, kNow), 0);
    EXPECT_EQ(code, 23);
    code = kUntouched;
    EXPECT_EQ(session.QueryBatch(5, &code, {}, {}, kNow), 0);
    owner.key = kNoKey;
    EXPECT_EQ(session.QueryBatch(5, &code, {"1", "", 0, 0}, {}, kNow), 0);
    EXPECT_EQ(code, kUntouched);
    EXPECT_EQ(CallsOf(TR_BATCH_QUERY).size(), 1u);
}

}  // namespace
}  // namespace pt::blank::testing
