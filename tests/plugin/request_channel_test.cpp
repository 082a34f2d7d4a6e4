// The request channel: what reaches the host, what comes back, and the busy marks around it.
#include <gtest/gtest.h>

#include <stdexcept>

#include "src/plugin/object_lifetime.h"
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

// Not registered by itself: until a test passes it to GetCallProxy, the object manager holds
// nothing under this handle, and requests carrying it still go to the host.
constexpr pt_handle kCall = 0x0C0001;
// Must stay outside the group of blank requests, because some tests send it with handle 0, which
// that group is refused for.
constexpr std::int32_t kSomeRequest = HR_CALL_GET_CODE;

// Written without the fixture because it steps through the states before, during and after
// initialization itself.
TEST(RequestChannelWithoutHost, EveryRequestFailsWithCode10AndReachesNoHost) {
    ScopedBlankKind kind;
    TestHost host;
    // The host would answer true, so a false result below can come from the channel alone.
    host.Answer(kSomeRequest, true);
    std::int32_t code = 0;

    EXPECT_FALSE(SendRequest(kCall, kSomeRequest, nullptr, &code)) << "before PT_Initialize";
    EXPECT_EQ(code, RC_NO_HOST);

    ASSERT_TRUE(host.Initialize().result);
    EXPECT_TRUE(SendRequest(kCall, kSomeRequest, nullptr, &code));
    ASSERT_TRUE(host.Finalize());
    // Cleared so that the RC_NO_HOST left by the first refusal cannot satisfy the check after
    // Finalize.
    code = 0;
    EXPECT_FALSE(SendRequest(kCall, kSomeRequest, nullptr, &code)) << "after PT_Finalize";
    EXPECT_EQ(code, RC_NO_HOST);

    // A host that gives no callback at all.
    std::int32_t init_code = -1;
    // Initialization succeeds even with a nil callback; the lack of a host shows up when a request
    // is made.
    ASSERT_TRUE(PT_Initialize(TestHost::kAppWindow, nullptr, nullptr, nullptr, &init_code));
    code = 0;
    EXPECT_FALSE(SendRequest(kCall, kSomeRequest, nullptr, &code)) << "nil host callback";
    EXPECT_EQ(code, RC_NO_HOST);
    PT_Finalize(nullptr);

    // The one recorded request is the one sent between Initialize and Finalize.
    EXPECT_EQ(host.Requests().size(), 1u);
}

class RequestChannel : public PluginFixture {};

TEST_F(RequestChannel, HostGetsPaymentTypeHandleCodeAndRecordAndAnswersThroughIt) {
    host.On(kSomeRequest, [](pt_handle, const base::RecordView& record, std::int32_t& code) {
        record.SetI32(9, 4321);
        code = 55;
        return true;
    });
    // Thirteen bytes are the smallest record with a 32-bit field at offset 9 (9 + 4). The handler
    // overwrites that field in the caller's own memory, so 77 goes out and 4321 is read back after
    // the call.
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
    // The fixture's copy still holds 77, the value before the handler wrote, so these checks
    // describe the request and not the reply. Bytes 0 to 3 carry the record's size.
    ASSERT_EQ(sent.bytes.size(), 13u);
    EXPECT_EQ(sent.View().I32(0), 13);
    EXPECT_EQ(sent.View().I32(9), 77);
}

// A refusal by the host keeps the host's own code: 3 comes back as it is and is not replaced by
// RC_ERROR. Handle 0 is no obstacle for this request code.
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

TEST_F(RequestChannel, RequestsAboutABlankWithoutHostHandleNeverReachTheHost) {
    const std::int32_t blank_requests[] = {HR_SET_DISPLAY_TEXT, HR_GET_BLANK_CALL, HR_SAVE_BLANK, HR_BLANK_PAYMENT_CODE, HR_BLANK_VALUE};
    for (std::int32_t code : blank_requests) host.Answer(code, true);
    host.Answer(HR_GET_HOST_VALUE, true);
    host.Answer(HR_TARIFF_REQUEST, true);
    tRequestRecord record(300);

    // Each code is tried twice with the same record, so the handle alone decides: 0 is refused
    // inside the plug-in with RC_NO_OBJECT, 0x0B01 goes through although no object is registered
    // under it.
    for (std::int32_t code : blank_requests) {
        std::int32_t result = 0;
        EXPECT_FALSE(SendRequest(0, code, record.Data(), &result)) << code;
        EXPECT_EQ(result, RC_NO_OBJECT) << code;
        EXPECT_TRUE(SendRequest(0x0B01, code, record.Data(), nullptr)) << code << " with a host handle";
    }
    // Requests about no object at all still go.
    EXPECT_TRUE(SendRequest(0, HR_GET_HOST_VALUE, record.Data(), nullptr));
    EXPECT_TRUE(SendRequest(0, HR_TARIFF_REQUEST, record.Data(), nullptr));
    // Five blank requests with a handle plus two about no object; the five refused ones left no
    // trace at the host.
    EXPECT_EQ(host.Requests().size(), 7u);
}

// The exception ends inside SendRequest and becomes an ordinary failure, so callers need no
// handler of their own.
TEST_F(RequestChannel, HostThatRaisesGivesFalseWithCode1) {
    host.Throw(kSomeRequest);
    std::int32_t code = 0;
    EXPECT_FALSE(SendRequest(kCall, kSomeRequest, nullptr, &code));
    EXPECT_EQ(code, RC_ERROR);
}

