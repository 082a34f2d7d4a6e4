// The requests about one of the host's blanks: its order number, time, stamp and tariff key,
// the record text the host keeps, the display text, its calls and connection, and what the
// host does when the blank asks to be saved, executed, archived, annulled, deferred or
// duplicated.
#include <algorithm>

#include "tools/pt-host/exchange/exchange_requests.h"

namespace pt::host {

namespace {

// HR_GET_BLANK_DATA: the bytes from 13, their count at 9.
constexpr std::size_t kDataOffset = 13;
// HR_SET_DISPLAY_TEXT: the text from 13, at most 256 characters.
constexpr std::size_t kDisplayOffset = 13;
constexpr std::size_t kDisplayCapacity = 257;
// HR_GET_LOCAL_NUMBER: room at 9, char[65] at 13.
constexpr std::size_t kLocalOffset = 13;
// HR_GET_TARIFF_KEY: key size at 9, key at 13.
constexpr std::size_t kKeyOffset = 13;

bool BlankData(const HostBlankState& blank, const base::RecordView& r) {
    const std::string& text = blank.saved_text;
    // A text that does not fit is not cut: the blank would load half an order.
    if (!r.Contains(kDataOffset, text.size())) return false;
    r.SetI32(9, std::int32_t(text.size()));
    auto bytes = r.Bytes(kDataOffset, text.size());
    std::copy(text.begin(), text.end(), bytes.begin());
    return true;
}

bool LocalNumber(const ExchangeState& state, const base::RecordView& r) {
    const std::int32_t room = r.I32(9);
    if (room < 0 || r.Size() <= kLocalOffset) return false;
    r.WriteChars(kLocalOffset, std::min(std::size_t(room) + 1, r.Size() - kLocalOffset), state.local_number);
    return true;
}

bool Save(ExchangeState& state, HostBlankState& blank) {
    ++blank.saves;
    blank.stamp = state.Now();
    if (!state.save_hook) return true;
    const pt_handle handle = blank.handle;
    std::optional<std::string> text = state.save_hook(handle);
    // The hook may have sent messages that changed the host's blanks.
    HostBlankState* still = state.BlankOf(handle);
    if (!text || !still) return false;
    still->saved_text = std::move(*text);
    return true;
}

bool Duplicate(ExchangeState& state, const HostBlankState& blank, const base::RecordView& r) {
    (void)r.U32(9);  // a record without room for the handle gets no new blank
    const HostBlankState copy = blank;
    HostBlankState& made = state.blanks[state.next_blank_handle];
    made = copy;
    made.handle = state.next_blank_handle++;
    made.order_number = state.next_order_number++;
    made.order_time = made.stamp = state.Now();
    made.tariff_key = std::int64_t(std::uint64_t(std::uint32_t(made.order_number)) |
                                   (std::uint64_t(std::uint32_t(state.key_base) & 15u) << 32));
    made.status = "open";
    made.saves = 0;
    made.duplicate_of = copy.handle;
    r.SetU32(9, made.handle);
    return true;
}

bool SetStatus(HostBlankState& blank, const char* status) {
    // A blank the host closed is not closed again.
    if (blank.status == "archived" || blank.status == "annulled") return false;
    blank.status = status;
    return true;
}

}  // namespace

std::optional<bool> AnswerBlankRequest(ExchangeState& state, pt_handle handle, std::int32_t code, void* record) {
    const bool blank_range = (std::uint32_t(code) & 0xFFFF0000u) == 0x30000u;
    if (!blank_range && code != HR_BLANK_PAYMENT_CODE && code != HR_BLANK_VALUE) return std::nullopt;
    HostBlankState* blank = state.BlankOf(handle);
    if (!blank) return false;
    const base::RecordView r = SizedView(record);
    switch (code) {
    case HR_BLANK_PAYMENT_CODE:
        blank->payment_code = r.I32(13);
        return true;
    case HR_BLANK_VALUE:
        blank->blank_value = r.I32(13);
        return true;
    case HR_GET_ORDER_NUMBER: r.SetI32(9, blank->order_number); return true;
    case HR_GET_ORDER_TIME: r.SetF64(9, blank->order_time); return true;
    case HR_SAVE_BLANK: return Save(state, *blank);
    case HR_GET_BLANK_DATA: return BlankData(*blank, r);
    case HR_SET_DISPLAY_TEXT:
        blank->display_text = r.ReadChars(kDisplayOffset, std::min(kDisplayCapacity, r.Size() - kDisplayOffset));
        return true;
    case HR_GET_BLANK_CALL: {
        const CallState* call = state.CallOf(char(r.U8(9)));
        if (!call || !call->present) return false;
        r.SetU32(10, call->handle);
        return true;
    }
    case HR_GET_BLANK_CONN:
        if (!state.connection.present) return false;
        r.SetU32(9, state.connection.handle);
        return true;
    case HR_ARCHIVE_BLANK: return SetStatus(*blank, "archived");
    case HR_ANNUL_BLANK: return SetStatus(*blank, "annulled");
    case HR_DEFER_BLANK: return SetStatus(*blank, "deferred");
    case HR_EXECUTE_BLANK: return SetStatus(*blank, "executed");
    case HR_DUPLICATE_BLANK: return Duplicate(state, *blank, r);
    case HR_GET_TARIFF_ERROR: {
        const auto found = state.tariff.last_code.find(blank->tariff_key);
        r.SetI32(9, found == state.tariff.last_code.end() ? 0 : found->second);
        return true;
    }
    case HR_GET_INPUT_ZONE_ID:
        if (!state.input_zone) return false;
        r.SetI32(9, *state.input_zone);
        return true;
    case HR_GET_LOCAL_NUMBER: return LocalNumber(state, r);
    case HR_GET_BLANK_STAMP: r.SetF64(9, blank->stamp); return true;
    case HR_GET_TARIFF_KEY:
        if (r.I32(9) < 8) return false;
        r.SetI64(kKeyOffset, blank->tariff_key);
        return true;
    default:
        return false;
    }
}

}  // namespace pt::host
