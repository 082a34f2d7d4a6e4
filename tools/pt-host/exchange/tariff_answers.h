// The tariff subsystem's answers to each sub-request, on the tariff record (already checked
// to be at least as long as its sub-request's record). Each returns the reply's code; the
// channel writes ReplyStatus 0 for kTariffOk and 1 otherwise.
#pragma once

#include <cstdint>

#include "src/base/record_view.h"
#include "tools/pt-host/exchange/embedded_exchange.h"
#include "tools/pt-host/exchange/exchange_state.h"

namespace pt::host {

std::int32_t OpenService(ExchangeState& state, const base::RecordView& r);
std::int32_t StartService(ExchangeState& state, const base::RecordView& r);
std::int32_t RateService(ExchangeState& state, const base::RecordView& r);
std::int32_t CloseService(ExchangeState& state, const base::RecordView& r);

std::int32_t AccountAccess(ExchangeState& state, const base::RecordView& r);
std::int32_t AccountInfo(ExchangeState& state, const base::RecordView& r);
std::int32_t Identify(ExchangeState& state, const base::RecordView& r);
std::int32_t QueryLimit(ExchangeState& state, const base::RecordView& r);
std::int32_t CallPrice(ExchangeState& state, const base::RecordView& r);
std::int32_t ServicesPrice(ExchangeState& state, const base::RecordView& r);
std::int32_t BatchQuery(ExchangeState& state, const base::RecordView& r);

std::int32_t NoteCatalogue(ExchangeState& state, const base::RecordView& r);
std::int32_t ListCurrencies(ExchangeState& state, const base::RecordView& r);
std::int32_t ListInputZones(ExchangeState& state, const base::RecordView& r);
std::int32_t NumberKind(ExchangeState& state, const base::RecordView& r);
std::int32_t ConvertNumber(ExchangeState& state, const base::RecordView& r);

// Money as the subsystem counts it: 1/10000 currency units.
// What the account can still spend; nullopt for an unlimited account.
std::optional<std::int64_t> Spendable(const Account& account);
// Price of the notes in a comma list of note codes (unknown codes cost nothing).
std::int64_t NotesPrice(const Tariff& tariff, std::string_view notes);
// Price of one rating interval for a service type on a side (mode 2: the caller's).
std::int64_t IntervalPrice(const Tariff& tariff, std::int32_t service_type, std::int32_t mode);
// Seconds of talk the account can pay for at that price (int32 max when unlimited or free).
std::int32_t PayableSeconds(const Tariff& tariff, std::int64_t interval_price);

}  // namespace pt::host
