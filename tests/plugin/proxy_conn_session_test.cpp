// The connection and session proxies: their requests, the call proxies a session names,
// and the release a session proxy sends when it goes, driven through the exports.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "src/plugin/object_manager.h"
#include "src/plugin/rmt_call.h"
#include "src/plugin/rmt_conn.h"
#include "src/plugin/rmt_session.h"
#include "tests/host/plugin_fixture.h"

namespace pt::plugin {
namespace {

using base::RecordView;
using pt::testing::PluginFixture;

constexpr pt_handle kConn = 0xC0;
constexpr pt_handle kSession = 0x5E55;
constexpr pt_handle kCall = 0xCA11;

// The proxy comes from the registry that the base SetUp has started, and the registry keeps owning
// it. The cast is needed because the getter returns the base class.
class ConnProxy : public PluginFixture {
protected:
    void SetUp() override {
        PluginFixture::SetUp();
        conn = dynamic_cast<tRMTConn*>(GetObjectManager()->GetConnectionProxy(kConn));
        ASSERT_NE(conn, nullptr);
    }
    tRMTConn* conn = nullptr;
};

TEST_F(ConnProxy, StateWarningAndRelease) {
    host.On(HR_CONN_GET_STATE, [](pt_handle, const RecordView& r) {
        r.SetI32(9, 1);
        return true;
    });
    EXPECT_EQ(conn->GetState(), 1);
    conn->SetTimeWarning(1);
    host.Answer(HR_CONN_RELEASE, true);
    EXPECT_TRUE(conn->Release());

    // Checked before the failing calls further down add to the list. The indexes follow the order
    // of the calls above: state, warning, release.
    ASSERT_EQ(host.Requests().size(), 3u);
    for (const auto& sent : host.Requests()) EXPECT_EQ(sent.handle, kConn);
    EXPECT_EQ(host.Requests()[0].bytes.size(), 13u);
    const auto& warning = host.Requests()[1];
    EXPECT_EQ(warning.code, HR_CONN_SET_TIME_WARNING);
    ASSERT_EQ(warning.bytes.size(), 13u);
    EXPECT_EQ(warning.View().I32(9), 1);
    EXPECT_FALSE(host.Requests()[2].has_record);

    host.Answer(HR_CONN_GET_STATE, false);
    host.Throw(HR_CONN_RELEASE);
    // Failure is -1 here, whereas a call's state falls back to 0, so the two cannot share one test
    // for "unknown".
    EXPECT_EQ(conn->GetState(), -1);
    EXPECT_FALSE(conn->Release());
}

class SessionProxy : public PluginFixture {
protected:
    void SetUp() override {
        PluginFixture::SetUp();
        session = dynamic_cast<tRMTSession*>(GetObjectManager()->GetSessionProxy(kSession));
        ASSERT_NE(session, nullptr);
    }
    // Scripts a reply that names a handle in the four bytes at 9. Setting it again for the same
    // code replaces the earlier reply, which the test below uses to go from one answer to the
    // next.
    void AnswerHandle(std::int32_t code, pt_handle handle) {
        host.On(code, [handle](pt_handle, const RecordView& r) {
            r.SetU32(9, handle);
            return true;
        });
    }
    tRMTSession* session = nullptr;
};

TEST_F(SessionProxy, NamedCallsBecomeRegisteredCallProxies) {
    for (std::int32_t code : {HR_SESSION_GET_CALL, HR_SESSION_GET_ACTIVE_CALL}) {
        SCOPED_TRACE(code);
        // Both requests must behave alike, so one body tests them. In the second round the proxy
        // for kCall is already registered and has to be found, not made again.
        auto ask = [&] { return code == HR_SESSION_GET_CALL ? session->GetCall() : session->GetActiveCall(); };
        AnswerHandle(code, kCall);
        tRMTCall* call = ask();
        ASSERT_NE(call, nullptr);
        EXPECT_EQ(call->Handle, kCall);
        EXPECT_EQ(ask(), call);
        EXPECT_EQ(GetObjectManager()->FindObject(kCall), call);
        EXPECT_EQ(host.Requests().back().handle, kSession);
        EXPECT_EQ(host.Requests().back().bytes.size(), 13u);

        AnswerHandle(code, 0);
        EXPECT_EQ(ask(), nullptr) << "no call";
        // The registry returns its first entry for a handle, here the session itself. The accessor
        // must check the type, since treating that object as a call would be undefined behaviour.
        AnswerHandle(code, kSession);
        EXPECT_EQ(ask(), nullptr) << "a handle the plug-in knows as a session is no call";
        host.Answer(code, false);
        EXPECT_EQ(ask(), nullptr);
    }
}

TEST_F(SessionProxy, CommandsNameTheSessionAndTheCall) {
    tRMTCall* call = dynamic_cast<tRMTCall*>(GetObjectManager()->GetCallProxy(kCall));
    host.Answer(HR_SESSION_TAKE_CALL, true);
    EXPECT_TRUE(session->TakeCall(call));
    session->Begin();
    session->End();
    session->ToOpenQueue();
    session->AttachCall(call, 'B');

    // A reference to the host's own list, which is why the last TakeCall comes after all the
    // checks by index.
    const auto& sent = host.Requests();
    ASSERT_EQ(sent.size(), 5u);
    for (const auto& r : sent) EXPECT_EQ(r.handle, kSession);
    EXPECT_EQ(sent[0].code, HR_SESSION_TAKE_CALL);
    ASSERT_EQ(sent[0].bytes.size(), 13u);
    EXPECT_EQ(sent[0].View().U32(9), kCall);
    const std::int32_t bare[] = {HR_SESSION_BEGIN, HR_SESSION_END, HR_SESSION_TO_OPEN_QUEUE};
    // Index 0 is TakeCall, so the three requests without a record are at 1 to 3.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sent[std::size_t(i) + 1].code, bare[i]);
        EXPECT_FALSE(sent[std::size_t(i) + 1].has_record);
    }
    EXPECT_EQ(sent[4].code, HR_SESSION_ATTACH_CALL);
    // The letter takes one byte at 9 and the handle follows directly at 10 without padding: 9 + 1
    // + 4 = 14.
    ASSERT_EQ(sent[4].bytes.size(), 14u);
    EXPECT_EQ(sent[4].View().U8(9), 'B');
    EXPECT_EQ(sent[4].View().U32(10), kCall);

