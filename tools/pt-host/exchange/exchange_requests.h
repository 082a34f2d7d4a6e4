// The embedded exchange's answers, one family of requests per file. Each answer reads and
// writes the record only through a view of its Size (or of the capacity the request names),
// so a short record raises a range error, which the caller turns into a false answer.
#pragma once

#include <cstdint>
#include <optional>

#include "include/pt_plugin.h"
#include "src/base/record_view.h"
#include "tools/pt-host/exchange/exchange_state.h"

namespace pt::host {

// The record as its Size announces it; an empty view for a nil record.
base::RecordView SizedView(void* record);

// nullopt: the code is not of the family.
std::optional<bool> AnswerSystemRequest(ExchangeState& state, pt_handle handle, std::int32_t code, void* record);
std::optional<bool> AnswerSessionRequest(ExchangeState& state, pt_handle handle, std::int32_t code, void* record);
std::optional<bool> AnswerCallRequest(ExchangeState& state, pt_handle handle, std::int32_t code, void* record);
std::optional<bool> AnswerBlankRequest(ExchangeState& state, pt_handle handle, std::int32_t code, void* record);

// HR_TARIFF_REQUEST: the tariff record inside it, answered by the tariff subsystem.
bool AnswerTariffRequest(ExchangeState& state, void* record);
// HR_GET_TARIFF_ERROR_TEXT.
bool AnswerTariffErrorText(ExchangeState& state, void* record);
// The tariff subsystem itself, on the tariff record (its own Size): fills the reply fields,
// ReplyCode and ReplyStatus.
void AnswerTariffRecord(ExchangeState& state, const base::RecordView& tariff);

// The tariff record inside an HR_TARIFF_REQUEST record, when it lies wholly inside it.
std::optional<base::RecordView> TariffRecordIn(const base::RecordView& request);

}  // namespace pt::host
