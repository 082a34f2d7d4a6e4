// The embedded exchange's front: the faults a program asked for, the smallest record each
// request needs, the dispatch to the families of answers, the exchange's events and the
// host's blanks.
#include "tools/pt-host/exchange/embedded_exchange.h"

#include <map>
#include <stdexcept>

#include "src/base/date_time.h"
#include "src/base/win1251.h"
#include "src/platform/system_clock.h"
#include "tools/pt-host/exchange/exchange_requests.h"

namespace pt::host {

namespace {

// The smallest Size each request needs for the fields it is answered in; requests that may
// come without a record are not listed.
const std::map<std::int32_t, std::uint32_t>& MinimumSizes() {
    static const std::map<std::int32_t, std::uint32_t> sizes{
        {HR_FORWARD_KEY, 16}, {HR_GET_RAISE_LOCK, 13}, {HR_GET_CURRENT_SESSION, 13},
        {HR_GET_CHANNEL_INFO, 22}, {HR_GET_HOST_VALUE, 21}, {HR_BLANK_PAYMENT_CODE, 17},
        {HR_BLANK_VALUE, 17},
        {HR_SESSION_GET_CALL, 13}, {HR_SESSION_TAKE_CALL, 13}, {HR_SESSION_ATTACH_CALL, 14},
        {HR_GET_NUMBER_CHANNELS, 155}, {HR_SESSION_GET_ACTIVE_CALL, 13},
        {HR_CALL_GET_CODE, 13}, {HR_CALL_GET_STATE, 10}, {HR_CALL_GET_KIND, 10}, {HR_CALL_GET_LETTER, 10},
        {HR_CALL_GET_VALUE_0B, 13}, {HR_CALL_GET_TIME, 17}, {HR_CALL_GET_CHANNEL, 13},
        {HR_CALL_GET_NUMBER, 14}, {HR_CALL_GET_VALUE_13, 13}, {HR_CALL_SET_VALUE_14, 13},
        {HR_CALL_GET_DIAL_ENTRY, 411}, {HR_CALL_SET_DIAL_ENTRY, 10}, {HR_CALL_SET_VALUE_18, 13},
        {HR_CALL_GET_FLAG, 13}, {HR_CALL_SET_VALUE_1D, 13}, {HR_CALL_GET_TEXT, 14},
        {HR_CALL_GET_VALUE_23, 13}, {HR_CALL_GET_CALLER_NUMBER, 14}, {HR_CALL_GET_COUNTERS, 33},
        {HR_CALL_GET_INFO, 13},
        {HR_GET_ORDER_NUMBER, 13}, {HR_GET_ORDER_TIME, 17}, {HR_GET_BLANK_DATA, 13},
        {HR_SET_DISPLAY_TEXT, 14}, {HR_GET_BLANK_CALL, 14}, {HR_GET_BLANK_CONN, 13},
        {HR_DUPLICATE_BLANK, 13}, {HR_GET_TARIFF_ERROR, 13}, {HR_GET_INPUT_ZONE_ID, 13},
        {HR_GET_LOCAL_NUMBER, 14}, {HR_GET_BLANK_STAMP, 17}, {HR_GET_TARIFF_KEY, 21},
        {HR_CONN_GET_STATE, 13}, {HR_CONN_SET_TIME_WARNING, 13},
        {HR_TARIFF_REQUEST, 61}, {HR_GET_TARIFF_ERROR_TEXT, 18},
    };
    return sizes;
}

bool FitsRequest(std::int32_t code, void* record) {
    const auto found = MinimumSizes().find(code);
    if (found == MinimumSizes().end()) return true;
    return record != nullptr && SizedView(record).Size() >= found->second;
}

bool Dispatch(ExchangeState& state, pt_handle handle, std::int32_t code, void* record) {
    if (code == HR_TARIFF_REQUEST) return AnswerTariffRequest(state, record);
    if (code == HR_GET_TARIFF_ERROR_TEXT) return AnswerTariffErrorText(state, record);
    for (auto family : {&AnswerSystemRequest, &AnswerSessionRequest, &AnswerCallRequest, &AnswerBlankRequest})
        if (const std::optional<bool> answer = family(state, handle, code, record)) return *answer;
    return false;  // a request the workstation does not know
}

std::int32_t SubRequestIn(void* record) {
    if (!record) return 0;
    const std::optional<base::RecordView> tariff = TariffRecordIn(SizedView(record));
    return tariff ? tariff->I32(4) : 0;
}

// The exchange keeps its own time, not the plug-in's test clock, to the second.
double SystemNow() { return base::TruncToSecond(platform::SystemLocalNow()); }

}  // namespace

base::RecordView SizedView(void* record) {
    if (!record) return base::RecordView(nullptr, 0);
    return base::RecordView(record, base::RecordView(record, 4).U32(0));
}

double ExchangeState::Now() const {
    if (clock) return clock();
    return fixed_now ? *fixed_now : SystemNow();
}

CallState* ExchangeState::CallOf(pt_handle handle) {
    if (handle == 0) return nullptr;
    if (handle == call_a.handle) return &call_a;
    if (handle == call_b.handle) return &call_b;
    return nullptr;
}

CallState* ExchangeState::CallOf(char letter) {
    if (letter == 'A') return &call_a;
    if (letter == 'B') return &call_b;
    return nullptr;
}

HostBlankState* ExchangeState::BlankOf(pt_handle handle) {
    const auto found = blanks.find(handle);
    return found == blanks.end() ? nullptr : &found->second;
}

EmbeddedExchange::EmbeddedExchange() : state_(std::make_unique<ExchangeState>(DefaultState())) {}

EmbeddedExchange::~EmbeddedExchange() = default;

bool EmbeddedExchange::Answer(std::int32_t, pt_handle handle, std::int32_t code, void* record,
                              std::int32_t* result_code) {
    try {
        if (!FitsRequest(code, record)) return false;
        if (const std::optional<bool> faulted = AnswerFault(code, record, result_code)) return *faulted;
        if (result_code) *result_code = RC_OK;
        return Dispatch(*state_, handle, code, record);
    } catch (const std::exception&) {
        // A field the record does not hold: the request is not carried out.
        if (result_code) *result_code = RC_BAD_RECORD;
        return false;
    }
}

// The answer of the first fault rule that matches the request, which it uses up once; a rule
// still skipping lets the request pass to the next rule or the usual answer.
std::optional<bool> EmbeddedExchange::AnswerFault(std::int32_t code, void* record, std::int32_t* result_code) {
    const std::int32_t sub_request = code == HR_TARIFF_REQUEST ? SubRequestIn(record) : 0;
    for (auto it = faults_.begin(); it != faults_.end(); ++it) {
        if (it->code != 0 && it->code != code) continue;
        if (it->sub_request != 0 && (code != HR_TARIFF_REQUEST || it->sub_request != sub_request)) continue;
        if (it->skip > 0) {
            --it->skip;
            continue;
        }
        const FaultRule rule = *it;
        if (rule.times > 0 && --it->times == 0) faults_.erase(it);
        if (rule.kind != FaultKind::Fail) return false;
        if (code != HR_TARIFF_REQUEST) {
            if (result_code) *result_code = rule.status;
            return false;
        }
        // The subsystem answers with a failure; the reply fields stay as sent.
        const std::optional<base::RecordView> tariff = TariffRecordIn(SizedView(record));
        if (!tariff) return false;
        tariff->SetI32(24, rule.status);
        tariff->SetI32(28, rule.status);
        state_->tariff.last_code[tariff->I64(16)] = rule.status;
        if (result_code) *result_code = RC_OK;
        return true;
    }
    return std::nullopt;
}

}  // namespace pt::host
