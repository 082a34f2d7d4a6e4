// The requests about a call (its code, state, numbers, channel, dial entry, counters, the
// values the module sets) and about the blank's connection.
#include <algorithm>
#include <cstring>

#include "tools/pt-host/exchange/exchange_requests.h"

namespace pt::host {

namespace {

// Text out: capacity at 9, text from 13.
constexpr std::size_t kTextOffset = 13;
// Dial entry: byte 9 (0: there is an entry), the entry from 10.
constexpr std::size_t kDialFlag = 9;
constexpr std::size_t kDialEntry = 10;

// A negative capacity is refused before it could turn into a huge unsigned size, and a record
// ending at or before 13 before the subtraction could wrap. A capacity of 20 in a 30-byte record
// gives min(21, 17), so 17 bytes of room.
bool WriteText(const base::RecordView& r, const std::string& text) {
    const std::int32_t capacity = r.I32(9);
    if (capacity < 0 || r.Size() <= kTextOffset) return false;
    // Room for the capacity's characters and the terminating zero, inside the record.
    const std::size_t room = std::min(std::size_t(capacity) + 1, r.Size() - kTextOffset);
    r.WriteChars(kTextOffset, room, text);
    return true;
}

// HR_CALL_GET_INFO: the block's length at 9 is the room; the reply's length replaces it.
bool WriteInfo(void* record, const std::string& info) {
    const base::RecordView header = SizedView(record);
    const std::int32_t room = header.I32(9);
    // The larger of the record's own size and the caller's number counts, and a negative number
    // counts as 0. A number of 200 over a smaller record gives 200 bytes, 187 of them for the
    // text, so the caller must really own that many.
    const std::size_t length = std::max<std::size_t>(header.Size(), room > 0 ? std::size_t(room) : 0);
    const base::RecordView r(record, length);
    // Info that does not fit is refused whole, before the caller's number at 9 is overwritten.
    if (!r.Contains(kTextOffset, info.size())) return false;
    r.SetI32(9, std::int32_t(info.size()));
    auto bytes = r.Bytes(kTextOffset, info.size());
    std::copy(info.begin(), info.end(), bytes.begin());
    return true;
}

// The entry's bytes are asked for even when there is no entry, so a record too short for one is
// turned away before its flag changes. Without an entry the bytes from 10 stay as the caller left
// them.
bool DialEntry(CallState& call, const base::RecordView& r) {
    (void)r.Bytes(kDialEntry, kDialEntrySize);
    r.SetU8(kDialFlag, call.dial_entry ? 0 : 1);
    if (call.dial_entry) {
        auto bytes = r.Bytes(kDialEntry, kDialEntrySize);
        std::copy(call.dial_entry->begin(), call.dial_entry->end(), bytes.begin());
    }
    return true;
}

bool SetDialEntry(CallState& call, const base::RecordView& r) {
    // Any nonzero flag clears the stored entry, and the bytes after it are not read.
    if (r.U8(kDialFlag) != 0) {
        call.dial_entry.reset();
        return true;
    }
    // Filled aside first, so the call keeps its old entry until the new one has been read in full.
    std::array<std::uint8_t, kDialEntrySize> entry{};
    auto bytes = r.Bytes(kDialEntry, kDialEntrySize);
    std::copy(bytes.begin(), bytes.end(), entry.begin());
    call.dial_entry = entry;
    return true;
}

bool AnswerCall(CallState& call, std::int32_t code, void* record) {
    const base::RecordView r = SizedView(record);
    switch (code) {
    case HR_CALL_GET_CODE: r.SetI32(9, call.code); return true;
    case HR_CALL_GET_STATE: r.SetU8(9, call.state); return true;
    case HR_CALL_GET_KIND: r.SetU8(9, call.kind); return true;
    case HR_CALL_GET_VALUE_0B: r.SetI32(9, call.value0B); return true;
    case HR_CALL_GET_TIME: r.SetF64(9, call.time); return true;
    case HR_CALL_GET_CHANNEL: r.SetI32(9, call.channel); return true;
    case HR_CALL_GET_NUMBER: return WriteText(r, call.number);
    case HR_CALL_GET_VALUE_13: r.SetI32(9, call.value13); return true;
    case HR_CALL_SET_VALUE_14: call.value14 = r.I32(9); return true;
    case HR_CALL_GET_DIAL_ENTRY: return DialEntry(call, r);
    case HR_CALL_SET_DIAL_ENTRY: return SetDialEntry(call, r);
    case HR_CALL_SET_VALUE_18: call.value18 = r.I32(9); return true;
    case HR_CALL_GET_FLAG: r.SetI32(9, call.flag ? 1 : 0); return true;
    case HR_CALL_NOTIFY_STATE: ++call.state_notices; return true;
    case HR_CALL_SET_VALUE_1D: call.value1D = r.I32(9); return true;
    // The attempt is counted even when the call's state is 0, though the answer is then false.
    case HR_CALL_STOP:
        ++call.stops;
        return call.state != 0;
    // Only counted: unlike a released connection, the call stays present and keeps its values.
    case HR_CALL_RELEASE:
        ++call.releases;
        return true;
    case HR_CALL_GET_TEXT: return WriteText(r, call.text);
    case HR_CALL_GET_VALUE_23: r.SetI32(9, call.value23); return true;
    case HR_CALL_GET_CALLER_NUMBER: return WriteText(r, call.caller_number);
    // Two 4-byte and two 8-byte counters fill the 24 bytes from 9 to 32. The whole span is asked
    // for first, so a short record is not left half filled.
    case HR_CALL_GET_COUNTERS:
        (void)r.Bytes(9, 24);
        r.SetI32(9, call.counter1);
        r.SetI32(13, call.counter2);
        r.SetI64(17, call.counter3);
        r.SetI64(25, call.counter4);
        return true;
    // Takes the raw record, since its usable length may be more than r covers.
    case HR_CALL_GET_INFO: return WriteInfo(record, call.info);
    default: return false;
    }
}

bool AnswerConnection(ConnectionState& connection, std::int32_t code, void* record) {
    const base::RecordView r = SizedView(record);
    switch (code) {
    case HR_CONN_GET_STATE: r.SetI32(9, connection.state); return true;
    case HR_CONN_SET_TIME_WARNING: connection.time_warning = r.I32(9); return true;
    case HR_CONN_RELEASE:
        ++connection.releases;
        // From here on AnswerCallRequest refuses this handle, a second release included, until the
        // connection is present again.
        connection.present = false;
        return true;
    default: return false;
    }
}

}  // namespace

// An empty result means the code belongs to neither range; false means it does but was refused.
// The upper 16 bits pick the range, so 0x40003 would go to the connection.
std::optional<bool> AnswerCallRequest(ExchangeState& state, pt_handle handle, std::int32_t code, void* record) {
    const std::uint32_t range = std::uint32_t(code) & 0xFFFF0000u;
    if (range == 0x40000u) {
        if (!state.connection.present || handle != state.connection.handle) return false;
        return AnswerConnection(state.connection, code, record);
    }
    if (range != 0x20000u) return std::nullopt;
    // Answered here because the letter depends on which of the state's calls this is, found by
    // address, and AnswerCall sees only the call itself.
    if (code == HR_CALL_GET_LETTER) {
        const CallState* call = state.CallOf(handle);
        if (!call) return false;
        SizedView(record).SetU8(9, call == &state.call_a ? 'A' : 'B');
        return true;
    }
    CallState* call = state.CallOf(handle);
    // An unknown handle gives false, not an empty result, because the code was in the call range.
    return call && AnswerCall(*call, code, record);
}

}  // namespace pt::host
