/*
 * Reads and changes a call that lives in the host, asking again on each access; only the last dial
 * entry is kept here. The plain getters turn an unanswered request into a fallback such as 0, -1,
 * a space or empty text, which a caller cannot tell from the same value sent by the host. Dial
 * entry, counters and info build their own records, since their layouts do not fit the shared
 * shapes.
 */
#include "src/plugin/rmt_call.h"

#include <algorithm>

#include "src/plugin/proxy_requests.h"
#include "src/plugin/request_channel.h"
#include "src/plugin/request_record.h"

namespace pt::plugin {

namespace {

// HR_CALL_GET_DIAL_ENTRY / HR_CALL_SET_DIAL_ENTRY: 9: byte (no entry), 10: the entry.
constexpr std::size_t kDialRecordSize = 411;
constexpr std::size_t kNoEntryOffset = 9;
constexpr std::size_t kEntryOffset = 10;

// HR_CALL_GET_COUNTERS.
constexpr std::size_t kCountersSize = 33;

// HR_CALL_GET_INFO: Size covers the length field only; the room is the whole block.
constexpr std::size_t kInfoBlockSize = 32782;
constexpr std::uint32_t kInfoDeclaredSize = 14;
constexpr std::size_t kInfoLengthOffset = 9;
constexpr std::size_t kInfoTextOffset = 13;

// Calls with these codes go out on no channel of their own.
bool CodeWithoutChannel(std::int32_t code) { return code == 0 || code == 11 || code == 12; }

}  // namespace

std::int32_t tRMTCall::GetCode() { return AskInt(Handle, HR_CALL_GET_CODE).value_or(0); }
std::uint8_t tRMTCall::GetState() { return AskByte(Handle, HR_CALL_GET_STATE).value_or(0); }
std::uint8_t tRMTCall::GetKind() { return AskByte(Handle, HR_CALL_GET_KIND).value_or(0); }
char tRMTCall::GetLetter() { return char(AskByte(Handle, HR_CALL_GET_LETTER).value_or(' ')); }
std::int32_t tRMTCall::GetValue0B() { return AskInt(Handle, HR_CALL_GET_VALUE_0B).value_or(-1); }
double tRMTCall::GetTime() { return AskTime(Handle, HR_CALL_GET_TIME).value_or(-1.0); }
std::int32_t tRMTCall::GetChannel() { return AskInt(Handle, HR_CALL_GET_CHANNEL).value_or(-1); }
std::string tRMTCall::GetNumber() { return AskText(Handle, HR_CALL_GET_NUMBER); }
std::int32_t tRMTCall::GetValue13() { return AskInt(Handle, HR_CALL_GET_VALUE_13).value_or(-1); }
// The value setters drop the host's answer, while NotifyState, Stop and Release pass it on.
void tRMTCall::SetValue14(std::int32_t value) { TellInt(Handle, HR_CALL_SET_VALUE_14, value); }
void tRMTCall::SetValue18(std::int32_t value) { TellInt(Handle, HR_CALL_SET_VALUE_18, value); }
// Only the low byte of the reply counts: 0x101 gives true, 0x100 gives false.
bool tRMTCall::GetFlag() { return (AskInt(Handle, HR_CALL_GET_FLAG).value_or(0) & 0xFF) != 0; }
bool tRMTCall::NotifyState(std::int32_t value) { return TellInt(Handle, HR_CALL_NOTIFY_STATE, value); }
void tRMTCall::SetValue1D(std::int32_t value) { TellInt(Handle, HR_CALL_SET_VALUE_1D, value); }
bool tRMTCall::Stop() { return Tell(Handle, HR_CALL_STOP); }
bool tRMTCall::Release() { return Tell(Handle, HR_CALL_RELEASE); }
std::string tRMTCall::GetText() { return AskText(Handle, HR_CALL_GET_TEXT); }
std::int32_t tRMTCall::GetValue23() { return AskInt(Handle, HR_CALL_GET_VALUE_23).value_or(-1); }
std::string tRMTCall::GetCallerNumber() { return AskText(Handle, HR_CALL_GET_CALLER_NUMBER); }

// The pointer leads into this proxy's cache: a later successful read or a set changes what it
// shows, and it dies with the proxy. Nil means either no entry or no answer, and leaves the cache
// as it was.
const tDialAddress* tRMTCall::GetDialEntry() {
    tRequestRecord record(kDialRecordSize);
    if (!SendRequest(Handle, HR_CALL_GET_DIAL_ENTRY, record.Data(), nullptr)) return nullptr;
    if (record.View().U8(kNoEntryOffset) != 0) return nullptr;
    DialEntryCache.ReadFrom(record.View(), kEntryOffset);
    return &DialEntryCache;
}

// Writes the channel into the caller's entry as well. Nil sends only the no-entry flag and leaves
// the cache alone.
void tRMTCall::SetDialEntry(tDialAddress* entry) {
    tRequestRecord record(kDialRecordSize);
    if (!entry) {
        record.View().SetU8(kNoEntryOffset, 1);
    } else {
        const std::int32_t code = GetCode();
        // An unanswered GetCode gives 0, which counts as a code without channel, so the entry goes
        // out with -1 and GetChannel is not asked.
        entry->SetChannel(CodeWithoutChannel(code) ? -1 : GetChannel());
        entry->WriteTo(record.View(), kEntryOffset);
        DialEntryCache = *entry;
    }
    SendRequest(Handle, HR_CALL_SET_DIAL_ENTRY, record.Data(), nullptr);
}

tCallCounters tRMTCall::GetCounters() { return TryGetCounters().value_or(tCallCounters{}); }

// Lets a caller tell an unanswered request from real counters, which GetCounters hides behind a
// default value.
std::optional<tCallCounters> tRMTCall::TryGetCounters() {
    tRequestRecord record(kCountersSize);
    if (!SendRequest(Handle, HR_CALL_GET_COUNTERS, record.Data(), nullptr)) return std::nullopt;
    const base::RecordView reply = record.View();
    // Two int32 at 9 and 13, then two int64 at 17 and 25, ending at 33, the record's size.
    return tCallCounters{reply.I32(9), reply.I32(13), reply.I64(17), reply.I64(25)};
}

std::string tRMTCall::GetInfo() {
    tRequestRecord record(kInfoBlockSize, kInfoDeclaredSize);
    record.View().SetI32(kInfoLengthOffset, std::int32_t(kInfoBlockSize));
    if (!SendRequest(Handle, HR_CALL_GET_INFO, record.Data(), nullptr)) return {};
    // The host's length counts from offset 13; what lies beyond the block is not the text.
    const std::int32_t length = record.View().I32(kInfoLengthOffset);
    // Must come before the cast below: -1 as an unsigned size would be huge and select the whole
    // text room.
    if (length <= 0) return {};
    // The room is 32782 - 13 = 32769 bytes, so a reported length of 40000 is cut to 32769.
    const std::size_t taken = std::min(std::size_t(length), kInfoBlockSize - kInfoTextOffset);
    return record.View().ReadChars(kInfoTextOffset, taken);
}

}  // namespace pt::plugin
