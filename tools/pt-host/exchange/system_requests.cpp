// The workstation's system requests (keys, raise lock, current session, channel texts, host
// values, form shown/hidden, blank bracket values) and the operator session's requests.
#include <algorithm>

#include "tools/pt-host/exchange/exchange_requests.h"

namespace pt::host {

namespace {

// HR_GET_CHANNEL_INFO: channel at 9, kind at 13, text capacity at 17, text from 21.
constexpr std::size_t kInfoTextOffset = 21;
// HR_GET_HOST_VALUE: id at 9, value size at 13, value at 17.
constexpr std::size_t kHostValueOffset = 17;
// HR_GET_NUMBER_CHANNELS: lentext number at 9, count at 82, array offset at 86, text at 90.
constexpr std::size_t kChannelsCount = 82;
constexpr std::size_t kChannelsArrayOffset = 86;
constexpr std::size_t kChannelsText = 90;
constexpr std::size_t kChannelsTextCapacity = 65;

bool ChannelText(ExchangeState& state, const base::RecordView& r) {
    const auto found = state.channels.find(r.I32(9));
    if (found == state.channels.end()) return false;
    const ChannelInfo& channel = found->second;
    const std::string* text = nullptr;
    switch (r.I32(13)) {
    case HR_CHANNEL_INFO_NAME: text = &channel.name; break;
    case HR_CHANNEL_INFO_LINE_TYPE: text = &channel.line_type; break;
    case HR_CHANNEL_INFO_DIRECTION: text = &channel.direction; break;
    default: return false;
    }
    const std::int32_t capacity = r.I32(17);
    if (capacity <= 0 || r.Size() <= kInfoTextOffset) return false;
    const std::size_t room = std::min(std::size_t(capacity), r.Size() - kInfoTextOffset);
    r.WriteChars(kInfoTextOffset, room, *text);
    return true;
}

bool HostValue(ExchangeState& state, const base::RecordView& r) {
    const auto found = state.host_values.find(r.I32(9));
    if (found == state.host_values.end() || r.I32(13) < 4) return false;
    r.SetI32(kHostValueOffset, found->second);
    return true;
}

bool NumberChannels(ExchangeState& state, const base::RecordView& r) {
    const std::string number = r.ReadLenText(9, 64);
    const std::int32_t capacity = r.I32(kChannelsCount);
    const std::int32_t offset = r.I32(kChannelsArrayOffset);
    std::int32_t count = 0;
    for (const auto& [channel, info] : state.channels) {
        if (number.rfind(info.route, 0) != 0) continue;
        // Only channels whose slot lies inside the room the request gave are written.
        if (count >= capacity || offset <= 0 || !r.Contains(std::size_t(offset) + 4 * std::size_t(count), 4)) break;
        r.SetI32(std::size_t(offset) + 4 * std::size_t(count), channel);
        ++count;
    }
    r.SetI32(kChannelsCount, count);
    r.WriteChars(kChannelsText, kChannelsTextCapacity, number);
    return true;
}

}  // namespace

std::optional<bool> AnswerSystemRequest(ExchangeState& state, pt_handle, std::int32_t code, void* record) {
    const base::RecordView r = SizedView(record);
    switch (code) {
    case HR_FORWARD_KEY:
        // The workstation has no use for the blank form's keys: not handled, key kept.
        r.SetU8(15, 0);
        return true;
    case HR_GET_RAISE_LOCK:
        r.SetI32(9, state.raise_lock);
        return true;
    case HR_GET_CURRENT_SESSION:
        r.SetU32(9, state.session.handle);
        return true;
    case HR_GET_CHANNEL_INFO:
        return ChannelText(state, r);
    case HR_GET_HOST_VALUE:
        return HostValue(state, r);
    case HR_FORM_SHOWN:
        state.form_shown = true;
        return true;
    case HR_FORM_HIDDEN:
        state.form_shown = false;
        return true;
    default:
        return std::nullopt;
    }
}

std::optional<bool> AnswerSessionRequest(ExchangeState& state, pt_handle handle, std::int32_t code, void* record) {
    if ((std::uint32_t(code) & 0xFFFF0000u) != 0x10000u) return std::nullopt;
    SessionState& session = state.session;
    if (handle != session.handle) return false;
    const base::RecordView r = SizedView(record);
    switch (code) {
    case HR_SESSION_RELEASE:
        ++session.releases;
        return true;
    case HR_SESSION_GET_CALL:
    case HR_SESSION_GET_ACTIVE_CALL: {
        // The session's call is the caller; the active one is the newest call that is up.
        const CallState* call = nullptr;
        if (code == HR_SESSION_GET_ACTIVE_CALL && state.call_b.present && state.call_b.state != 0) call = &state.call_b;
        if (!call && state.call_a.present) call = &state.call_a;
        if (!call) return false;
        r.SetU32(9, call->handle);
        return true;
    }
    case HR_SESSION_TAKE_CALL: {
        CallState* call = state.CallOf(r.U32(9));
        if (!call) return false;
        call->taken = true;
        return true;
    }
    case HR_SESSION_BEGIN:
        ++session.bracket_depth;
        return true;
    case HR_SESSION_END:
        if (session.bracket_depth == 0) return false;
        --session.bracket_depth;
        return true;
    case HR_SESSION_TO_OPEN_QUEUE: {
        // The session's blank is the newest one the host made that is still open.
        for (auto it = state.blanks.rbegin(); it != state.blanks.rend(); ++it) {
            if (it->second.status != "open") continue;
            if (std::find(session.open_queue.begin(), session.open_queue.end(), it->first) == session.open_queue.end())
                session.open_queue.push_back(it->first);
            return true;
        }
        return false;
    }
    case HR_SESSION_ATTACH_CALL: {
        const char letter = char(r.U8(9));
        CallState* call = state.CallOf(r.U32(10));
        CallState* slot = state.CallOf(letter);
        if (!call || !slot || call != slot) return false;
        call->present = true;
        return true;
    }
    case HR_GET_NUMBER_CHANNELS:
        return NumberChannels(state, r);
    default:
        return false;
    }
}

}  // namespace pt::host