    host.Answer(HR_SESSION_TAKE_CALL, false);
    EXPECT_FALSE(session->TakeCall(call));
}

// The proxy's destructor sends the release, and neither a refusal nor an exception from the host
// may stop the object from being removed or turn the reply into an error.
TEST_F(SessionProxy, DestroyingTheSessionTellsTheHostWhateverItAnswers) {
    for (bool raise : {false, true}) {
        SCOPED_TRACE(raise ? "host raises" : "host answers false");
        // The first round destroys kSession, so the second works on a handle of its own.
        const pt_handle handle = raise ? kSession + 1 : kSession;
        GetObjectManager()->GetSessionProxy(handle);
        if (raise)
            host.Throw(HR_SESSION_RELEASE);
        else
            host.Answer(HR_SESSION_RELEASE, false);
        // Cleared right before the message, so the single request counted below can only come from
        // the destruction.
        host.ClearRecords();

        auto reply = host.Send(handle, PM_DESTROY_OBJECT);
        EXPECT_TRUE(reply.result);
        EXPECT_EQ(reply.code, RC_OK);
        EXPECT_EQ(GetObjectManager()->FindObject(handle), nullptr);
        ASSERT_EQ(host.Requests().size(), 1u);
        EXPECT_EQ(host.Requests()[0].code, HR_SESSION_RELEASE);
        EXPECT_EQ(host.Requests()[0].handle, handle);
        EXPECT_FALSE(host.Requests()[0].has_record);
    }
}

TEST_F(SessionProxy, SessionsLeftAtShutDownAreFreedWithoutReachingTheHost) {
    // With the fixture's session this makes two left over. Destroying one by message does send a
    // release, so the empty list below shows that shut-down takes a different path.
    GetObjectManager()->GetSessionProxy(kSession + 1);
    host.Answer(HR_SESSION_RELEASE, true);
    host.ClearRecords();
    // Starts off as -1 so that RC_OK must have been written by the shut-down.
    std::int32_t code = -1;
    EXPECT_TRUE(host.Finalize(&code));
    EXPECT_EQ(code, RC_OK);
    EXPECT_TRUE(host.Requests().empty());
}

// A host that starts the plug-in again without shutting it down: what the first start left
// is freed as at shut-down, so a host that would start it once more from inside a release
// request (found by fuzzing: the registry was freed under its own freeing) is never asked.
TEST_F(SessionProxy, SessionsLeftAtASecondStartAreFreedWithoutReachingTheHost) {
    GetObjectManager()->GetSessionProxy(kSession + 1);
    bool nested = false;
    // Runs just before the host would handle a release. Any release sent during the second start
    // would set `nested` and start the plug-in once more in the middle of freeing.
    host.NestBefore(HR_SESSION_RELEASE, [&] {
        nested = true;
        host.Initialize();
    });
    host.ClearRecords();

    EXPECT_TRUE(host.Initialize().result);

    EXPECT_FALSE(nested);
    EXPECT_TRUE(host.Requests().empty());
    // The second start begins with an empty registry, so the pointer in `session` is dead by now
    // as well.
    EXPECT_EQ(GetObjectManager()->FindObject(kSession + 1), nullptr);
}

TEST(SessionProxyWithoutHandle, SendsNoRelease) {
    pt::testing::ScopedBlankKind kind;
    pt::testing::TestHost host;
    // The plug-in is running and could reach the host, so the silence below comes from the proxy's
    // handle 0, which names no session to release.
    ASSERT_TRUE(host.Initialize().result);
    { tRMTSession nobody(0); }
    EXPECT_TRUE(host.Requests().empty());
}

}  // namespace
}  // namespace pt::plugin