// BusyCount is a nesting counter, not a flag. The outer request raises it to 1, the nested one to
// 2, its return brings it back to 1, and the end of the outer request to 0.
TEST_F(RequestChannel, RegisteredObjectIsBusyExactlyWhileTheHostWorksOnItsRequests) {
    // Registers the object under kCall, which is how SendRequest finds something to mark from the
    // bare handle.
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

// The mark has to come off on the exception path too: a count stuck at 1 would make a later
// destroy wait for a request that has already ended.
TEST_F(RequestChannel, BusyMarkIsTakenBackWhenTheHostRaises) {
    tInternalClass* call = GetObjectManager()->GetCallProxy(kCall);
    host.Throw(kSomeRequest);
    SendRequest(kCall, kSomeRequest, nullptr, nullptr);
    EXPECT_EQ(call->BusyCount, 0);
}

// What the marks protect: an object the host destroys while it works on a request about
// it, or while an operation on it waits, stays in memory until they end, and the host is
// told nothing more about it.
TEST_F(RequestChannel, ObjectDestroyedDuringItsRequestLivesUntilTheRequestEndsAndGetsNoMoreRequests) {
    // This raw pointer may be followed inside the handler, where the running request keeps the
    // object in memory. After the outer SendRequest returns the object is freed, so the later
    // checks ask the manager instead.
    tInternalClass* call = GetObjectManager()->GetCallProxy(kCall);
    std::int32_t inner_code = 0;
    // Starts as true so that the false expected below proves the nested request was made and
    // refused.
    bool inner_sent = true;
    host.On(kSomeRequest, [&](pt_handle handle, const base::RecordView&) {
        const bool destroyed = host.Send(handle, PM_DESTROY_OBJECT).result;
        EXPECT_EQ(GetObjectManager()->DestroyedCount(), 1u) << "kept while the request runs";
        EXPECT_TRUE(call->Destroyed());
        // Removed before the nested request, so that one which did get through would not run this
        // handler again.
        host.Forget(kSomeRequest);
        inner_sent = SendRequest(kCall, kSomeRequest, nullptr, &inner_code);
        return destroyed;
    });

    // The outer request still delivers the host's answer, although its object was destroyed on the
    // way.
    EXPECT_TRUE(SendRequest(kCall, kSomeRequest, nullptr, nullptr));

    EXPECT_FALSE(inner_sent);
    EXPECT_EQ(inner_code, RC_NO_OBJECT);
    EXPECT_EQ(host.RequestsOf(kSomeRequest).size(), 1u) << "the refused request never reached the host";
    EXPECT_EQ(GetObjectManager()->DestroyedCount(), 0u);
    EXPECT_EQ(GetObjectManager()->FindObject(kCall), nullptr);
    // Once freed, the handle is the host's to use again.
    host.Answer(kSomeRequest, true);
    // A destroyed object that is still in memory blocks its handle; once it is freed the handle is
    // merely unknown, and unknown handles go through.
    EXPECT_TRUE(SendRequest(kCall, kSomeRequest, nullptr, nullptr));
}

// Here an operation, not a request's handle, ties the work to the object: the requests carry
// handle 0, yet the blank's destruction stops them.
TEST_F(RequestChannel, OperationWhoseSubjectIsDestroyedSendsNothingMoreAndItsSubjectWaitsToBeFreed) {
    Message create(37);
    create.I32(9, 0xB1).I32(13, 0x5E55).I32(17, 7).I32(21, 0);
    const auto created = host.Send(0, PM_CREATE_BLANK, create);
    ASSERT_TRUE(created.result) << created.code;
    // The reply comes back in the same 37-byte record, with the plug-in's reference for the new
    // blank in its last four bytes (33 to 36).
    const pt_handle reference = created.record.View().U32(33);
    tInternalClass* blank = GetObjectManager()->Peek(reference);
    ASSERT_NE(blank, nullptr);
    std::vector<std::int32_t> waits;
    host.On(kSomeRequest, [&](pt_handle, const base::RecordView&) {
        waits.push_back(blank->HostWaits);
        return host.Send(reference, PM_DESTROY_OBJECT).result;
    });
    host.Answer(HR_TARIFF_REQUEST, true);
    {
        // Makes the blank the subject of the current operation until the block closes. The block's
        // end matters: it releases the blank, so the pointer must not be followed after it.
        tOperationScope operation(blank);
        // A request about no object, made for the blank, counts as the blank's wait.
        EXPECT_TRUE(SendRequest(0, kSomeRequest, nullptr, nullptr));
        EXPECT_TRUE(blank->Destroyed());
        EXPECT_TRUE(CurrentOperationGone());
        std::int32_t code = 0;
        // The same request with handle 0 is normally allowed. It is refused now because the
        // operation's subject is gone, and the true answer prepared above shows that the host did
        // not decide this.
        EXPECT_FALSE(SendRequest(0, HR_TARIFF_REQUEST, nullptr, &code));
        EXPECT_EQ(code, RC_NO_OBJECT);
        // The request that carried the destroy message has already ended; the open operation is
        // what still holds the blank.
        EXPECT_EQ(GetObjectManager()->DestroyedCount(), 1u);
    }
    EXPECT_EQ(waits, (std::vector<std::int32_t>{1}));
    EXPECT_EQ(GetObjectManager()->DestroyedCount(), 0u) << "freed when its operation ended";
    EXPECT_TRUE(host.RequestsOf(HR_TARIFF_REQUEST).empty());
    // The reference stops resolving as well, so a late message from the host gets an error code
    // and does not touch freed memory.
    EXPECT_EQ(host.Send(reference, PM_REFRESH_STATE).code, RC_NO_OBJECT);
}

}  // namespace
}  // namespace pt::plugin
