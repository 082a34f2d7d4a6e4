// A host that sends messages from inside its callback while the service blank waits for it:
// the blank or call A destroyed under a running operation, and a second change of the same
// blank sent before the first one is answered. Run under the sanitizers, a use of freed
// memory fails the test by itself; the checks below are what the host sees. The paths
// through the real form are in tests/forms/service_mtf_form_nested_test.cpp.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "src/blank/blank_tar_service.h"
#include "src/plugin/object_manager.h"
#include "tests/service/tariffed_blank_fixture.h"

namespace pt::service::testing {
namespace {

using pt::testing::Request;

class NestedMessagesTest : public TariffedBlankTest {
public:
    // Call A comes with the exchange's identification to do.
    void IdentifiedCallA() { call_a.flag = true; }

protected:
    // PM_DESTROY_OBJECT as the host sends it from inside its callback; remembers how many
    // requests there were once it was answered.
    void DestroyNested(pt_handle handle) {
        const Reply reply = host.Send(handle, PM_DESTROY_OBJECT);
        EXPECT_TRUE(reply.result);
        nested_ran = true;
        after_destroy = host.Requests().size();
        tariff_after_destroy = host.TariffCalls().size();
    }
    std::vector<Request> RequestsAfterDestroy() const {
        return {host.Requests().begin() + std::ptrdiff_t(after_destroy), host.Requests().end()};
    }
    static std::size_t Destroyed() { return plugin::GetObjectManager()->DestroyedCount(); }
public:
    // Talk under way on both sides of an account open for payment: services opened,
    // started and rated.
    void Authorized() {
        ASSERT_TRUE(blank->Authorize(true));
        host.ClearRecords();
    }
    void TalkOnBothSides() {
        ASSERT_TRUE(blank->Authorize(true));
        SetTalkDuration(reference, 30);
        connection_state = 1;
        ASSERT_TRUE(Connect(kCallA));
        ASSERT_TRUE(Connect(kCallB));
        ASSERT_NE(blank->SideATariff, nullptr);
        ASSERT_NE(blank->SideBTariff, nullptr);
        host.ClearRecords();
    }
protected:
    std::size_t Sent(std::int32_t sub_request) const { return TariffCallsOf(sub_request).size(); }

