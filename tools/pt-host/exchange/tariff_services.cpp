// The tariff services: opened for one side of an order, started, rated at their interval and
// closed. Each rating charges every interval begun plus the notes once, and debits the
// account by what the service was not yet charged; an account that cannot pay is emptied
// down to its credit and the reply says so.
#include <algorithm>
#include <limits>

#include "tools/pt-host/exchange/tariff_answers.h"

namespace pt::host {

namespace {

// TR_OPEN_SERVICE
constexpr std::size_t kOpenMode = 48;
constexpr std::size_t kOpenServiceType = 52;
constexpr std::size_t kOpenNumber = 64;
constexpr std::size_t kOpenNotes = 133;
constexpr std::size_t kOpenChannel = 1162;
constexpr std::size_t kOpenServiceId = 1166;
constexpr std::size_t kOpenRateInterval = 1170;
constexpr std::size_t kOpenValues = 1174;
// TR_START_SERVICE
constexpr std::size_t kStartValues = 1178;
constexpr std::size_t kStartNotes = 149;
// TR_RATE_SERVICE
constexpr std::size_t kRateDuration = 52;
constexpr std::size_t kRateNotes = 73;
constexpr std::size_t kRateValues = 1110;
constexpr std::size_t kRateCharge = 1126;
// TR_CLOSE_SERVICE
constexpr std::size_t kCloseDuration = 52;
constexpr std::size_t kCloseTime = 56;
constexpr std::size_t kCloseCode = 64;
constexpr std::size_t kCloseNotes = 72;
constexpr std::size_t kCloseCharge = 1105;

constexpr std::size_t kNumberCapacity = 65;
constexpr std::size_t kNotesCapacity = 1025;

// The allowance of a service that cannot be paid for.
constexpr std::int32_t kCannotPay = -1;

// TariffValue1 (the service type), TariffValue2 (the interval price in 1/100 units, cut to
// int32) and Allowance follow one another in every reply.
void WriteValues(const base::RecordView& r, std::size_t offset, const TariffService& service, std::int64_t price,
                 std::int32_t allowance) {
    r.SetI32(offset, service.service_type);
    r.SetI32(offset + 4, std::int32_t(std::clamp<std::int64_t>(price / 100, 0, std::numeric_limits<std::int32_t>::max())));
    r.SetI32(offset + 8, allowance);
}

void WriteCharge(const base::RecordView& r, std::size_t offset, const TariffService& service) {
    r.SetI64(offset, service.charged);
    r.SetI32(offset + 8, service.unpaid ? 1 : 0);
}

std::int64_t PriceOf(const Tariff& tariff, const TariffService& service) {
    return IntervalPrice(tariff, service.service_type, service.mode);
}

std::int32_t Allowance(const Tariff& tariff, const TariffService& service) {
    return service.unpaid ? kCannotPay : PayableSeconds(tariff, PriceOf(tariff, service));
}

TariffService* ServiceOf(ExchangeState& state, std::int32_t id) {
    const auto found = state.tariff.services.find(id);
    return found == state.tariff.services.end() ? nullptr : &found->second;
}

// What the service owes after `duration` seconds: every interval begun and the notes.
std::int64_t Due(const Tariff& tariff, const TariffService& service, std::int32_t duration) {
    const std::int64_t interval = std::max(tariff.rate_interval, 1);
    const std::int64_t intervals = duration > 0 ? (std::int64_t(duration) + interval - 1) / interval : 0;
    return intervals * PriceOf(tariff, service) + NotesPrice(tariff, service.notes);
}

// Debits what the service owes beyond its charge so far; false when the account could not
// pay all of it (it pays what it can, or nothing when the subsystem refuses instead).
bool Charge(Tariff& tariff, TariffService& service, std::int32_t duration) {
    const std::int64_t delta = Due(tariff, service, duration) - service.charged;
    if (delta <= 0) return !service.unpaid;
    Account& account = tariff.account;
    const std::optional<std::int64_t> spendable = Spendable(account);
    if (!spendable || *spendable >= delta) {
        account.balance -= delta;
        service.charged += delta;
        service.unpaid = false;
        return true;
    }
    service.unpaid = true;
    if (tariff.refuse_without_money) return false;
    const std::int64_t paid = std::max<std::int64_t>(*spendable, 0);
    account.balance -= paid;
    service.charged += paid;
    return false;
}

}  // namespace

std::int32_t OpenService(ExchangeState& state, const base::RecordView& r) {
    Tariff& tariff = state.tariff;
    if (tariff.account.access == 0) return kTariffNoAccess;
    TariffService service;
    service.id = tariff.next_service_id++;
    service.mode = r.I32(kOpenMode);
    service.service_type = r.I32(kOpenServiceType);
    service.number = r.ReadChars(kOpenNumber, kNumberCapacity);
    service.notes = r.ReadChars(kOpenNotes, kNotesCapacity);
    service.channel = r.I32(kOpenChannel);
    r.SetI32(kOpenServiceId, service.id);
    r.SetI32(kOpenRateInterval, tariff.rate_interval);
    WriteValues(r, kOpenValues, service, PriceOf(tariff, service), Allowance(tariff, service));
    tariff.services[service.id] = service;
    return kTariffOk;
}

std::int32_t StartService(ExchangeState& state, const base::RecordView& r) {
    TariffService* service = ServiceOf(state, r.I32(48));
    if (!service) return kTariffNoService;
    if (service->state != 1) return kTariffWrongState;
    service->state = 2;
    service->notes = r.ReadChars(kStartNotes, kNotesCapacity);
    WriteValues(r, kStartValues, *service, PriceOf(state.tariff, *service), Allowance(state.tariff, *service));
    return kTariffOk;
}

std::int32_t RateService(ExchangeState& state, const base::RecordView& r) {
    Tariff& tariff = state.tariff;
    TariffService* service = ServiceOf(state, r.I32(48));
    if (!service) return kTariffNoService;
    if (service->state != 2) return kTariffWrongState;
    service->notes = r.ReadChars(kRateNotes, kNotesCapacity);
    service->last_duration = std::max(r.I32(kRateDuration), 0);
    const bool paid = Charge(tariff, *service, service->last_duration);
    if (!paid && tariff.refuse_without_money) return kTariffNoMoney;
    WriteValues(r, kRateValues, *service, PriceOf(tariff, *service), Allowance(tariff, *service));
    WriteCharge(r, kRateCharge, *service);
    return kTariffOk;
}

std::int32_t CloseService(ExchangeState& state, const base::RecordView& r) {
    Tariff& tariff = state.tariff;
    TariffService* service = ServiceOf(state, r.I32(48));
    if (!service) return kTariffNoService;
    if (service->state == 3) return kTariffWrongState;
    service->notes = r.ReadChars(kCloseNotes, kNotesCapacity);
    service->completion_code = r.I32(kCloseCode);
    // A service that never started is closed without a charge.
    if (service->state == 2) Charge(tariff, *service, std::max(r.I32(kCloseDuration), 0));
    service->state = 3;
    WriteCharge(r, kCloseCharge, *service);
    if (service->charged > 0) {
        Account& account = tariff.account;
        account.has_last_service = true;
        account.last_service_type = service->service_type;
        account.last_service_time = r.F64(kCloseTime) > 0 ? r.F64(kCloseTime) : state.Now();
        account.last_service_payment = service->charged;
        account.last_service_currency = account.currency;
    }
    return kTariffOk;
}

}  // namespace pt::host
