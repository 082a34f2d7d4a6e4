// The tariff channel: the tariff record inside HR_TARIFF_REQUEST, checked against the size of
// its sub-request's record and handed to the subsystem, whose code becomes the blank's last
// tariff error; and the subsystem's texts for its error codes.
#include <algorithm>
#include <map>

#include "tools/pt-host/exchange/exchange_requests.h"
#include "tools/pt-host/exchange/tariff_answers.h"

namespace pt::host {

namespace {

// Unwraps the tariff record embedded in a host request, dispatches it by sub-request code through
// a table, and stamps the outcome into the record's header. TariffRecordIn sets the bounds that
// the rest relies on, so it has to run before AnswerTariffRecord. The outcome is also stored in
// the shared tariff state under the record's key, while error texts are looked up separately by
// code.
constexpr std::size_t kTariffLength = 9;
constexpr std::size_t kTariffOffset = 13;
constexpr std::size_t kTariffHeaderSize = 48;
// From here to the reply status, offsets count from the start of the tariff record, not of the
// request around it.
constexpr std::size_t kSubRequest = 4;
constexpr std::size_t kTariffKey = 16;
constexpr std::size_t kReplyCode = 24;
constexpr std::size_t kReplyStatus = 28;

// HR_GET_TARIFF_ERROR_TEXT: error code at 13, char[1025] text at 17.
constexpr std::size_t kErrorCode = 13;
constexpr std::size_t kErrorText = 17;
constexpr std::size_t kErrorTextCapacity = 1025;

using Answerer = std::int32_t (*)(ExchangeState&, const base::RecordView&);

struct SubRequest {
    // Answerers use fixed offsets without checking them, so this size must cover every fixed field
    // its answerer touches. Raise it when an answerer gains a field further on.
    std::size_t size;  // the record the sub-request needs
    Answerer answer;
};

const std::map<std::int32_t, SubRequest>& SubRequests() {
    static const std::map<std::int32_t, SubRequest> table{
        {TR_IDENTIFY, {263, &Identify}},
        {TR_ACCOUNT_ACCESS, {137, &AccountAccess}},
        {TR_ACCOUNT_INFO, {109, &AccountInfo}},
        {TR_CONVERT_NUMBER, {401, &ConvertNumber}},
        {TR_OPEN_SERVICE, {1328, &OpenService}},
        {TR_SERVICES_PRICE, {1190, &ServicesPrice}},
        {TR_START_SERVICE, {1194, &StartService}},
        {TR_RATE_SERVICE, {1146, &RateService}},
        {TR_CLOSE_SERVICE, {1270, &CloseService}},
        {TR_NOTE_CATALOGUE, {136, &NoteCatalogue}},
        {TR_QUERY_LIMIT, {1174, &QueryLimit}},
        {TR_CALL_PRICE, {1206, &CallPrice}},
        {TR_BATCH_QUERY, {80, &BatchQuery}},
        {TR_LIST_CURRENCIES, {56, &ListCurrencies}},
        {TR_GET_NUMBER_KIND, {226, &NumberKind}},
        {TR_LIST_INPUT_ZONES, {56, &ListInputZones}},
    };
    return table;
}

void Reply(const base::RecordView& tariff, std::int32_t code, std::int32_t status) {
    tariff.SetI32(kReplyCode, code);
    tariff.SetI32(kReplyStatus, status);
}

}  // namespace

std::optional<base::RecordView> TariffRecordIn(const base::RecordView& request) {
    if (!request.Contains(kTariffLength, 4)) return std::nullopt;
    const std::int32_t length = request.I32(kTariffLength);
    // The signed comparison rejects negative lengths before the cast to an unsigned size.
    if (length < std::int32_t(kTariffHeaderSize) || !request.Contains(kTariffOffset, std::size_t(length)))
        return std::nullopt;
    const base::RecordView tariff = request.Sub(kTariffOffset, std::size_t(length));
    // The tariff record's own Size bounds it too.
    const std::uint32_t size = tariff.U32(0);
    if (size < kTariffHeaderSize) return std::nullopt;
    // The smaller bound wins: a Size of 60 inside a length of 100 gives a 60-byte view, while a
    // Size of 200 leaves the view at 100.
    return size < tariff.Size() ? tariff.Sub(0, size) : tariff;
}

void AnswerTariffRecord(ExchangeState& state, const base::RecordView& tariff) {
    const auto found = SubRequests().find(tariff.I32(kSubRequest));
    // This code stands when the sub-request is unknown or its record too short; no answerer runs
    // then.
    std::int32_t code = kTariffBadRecord;
    if (found != SubRequests().end() && tariff.Size() >= found->second.size)
        code = found->second.answer(state, tariff);
    // Written after the answerer, and for refused records too. The view must hold at least the
    // 48-byte header, which TariffRecordIn ensures.
    Reply(tariff, code, code == kTariffOk ? 0 : 1);
    // Success is stored as well, so it replaces an earlier error under the same key.
    state.tariff.last_code[tariff.I64(kTariffKey)] = code;
}

bool AnswerTariffRequest(ExchangeState& state, void* record) {
    const std::optional<base::RecordView> tariff = TariffRecordIn(SizedView(record));
    // False means that no usable tariff record was found. A sub-request that fails still returns
    // true, with its code in the reply.
    if (!tariff) return false;
    AnswerTariffRecord(state, *tariff);
    return true;
}

bool AnswerTariffErrorText(ExchangeState& state, void* record) {
    const base::RecordView r = SizedView(record);
    const std::int32_t code = r.I32(kErrorCode);
    const auto found = state.tariff.error_texts.find(code);
    std::string text;
    // A code without its own text gets the general error text with the number in brackets;
    // kTariffOk without an entry gives an empty text.
    if (found != state.tariff.error_texts.end()) text = found->second;
    else if (code != kTariffOk) text = state.tariff.error_texts[kTariffError] + " (" + std::to_string(code) + ")";
    if (r.Size() <= kErrorText) return false;
    r.WriteChars(kErrorText, std::min(kErrorTextCapacity, r.Size() - kErrorText), text);
    return true;
}

}  // namespace pt::host