    bool nested_ran = false;
    std::size_t after_destroy = 0;
    std::size_t tariff_after_destroy = 0;
};

// Where the host destroys the blank: the message it is working on and the request (or
// tariff sub-request) inside which it does.
struct BlankDestroyedCase {
    const char* name;
    std::function<void(NestedMessagesTest&)> prepare;
    std::int32_t message;
    std::int32_t value;  // the int32 at 9 of the message
    std::int32_t request;  // 0: a tariff sub-request
    std::int32_t sub_request;
};

class BlankDestroyedUnderOperation : public NestedMessagesTest,
                                     public ::testing::WithParamInterface<BlankDestroyedCase> {};

TEST_P(BlankDestroyedUnderOperation, AnswersFourAndTellsTheHostNothingMore) {
    const BlankDestroyedCase& c = GetParam();
    c.prepare(*this);
    auto destroy = [this] { DestroyNested(reference); };
    if (c.request != 0) host.NestBefore(c.request, destroy);
    else host.NestBeforeTariff(c.sub_request, destroy);

    const Reply reply = SendInt(reference, c.message, c.value);

    ASSERT_TRUE(nested_ran) << "the host was never asked what the case waits for";
    EXPECT_FALSE(reply.result);
    EXPECT_EQ(reply.code, RC_NO_OBJECT);
    EXPECT_TRUE(RequestsAfterDestroy().empty()) << "first request after the destroy: code 0x" << std::hex
                                                << RequestsAfterDestroy().front().code;
    EXPECT_EQ(host.TariffCalls().size(), tariff_after_destroy);
    EXPECT_EQ(Destroyed(), 0u) << "freed once its message was answered";
    EXPECT_EQ(BlankOf(reference), nullptr);
    EXPECT_EQ(Form().CurrentBlank(), nullptr);
    // A later message names nothing.
    EXPECT_EQ(Send(reference, PM_REFRESH_STATE).code, RC_NO_OBJECT);
}

void Nothing(NestedMessagesTest&) {}

INSTANTIATE_TEST_SUITE_P(
    Paths, BlankDestroyedUnderOperation,
    ::testing::Values(
        BlankDestroyedCase{"ArchiveRatingItsServices",
                           [](NestedMessagesTest& test) { test.Authorized(); }, PM_ARCHIVE, 0, 0, TR_RATE_SERVICE},
        BlankDestroyedCase{"TariffRequestOpeningSideA", &Nothing, PM_CALL_CONNECTED, std::int32_t(kCallA), 0,
                           TR_OPEN_SERVICE},
        BlankDestroyedCase{"OpeningSideB", &Nothing, PM_CALL_CONNECTED, std::int32_t(kCallB), 0, TR_OPEN_SERVICE},
        BlankDestroyedCase{"TimeWarning", &Nothing, PM_TIME_WARNING, 0, HR_GET_HOST_VALUE, 0},
        BlankDestroyedCase{"CallAttachedWritingHistory", &Nothing, PM_CALL_ATTACHED, std::int32_t(kCallA),
                           HR_CALL_GET_CHANNEL, 0},
        BlankDestroyedCase{"CallAttachedIdentification",
                           [](NestedMessagesTest& test) { test.IdentifiedCallA(); }, PM_CALL_ATTACHED,
                           std::int32_t(kCallA), 0, TR_IDENTIFY},
        BlankDestroyedCase{"AnnulAskingAccess", &Nothing, PM_ANNUL, 0, 0, TR_ACCOUNT_ACCESS}),
    [](const ::testing::TestParamInfo<BlankDestroyedCase>& param_info) { return std::string(param_info.param.name); });

// The host shuts the plug-in down from inside its callback, as one that closes its
// workstation while it pumps its message loop in a request: every object is destroyed under
// the running operation, which stops; the rest is freed when it returns.
class FinalizedUnderOperation : public NestedMessagesTest,
                                public ::testing::WithParamInterface<BlankDestroyedCase> {
protected:
    void FinalizeNested() {
        std::int32_t code = pt::testing::TestHost::kUnsetCode;
        finalized = host.Finalize(&code);
        finalize_code = code;
        nested_ran = true;
        after_destroy = host.Requests().size();
        tariff_after_destroy = host.TariffCalls().size();
        // Still inside the operation: the plug-in serves nothing more.
        after_finalize = Send(reference, PM_REFRESH_STATE);
        created_after = host.Send(0, PM_CREATE_BLANK, CreateRecord({}, kKeyId, kKeyBase));
    }
    bool finalized = false;
    std::int32_t finalize_code = 0;
    Reply after_finalize;
    Reply created_after;
};

TEST_P(FinalizedUnderOperation, StopsTheOperationAndFreesEverythingWhenItReturns) {
    const BlankDestroyedCase& c = GetParam();
    c.prepare(*this);
    auto finalize = [this] { FinalizeNested(); };
    if (c.request != 0) host.NestBefore(c.request, finalize);
    else host.NestBeforeTariff(c.sub_request, finalize);

    const Reply reply = SendInt(reference, c.message, c.value);

    ASSERT_TRUE(nested_ran) << "the host was never asked what the case waits for";
    EXPECT_TRUE(finalized);
    EXPECT_EQ(finalize_code, RC_OK);
    EXPECT_FALSE(after_finalize.result);
    EXPECT_EQ(after_finalize.code, RC_ERROR);
    EXPECT_FALSE(created_after.result) << "no blank is made once the plug-in is shut down";
    EXPECT_EQ(created_after.code, RC_ERROR);
    EXPECT_FALSE(reply.result);
    EXPECT_EQ(reply.code, RC_NO_OBJECT);
    EXPECT_TRUE(RequestsAfterDestroy().empty()) << "first request after PT_Finalize: code 0x" << std::hex
                                                << RequestsAfterDestroy().front().code;
    EXPECT_EQ(host.TariffCalls().size(), tariff_after_destroy);
    EXPECT_EQ(plugin::GetObjectManager(), nullptr) << "freed once the outermost message returned";
    EXPECT_EQ(plugin::PluginDescriptor.SharedForm, nullptr);

    // The host may start the plug-in again, and it works.
    ASSERT_TRUE(host.Initialize().result);
    const pt_handle fresh = CreateBlank();
    EXPECT_NE(BlankOf(fresh), nullptr);
    EXPECT_TRUE(SendInt(fresh, PM_CAN_ANNUL, 0).result);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, FinalizedUnderOperation,
    ::testing::Values(
        BlankDestroyedCase{"ArchiveRatingItsServices",
                           [](NestedMessagesTest& test) { test.Authorized(); }, PM_ARCHIVE, 0, 0, TR_RATE_SERVICE},
        BlankDestroyedCase{"OpeningSideB", &Nothing, PM_CALL_CONNECTED, std::int32_t(kCallB), 0, TR_OPEN_SERVICE},
        BlankDestroyedCase{"CallAttachedWritingHistory", &Nothing, PM_CALL_ATTACHED, std::int32_t(kCallA),
                           HR_CALL_GET_CHANNEL, 0},
        BlankDestroyedCase{"AnnulAskingAccess", &Nothing, PM_ANNUL, 0, 0, TR_ACCOUNT_ACCESS}),
    [](const ::testing::TestParamInfo<BlankDestroyedCase>& param_info) { return std::string(param_info.param.name); });

// Starting afresh from inside a request would free the running order: refused, and the order
// goes on.
TEST_F(NestedMessagesTest, InitializeFromInsideARequestIsRefusedAndTheOperationGoesOn) {
    pt::testing::InitResult nested;
    host.NestBeforeTariff(TR_OPEN_SERVICE, [&] {
        nested = host.Initialize();
        nested_ran = true;
    });

    EXPECT_TRUE(Connect(kCallA));

    ASSERT_TRUE(nested_ran);
    EXPECT_FALSE(nested.result);
    EXPECT_EQ(nested.code, RC_ERROR);
    EXPECT_EQ(BlankOf(reference), blank) << "the same blank, still registered";
    ASSERT_NE(blank->SideATariff, nullptr);
    EXPECT_EQ(blank->SideATariff->GetState(), blank::tBlankTarService::kOpened);
}

TEST_F(NestedMessagesTest, CallAProxyDestroyedDuringItsStateEventGetsNoMoreRequests) {
    ASSERT_TRUE(Connect(kCallA));
    host.ClearRecords();
    call_a.state = 0;
    call_a.code = 0;
    host.NestBefore(HR_CALL_GET_COUNTERS, [this] { DestroyNested(kCallA); }, kCallA);

    const Reply reply = SendInt(reference, PM_CALL_STATE_CHANGED, std::int32_t(kCallA));

    ASSERT_TRUE(nested_ran);
    EXPECT_TRUE(reply.result) << "the blank itself lives on, code " << reply.code;
    for (const Request& request : RequestsAfterDestroy())
        EXPECT_NE(request.handle, kCallA) << "request 0x" << std::hex << request.code << " about the destroyed call";
    EXPECT_EQ(Destroyed(), 0u);
    EXPECT_EQ(plugin::GetObjectManager()->Peek(kCallA), nullptr);
    EXPECT_EQ(Send(kCallA, PM_DESTROY_OBJECT).result, false) << "already gone from the registry";
}

// A second change of the same blank sent while the first waits for the tariff subsystem.
TEST_F(NestedMessagesTest, SecondCallConnectedWhileTheFirstWaitsIsRefusedAndSideAOpensOnce) {
    Reply nested;
    host.NestBeforeTariff(TR_OPEN_SERVICE, [&] {
        nested = SendInt(reference, PM_CALL_CONNECTED, std::int32_t(kCallA));
        nested_ran = true;
    });

    EXPECT_TRUE(Connect(kCallA));

    ASSERT_TRUE(nested_ran);
    EXPECT_FALSE(nested.result);
    EXPECT_EQ(nested.code, RC_NO_OBJECT);
    EXPECT_EQ(Sent(TR_OPEN_SERVICE), 1u);
    EXPECT_EQ(Sent(TR_CLOSE_SERVICE), 0u);
    ASSERT_NE(blank->SideATariff, nullptr);
    EXPECT_EQ(blank->SideATariff->GetState(), blank::tBlankTarService::kOpened);
    // Once the first is answered the host may send it again.
    EXPECT_TRUE(Connect(kCallA));
}

TEST_F(NestedMessagesTest, SecondAnnulWhileTheFirstClosesTheServicesIsRefusedAndEachClosesOnce) {
    TalkOnBothSides();
    connection_state.reset();  // the talk is over
    Reply nested;
    host.NestBeforeTariff(TR_CLOSE_SERVICE, [&] {
        nested = SendInt(reference, PM_ANNUL, 0);
        nested_ran = true;
    });

    const Reply reply = SendInt(reference, PM_ANNUL, 0);

    ASSERT_TRUE(nested_ran);
    EXPECT_EQ(nested.code, RC_NO_OBJECT);
    EXPECT_TRUE(reply.result);
    EXPECT_EQ(reply.record.View().I32(9), 1) << "the outer annulment went through";
    EXPECT_EQ(Sent(TR_CLOSE_SERVICE), 2u) << "side A and side B, once each";
    EXPECT_EQ(host.RequestsOf(HR_ANNUL_BLANK).size(), 1u);
    const std::string text = SavedText(reference);
    EXPECT_EQ(text.find("Аннулирован"_w1251), text.rfind("Аннулирован"_w1251)) << "one history line";
}

// A change nested into a query still runs; a query nested into a change does too.
TEST_F(NestedMessagesTest, QueriesRunWhileAChangeWaits) {
    Reply nested;
    host.NestBeforeTariff(TR_OPEN_SERVICE, [&] {
        nested = SendInt(reference, PM_CAN_ANNUL, 0);
        nested_ran = true;
    });
    EXPECT_TRUE(Connect(kCallA));
    ASSERT_TRUE(nested_ran);
    EXPECT_TRUE(nested.result);
    EXPECT_EQ(nested.code, RC_OK);
}

}  // namespace
}  // namespace pt::service::testing
