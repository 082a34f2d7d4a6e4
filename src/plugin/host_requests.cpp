/*
 * Sends system requests to the host and unpacks the answers. Requests with a payload are laid out
 * in a fixed-size tRequestRecord from offset 9, passed to SendRequest, and any reply is read from
 * that same buffer; those without one go through AskInt, AskHandle or Tell. Reply fields are read
 * only after SendRequest returned true, so an unanswered request yields the fallback or leaves the
 * caller's variable as it was.
 */
#include "src/plugin/host_requests.h"

#include "src/plugin/object_manager.h"
#include "src/plugin/proxy_requests.h"
#include "src/plugin/request_channel.h"
#include "src/plugin/request_record.h"
#include "src/plugin/rmt_session.h"

namespace pt::plugin {

namespace {

constexpr std::size_t kForwardKeySize = 16;
constexpr std::size_t kKeyOffset = 9;
constexpr std::size_t kShiftOffset = 11;
// The reply flag is the last byte: key at 9 (2 bytes), shift state at 11 (4 bytes), flag at 15, 16
// bytes in all.
constexpr std::size_t kHandledOffset = 15;

constexpr std::size_t kChannelInfoSize = 32794;
constexpr std::size_t kChannelOffset = 9;
constexpr std::size_t kInfoKindOffset = 13;
constexpr std::size_t kInfoCapacityOffset = 17;
constexpr std::int32_t kInfoCapacity = 32768;
constexpr std::size_t kInfoTextOffset = 21;
// The last int32 of the record, at 32790. The text area from 21 up to it is 32769 bytes, one more
// than the capacity told to the host.
constexpr std::size_t kInfoTerminatorOffset = kChannelInfoSize - 4;

constexpr std::size_t kHostValueSize = 21;
constexpr std::size_t kValueIdOffset = 9;
constexpr std::size_t kValueSizeOffset = 13;
constexpr std::size_t kValueOffset = 17;

constexpr std::size_t kBlankRequestSize = 17;
constexpr std::size_t kBlankReferenceOffset = 9;
constexpr std::size_t kBlankArgumentOffset = 13;

// Both blank requests share this layout; the handle addresses the request, while the reference
// travels inside the record.
bool SendBlankRequest(pt_handle blank_handle, std::int32_t code, pt_handle blank_reference, std::int32_t argument) {
    tRequestRecord record(kBlankRequestSize);
    record.View().SetU32(kBlankReferenceOffset, blank_reference);
    record.View().SetI32(kBlankArgumentOffset, argument);
    return SendRequest(blank_handle, code, record.Data(), nullptr);
}

}  // namespace

bool ForwardKey(std::uint16_t& key, std::int32_t shift_state) {
    tRequestRecord record(kForwardKeySize);
    record.View().SetU16(kKeyOffset, key);
    record.View().SetI32(kShiftOffset, shift_state);
    if (!SendRequest(0, HR_FORWARD_KEY, record.Data(), nullptr)) return false;
    // Taken over before the handled flag is looked at, so a key the host changed but did not
    // handle still reaches the caller in its new form.
    key = record.View().U16(kKeyOffset);
    return record.View().U8(kHandledOffset) != 0;
}

std::int32_t GetRaiseLock() { return AskInt(0, HR_GET_RAISE_LOCK).value_or(0); }

tRMTSession* GetCurrentSession() {
    std::optional<pt_handle> session = AskHandle(0, HR_GET_CURRENT_SESSION);
    // Fetched after the host has answered, because the host may call back into the plug-in, even
    // to finalize it, during the request.
    tObjectManager* manager = GetObjectManager();
    if (!session || !manager) return nullptr;
    // Whatever else the plug-in registered under this handle is no session.
    return dynamic_cast<tRMTSession*>(manager->GetSessionProxy(*session));
}

bool RequestChannelInfo(std::int32_t channel, std::int32_t kind, std::string& text) {
    tRequestRecord record(kChannelInfoSize);
    const base::RecordView view = record.View();
    view.SetI32(kChannelOffset, channel);
    view.SetI32(kInfoKindOffset, kind);
    view.SetI32(kInfoCapacityOffset, kInfoCapacity);
    if (!SendRequest(0, HR_GET_CHANNEL_INFO, record.Data(), nullptr)) return false;
    view.SetI32(kInfoTerminatorOffset, 0);
    text = view.ReadChars(kInfoTextOffset, kInfoTerminatorOffset - kInfoTextOffset);
    return true;
}

std::int32_t GetHostValue(std::int32_t id, std::int32_t fallback) {
    tRequestRecord record(kHostValueSize);
    record.View().SetI32(kValueIdOffset, id);
    // Matches the four bytes left for the reply at offset 17 of the 21-byte record.
    record.View().SetI32(kValueSizeOffset, 4);
    if (!SendRequest(0, HR_GET_HOST_VALUE, record.Data(), nullptr)) return fallback;
    return record.View().I32(kValueOffset);
}

bool NotifyFormShown() { return Tell(0, HR_FORM_SHOWN); }
bool NotifyFormHidden() { return Tell(0, HR_FORM_HIDDEN); }

bool SendBlankPaymentCode(pt_handle blank_handle, pt_handle blank_reference, std::int32_t payment_code) {
    return SendBlankRequest(blank_handle, HR_BLANK_PAYMENT_CODE, blank_reference, payment_code);
}

bool SendBlankValue(pt_handle blank_handle, pt_handle blank_reference, std::int32_t argument) {
    return SendBlankRequest(blank_handle, HR_BLANK_VALUE, blank_reference, argument);
}

}  // namespace pt::plugin
