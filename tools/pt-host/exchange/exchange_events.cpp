// What happens at the exchange between requests: calls arrive, are answered and cleared, the
// connection changes state, the host makes blanks and keeps their texts; and the faults a
// program lays on the next requests.
#include "src/base/win1251.h"
#include "tools/pt-host/exchange/embedded_exchange.h"
#include "tools/pt-host/exchange/exchange_state.h"

namespace pt::host {

namespace {

constexpr std::uint8_t kCallRinging = 1;
constexpr std::uint8_t kCallConnected = 2;
constexpr std::uint8_t kCallIdle = 0;
constexpr std::int32_t kCallUp = 1;

}  // namespace

void EmbeddedExchange::CallArrives(char letter, std::string_view number) {
    CallState* call = state_->CallOf(letter);
    if (!call) return;
    // A new call gets a new handle; the one before stays the host's until it is destroyed.
    pt_handle& next = letter == 'A' ? state_->next_call_handle_a : state_->next_call_handle_b;
    if (call->handle != 0) ++next;
    call->handle = next;
    call->present = true;
    call->state = kCallRinging;
    call->code = kCallUp;
    call->number = base::Utf8ToCp1251(number);
    if (letter == 'A' && call->caller_number.empty()) call->caller_number = call->number;
    call->time = state_->Now();
    call->dial_entry.reset();
    call->taken = false;
    call->stops = call->releases = call->state_notices = 0;
}

void EmbeddedExchange::CallAnswered(char letter) {
    CallState* call = state_->CallOf(letter);
    if (call && call->present) call->state = kCallConnected;
}

void EmbeddedExchange::CallCleared(char letter) {
    CallState* call = state_->CallOf(letter);
    if (!call || !call->present) return;
    call->state = kCallIdle;
    call->code = call->clear_code;
}

void EmbeddedExchange::SetConnectionState(std::int32_t state) {
    state_->connection.present = true;
    state_->connection.state = state;
}

pt_handle EmbeddedExchange::CallHandle(char letter) const {
    const CallState* call = state_->CallOf(letter);
    return call && call->present ? call->handle : 0;
}

pt_handle EmbeddedExchange::ConnectionHandle() const {
    return state_->connection.present ? state_->connection.handle : 0;
}

pt_handle EmbeddedExchange::SessionHandle() const { return state_->session.handle; }

std::int64_t EmbeddedExchange::Balance() const { return state_->tariff.account.balance; }

pt_handle EmbeddedExchange::NewHostBlank() {
    ExchangeState& s = *state_;
    HostBlankState blank;
    blank.handle = s.next_blank_handle++;
    blank.order_number = s.next_order_number++;
    blank.order_time = blank.stamp = s.Now();
    // The blank's entry in the tariff subsystem is its order number, in the configured base.
    blank.tariff_key = std::int64_t(std::uint64_t(std::uint32_t(blank.order_number)) |
                                    (std::uint64_t(std::uint32_t(s.key_base) & 15u) << 32));
    s.blanks[blank.handle] = blank;
    return blank.handle;
}

std::string EmbeddedExchange::SavedText(pt_handle host_blank) const {
    const HostBlankState* blank = state_->BlankOf(host_blank);
    return blank ? blank->saved_text : std::string();
}

bool EmbeddedExchange::StoreText(pt_handle host_blank, std::string text) {
    HostBlankState* blank = state_->BlankOf(host_blank);
    if (!blank) return false;
    blank->saved_text = std::move(text);
    return true;
}

std::int64_t EmbeddedExchange::TariffKeyOf(pt_handle host_blank) const {
    const HostBlankState* blank = state_->BlankOf(host_blank);
    return blank ? blank->tariff_key : -1;
}

void EmbeddedExchange::SetSaveHook(std::function<std::optional<std::string>(pt_handle)> hook) {
    state_->save_hook = std::move(hook);
}

void EmbeddedExchange::SetClock(std::function<double()> clock) { state_->clock = std::move(clock); }

void EmbeddedExchange::AddFault(const FaultRule& rule) {
    if (rule.times != 0) faults_.push_back(rule);
}

void EmbeddedExchange::ClearFaults() { faults_.clear(); }

}  // namespace pt::host
