// The session's limit, call price and batch queries travel from a host message to the
// tariff subsystem and back: a blank kind that asks them when the host sends it event 17
// (the service blank asks the other sub-requests on its own). The records themselves are
// checked field by field in the session's own tests; here they must arrive inside
// HR_TARIFF_REQUEST with the blank's key, and the answers must come back to the blank.
#include <gtest/gtest.h>

#include <memory>

#include "src/blank/blank_tar_session.h"
#include "tests/blank/test_blank_kind.h"

namespace pt::blank::testing {
namespace {

constexpr std::int32_t kAskLimit = 71;
constexpr std::int32_t kAskCallPrice = 72;
constexpr std::int32_t kAskBatch = 80;

class QueryingBlank : public TestBlank {
public:
    QueryingBlank(const tRMTBlankClass& kind, pt_handle handle, pt_handle session, std::int32_t key_low,
                  std::int32_t key_high)
        : TestBlank(kind, handle, session, key_low, key_high) {
        TariffSession = std::make_unique<tBlankTarSession>(*this);
    }

    void OnBlankEvent17(std::int32_t value) override {
        switch (value) {
        case kAskLimit:
            answer = TariffSession->QueryLimit(12, "N1", &code, 0, -1, "84951234567", 0);
            break;
        case kAskCallPrice:
            answer = TariffSession->QueryCallPrice(12, "N1", &code, 0, 60, -1, "84951234567", 0);
            break;
        case kAskBatch:
            answer = TariffSession->QueryBatch(12, &code, {"84951234567", "N1", 0, -1}, {}, 0);
            break;
        default:
            break;
        }
    }

    std::int64_t answer = -7;
    std::int32_t code = -7;
};

class QueryingKind : public TestBlankKind {
public:
    std::unique_ptr<plugin::tPluginBlank> Create(pt_handle handle, pt_handle session_handle, std::int32_t key_low,
                                                 std::int32_t key_high) const override {
        return std::make_unique<QueryingBlank>(*this, handle, session_handle, key_low, key_high);
    }
};

class TariffQueriesThroughExports : public BlankTest {
protected:
    void SetUp() override {
        BlankTest::SetUp();
        host.Finalize();
        plugin::RegisterPlugin(&querying_kind, &form_class, nullptr, nullptr, nullptr);
        ASSERT_TRUE(host.Initialize().result);
        // The manager drops the key the host gave at creation; the blank asks for it.
        host.On(HR_GET_TARIFF_KEY, [](pt_handle, const base::RecordView& r) {
            r.SetI64(13, kKey);
            return true;
        });
        reference = Create();
        host.ClearRecords();
    }
    QueryingBlank* Blank() const {
        return dynamic_cast<QueryingBlank*>(plugin::GetObjectManager()->FindObject(reference));
    }
    void Ask(std::int32_t what) {
        Message m(13);
        m.I32(9, what);
        const auto reply = host.Send(reference, PM_EVENT_17, m);
        ASSERT_TRUE(reply.result) << reply.code;
    }

    static constexpr std::int64_t kKey = (std::int64_t(4) << 32) | 0x0BEEF;
    QueryingKind querying_kind;
    pt_handle reference = 0;
};

struct QueryCase {
    std::int32_t ask;
    std::int32_t sub_request;
    std::size_t size;
    std::size_t answer_offset;  // where the subsystem writes the answer
    bool wide;                  // a 64-bit answer
};

class TariffQueryRoundTrip : public TariffQueriesThroughExports,
                             public ::testing::WithParamInterface<QueryCase> {};

TEST_P(TariffQueryRoundTrip, TheRecordReachesTheSubsystemWithTheKeyAndTheAnswerComesBack) {
    const QueryCase c = GetParam();
    host.OnTariff(c.sub_request, [c](const base::RecordView& r) {
        if (c.wide)
            r.SetI64(c.answer_offset, 987654);
        else
            r.SetI32(c.answer_offset, 987654);
        return pt::testing::TariffReply{0, 31};
    });
    Ask(c.ask);
    ASSERT_EQ(host.TariffCalls().size(), 1u);
    const auto& call = host.TariffCalls().front();
    EXPECT_EQ(call.sub_request, c.sub_request);
    EXPECT_EQ(call.key, kKey);
    EXPECT_EQ(call.bytes.size(), c.size);
    EXPECT_EQ(Blank()->answer, 987654);
    EXPECT_EQ(Blank()->code, 31);
}

INSTANTIATE_TEST_SUITE_P(Queries, TariffQueryRoundTrip,
                         ::testing::Values(QueryCase{kAskLimit, TR_QUERY_LIMIT, 1174, 1162, false},
                                           QueryCase{kAskCallPrice, TR_CALL_PRICE, 1206, 1198, true},
                                           QueryCase{kAskBatch, TR_BATCH_QUERY, 2300, 64, false}));

TEST_F(TariffQueriesThroughExports, ARefusedQueryLeavesTheDefaultAnswer) {
    host.OnTariff(TR_QUERY_LIMIT, [](const base::RecordView&) { return pt::testing::TariffReply{5, 77}; });
    host.OnTariff(TR_CALL_PRICE, [](const base::RecordView&) { return pt::testing::TariffReply{0, 0, false}; });
    Ask(kAskLimit);
    EXPECT_EQ(Blank()->answer, 0);
    Ask(kAskCallPrice);
    EXPECT_EQ(Blank()->answer, kNoCallPrice);
    EXPECT_EQ(host.TariffCalls().size(), 2u);
}

}  // namespace
}  // namespace pt::blank::testing
