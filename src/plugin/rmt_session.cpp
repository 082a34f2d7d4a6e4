#include "src/plugin/rmt_session.h"

#include "src/plugin/object_manager.h"
#include "src/plugin/proxy_requests.h"
#include "src/plugin/request_channel.h"
#include "src/plugin/request_record.h"
#include "src/plugin/rmt_call.h"

namespace pt::plugin {

namespace {

// HR_SESSION_ATTACH_CALL: 9: byte letter, 10: the call's handle.
constexpr std::size_t kAttachSize = 14;
constexpr std::size_t kAttachLetterOffset = 9;
constexpr std::size_t kAttachCallOffset = 10;

pt_handle HandleOf(const tRMTCall* call) { return call ? call->Handle : 0; }

// The call proxy of a handle the host named; nil when it names none, or names an object
// of the plug-in that is not a call.
tRMTCall* CallProxyOf(std::optional<pt_handle> handle) {
    tObjectManager* manager = GetObjectManager();
    if (!handle || !manager) return nullptr;
    return dynamic_cast<tRMTCall*>(manager->GetCallProxy(*handle));
}

}  // namespace

tRMTSession::~tRMTSession() {
    if (Handle != 0) Tell(Handle, HR_SESSION_RELEASE);
}

tRMTCall* tRMTSession::GetCall() { return CallProxyOf(AskHandle(Handle, HR_SESSION_GET_CALL)); }

tRMTCall* tRMTSession::GetActiveCall() { return CallProxyOf(AskHandle(Handle, HR_SESSION_GET_ACTIVE_CALL)); }

bool tRMTSession::TakeCall(const tRMTCall* call) {
    return TellInt(Handle, HR_SESSION_TAKE_CALL, std::int32_t(HandleOf(call)));
}

void tRMTSession::Begin() { Tell(Handle, HR_SESSION_BEGIN); }
void tRMTSession::End() { Tell(Handle, HR_SESSION_END); }
void tRMTSession::ToOpenQueue() { Tell(Handle, HR_SESSION_TO_OPEN_QUEUE); }

void tRMTSession::AttachCall(const tRMTCall* call, char letter) {
    tRequestRecord record(kAttachSize);
    record.View().SetU8(kAttachLetterOffset, std::uint8_t(letter));
    record.View().SetU32(kAttachCallOffset, HandleOf(call));
    SendRequest(Handle, HR_SESSION_ATTACH_CALL, record.Data(), nullptr);
}

}  // namespace pt::plugin
