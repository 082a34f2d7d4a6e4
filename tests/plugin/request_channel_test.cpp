// The request channel: what reaches the host, what comes back, and the busy marks around it.
#include <gtest/gtest.h>

#include <stdexcept>

#include "src/plugin/object_manager.h"
#include "src/plugin/plugin_blank.h"
#include "src/plugin/request_channel.h"
#include "src/plugin/request_record.h"
#include "tests/host/plugin_fixture.h"

namespace pt::plugin {
namespace {

using pt::testing::Message;
using pt::testing::PluginFixture;
using pt::testing::ScopedBlankKind;
using pt::testing::TestHost;

constexpr pt_handle kCall = 0x0C0001;
constexpr std::int32_t kSomeRequest = HR_CALL_GET_CODE;

TEST(RequestChannelWithoutHost, EveryRequestFailsWithCode10AndReachesNoHost) {
    ScopedBlankKind kind;
    TestHost host;
    host.Answer(kSomeRequest, true);
    std::int32_t code = 0;

    EXPECT_FALSE(SendRequest(kCall, kSomeRequest, nullptr, &code)) << "before PT_Initialize";
    EXPECT_EQ(code, RC_NO_HOST);

    ASSERT_TRUE(host.Initialize().result);
    EXPECT_TRUE(SendRequest(kCall, kSomeRequest, nullptr, &code));
    ASSERT_TRUE(host.Finalize());
    code = 0;
    EXPECT_FALSE(SendRequest(kCall, kSomeRequest, nullptr, &code)) << "after PT_Finalize";
    EXPECT_EQ(code, RC_NO_HOST);

    // A host that gives no callback at all.
    std::int32_t init_code = -1;
    ASSERT_TRUE(PT_Initialize(TestHost::kAppWindow, nullptr, nullptr, nullptr, &init_code));
    code = 0;
    EXPECT_FALSE(SendRequest(kCall, kSomeRequest, nullptr, &code)) << "nil host callback";
    EXPECT_EQ(code, RC_NO_HOST);
    PT_Finalize(nullptr);

    EXPECT_EQ(host.Requests().size(), 1u);
}

class RequestChannel : public PluginFixture {};

TEST_F(RequestChannel, HostGetsPaymentTypeHandleCodeAndRecordAndAnswersThroughIt) {
    host.On(kSomeRequest, [](pt_handle, const base::RecordView& record, std::int32_t& code) {
        record.SetI32(9, 4321);
        code = 55;
        return true;
    });
    tRequestRecord record(13);
    record.View().SetI32(9, 77);
    std::int32_t code = 0;

    EXPECT_TRUE(SendRequest(kCall, kSomeRequest, record.Data(), &code));

    EXPECT_EQ(code, 55);
    EXPECT_EQ(record.View().I32(9), 4321);
    ASSERT_EQ(host.Requests().size(), 1u);
    const auto& sent = host.Requests()[0];
    EXPECT_EQ(sent.payment_type, 8);
    EXPECT_EQ(sent.handle, kCall);
    EXPECT_EQ(sent.code, kSomeRequest);
    ASSERT_EQ(sent.bytes.size(), 13u);
    EXPECT_EQ(sent.View().I32(0), 13);
    EXPECT_EQ(sent.View().I32(9), 77);
}

TEST_F(RequestChannel, HostAnswerAndCodePassThroughUnchangedAndNilCodePointerIsAllowed) {
    host.On(kSomeRequest, [](pt_handle, const base::RecordView&, std::int32_t& code) {
        code = 3;
        return false;
    });
    std::int32_t code = 0;
    EXPECT_FALSE(SendRequest(0, kSomeRequest, nullptr, &code));
    EXPECT_EQ(code, 3);
    EXPECT_FALSE(SendRequest(0, kSomeRequest, nullptr, nullptr));
    EXPECT_EQ(host.Requests().size(), 2u);
    EXPECT_FALSE(host.Requests()[0].has_record);
}

TEST_F(RequestChannel, HostThatRaisesGivesFalseWithCode1) {
    host.Throw(kSomeRequest);
    std::int32_t code = 0;
    EXPECT_FALSE(SendRequest(kCall, kSomeRequest, nullptr, &code));
    EXPECT_EQ(code, RC_ERROR);
}

TEST_F(RequestChannel, RegisteredObjectIsBusyExactlyWhileTheHostWorksOnItsRequests) {
    tInternalClass* call = GetObjectManager()->GetCallProxy(kCall);
    std::vector<std::int32_t> seen;
    host.On(HR_CALL_GET_STATE, [&](pt_handle, const base::RecordView&) {
        seen.push_back(call->BusyCount);
        return true;
    });
    host.On(kSomeRequest, [&](pt_handle, const base::RecordView&) {
        seen.push_back(call->BusyCount);
        SendRequest(kCall, HR_CALL_GET_STATE, nullptr, nullptr);  // the host asks back about the same call
        seen.push_back(call->BusyCount);
        return true;
    });

    EXPECT_TRUE(SendRequest(kCall, kSomeRequest, nullptr, nullptr));
    EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 2, 1}));
    EXPECT_EQ(call->BusyCount, 0);

    // An unregistered handle, or none, marks nothing.
    host.On(kSomeRequest, [&](pt_handle, const base::RecordView&) {
        seen.push_back(call->BusyCount);
        return true;
    });
    seen.clear();
    SendRequest(kCall + 1, kSomeRequest, nullptr, nullptr);
    SendRequest(0, kSomeRequest, nullptr, nullptr);
    EXPECT_EQ(seen, (std::vector<std::int32_t>{0, 0}));
}

TEST_F(RequestChannel, BusyMarkIsTakenBackWhenTheHostRaises) {
    tInternalClass* call = GetObjectManager()->GetCallProxy(kCall);
    host.Throw(kSomeRequest);
    SendRequest(kCall, kSomeRequest, nullptr, nullptr);
    EXPECT_EQ(call->BusyCount, 0);
}

TEST_F(RequestChannel, BlankIsMarkedByItsReferenceNotByItsHostHandle) {
    constexpr pt_handle kBlankHostHandle = 0xB1;
    Message create(37);
    create.I32(9, std::int32_t(kBlankHostHandle)).I32(13, 0x5E55).I32(17, 7).I32(21, 0);
    auto created = host.Send(0, PM_CREATE_BLANK, create);
    ASSERT_TRUE(created.result) << created.code;
    const pt_handle reference = created.record.View().U32(33);
    tInternalClass* blank = GetObjectManager()->FindObject(reference);
    ASSERT_NE(blank, nullptr);

    std::vector<std::int32_t> seen;
    host.On(kSomeRequest, [&](pt_handle, const base::RecordView&) {
        seen.push_back(blank->BusyCount);
        return true;
    });
    SendRequest(kBlankHostHandle, kSomeRequest, nullptr, nullptr);
    SendRequest(reference, kSomeRequest, nullptr, nullptr);
    EXPECT_EQ(seen, (std::vector<std::int32_t>{0, 1}));
}

TEST_F(RequestChannel, HostMayDestroyTheObjectWhileWorkingOnItsRequest) {
    GetObjectManager()->GetCallProxy(kCall);
    host.On(kSomeRequest, [&](pt_handle handle, const base::RecordView&) {
        return host.Send(handle, PM_DESTROY_OBJECT).result;
    });
    EXPECT_TRUE(SendRequest(kCall, kSomeRequest, nullptr, nullptr));
    EXPECT_EQ(GetObjectManager()->FindObject(kCall), nullptr);
}

}  // namespace
}  // namespace pt::plugin
