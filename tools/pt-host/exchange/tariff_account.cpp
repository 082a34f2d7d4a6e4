// The account side of the tariff subsystem: access, the account information record, the
// identification of a caller, the talk limit and the price queries.
#include <algorithm>
#include <limits>

#include "src/base/comma_list.h"
#include "src/base/text_trim.h"
#include "tools/pt-host/exchange/tariff_answers.h"

namespace pt::host {

namespace {

// Answers the account side's sub-requests from fixed byte offsets in the tariff record, writes the
// results into that same record and returns the reply's code. None of these answers changes the
// account or the tariff; they only quote from it. The quotes are built from Spendable, NotesPrice,
// IntervalPrice and PayableSeconds, which the service code also uses when it charges, so a change
// to one of them moves quotes and real debits together.
constexpr std::int32_t kUnlimitedSeconds = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kAccountTypeCredit = 1;
constexpr std::int32_t kAccountTypeUnlimited = 2;
constexpr std::int32_t kCallerMode = 2;

// TR_ACCOUNT_ACCESS: mode at 56 (0 active, 1 view).
constexpr std::size_t kAccessMode = 56;
// TR_IDENTIFY
constexpr std::size_t kIdentifyCaller = 64;
constexpr std::size_t kIdentifyText = 109;
constexpr std::size_t kIdentifyZone = 182;
constexpr std::size_t kIdentifyNumber = 190;
// TR_QUERY_LIMIT
constexpr std::size_t kLimitArgument = 48;
constexpr std::size_t kLimitNotes = 60;
constexpr std::size_t kLimitValue = 1162;
// TR_CALL_PRICE
constexpr std::size_t kCallPriceArgument = 48;
constexpr std::size_t kCallPriceNotes = 125;
constexpr std::size_t kCallPriceDurationField = 1178;
constexpr std::size_t kCallPricePriceField = 1182;
// TR_SERVICES_PRICE
constexpr std::size_t kServicesNotes = 133;
constexpr std::size_t kServicesPrice = 1178;
// TR_BATCH_QUERY
constexpr std::size_t kBatchResult = 64;
constexpr std::size_t kBatchCount = 72;

constexpr std::size_t kNotesCapacity = 1025;
constexpr std::size_t kNumberCapacity = 65;

// An offset the record names for one of its own fields, when the field lies inside it.
std::optional<std::size_t> NamedOffset(const base::RecordView& r, std::size_t field, std::size_t width) {
    // The signed test comes before the cast, so a negative offset is refused instead of turning
    // into a huge one. The floor of 48 keeps the answer from being written over the record's
    // header.
    const std::int32_t offset = r.I32(field);
    if (offset < 48 || !r.Contains(std::size_t(offset), width)) return std::nullopt;
    return std::size_t(offset);
}

}  // namespace

// Credit counts for the credit type alone: a balance of 50000 with credit 20000 gives 70000 there
// and 50000 for other limited types. The result can be negative, so callers must handle values
// below zero.
std::optional<std::int64_t> Spendable(const Account& account) {
    if (account.type == kAccountTypeUnlimited) return std::nullopt;
    return account.balance + (account.type == kAccountTypeCredit ? account.credit : 0);
}

std::int64_t NotesPrice(const Tariff& tariff, std::string_view notes) {
    std::int64_t price = 0;
    for (const std::string& item : base::ReadCommaList(notes)) {
        // Items are trimmed before the lookup, so padding around a code does not make it an
        // unknown, free note.
        const auto found = tariff.notes.find(std::string(base::Trim(item)));
        if (found != tariff.notes.end()) price += found->second.price;
    }
    return price;
}

std::int64_t IntervalPrice(const Tariff& tariff, std::int32_t service_type, std::int32_t mode) {
    // Any mode other than 2 falls to the called side's prices. A service type without an entry
    // costs 0, which PayableSeconds then treats as unlimited talk.
    const auto& prices = mode == kCallerMode ? tariff.caller_price : tariff.called_price;
    const auto found = prices.find(service_type);
    return found == prices.end() ? 0 : found->second;
}

std::int32_t PayableSeconds(const Tariff& tariff, std::int64_t interval_price) {
    const std::optional<std::int64_t> spendable = Spendable(tariff.account);
    // A price of zero or less leaves here too, which keeps the division below from dividing by
    // zero.
    if (!spendable || interval_price <= 0) return kUnlimitedSeconds;
    if (*spendable <= 0) return 0;
    // Dividing first counts whole intervals only: 25000 to spend at 10000 per 60 seconds gives 2 *
    // 60 = 120 seconds, not 150. An interval below 1 is taken as 1.
    const std::int64_t seconds = *spendable / interval_price * std::max(tariff.rate_interval, 1);
    // The cap is applied in 64 bits, before the narrowing, so a large balance cannot wrap to a
    // negative time.
    return std::int32_t(std::min<std::int64_t>(seconds, kUnlimitedSeconds));
}

std::int32_t AccountAccess(ExchangeState& state, const base::RecordView& r) {
    const std::int32_t mode = r.I32(kAccessMode);
    // Viewing needs access level 1; any other mode value, not just 0, needs level 2.
    const std::int32_t needed = mode == TR_ACCESS_MODE_VIEW ? 1 : 2;
    return state.tariff.account.access >= needed ? kTariffOk : kTariffNoAccess;
}

std::int32_t AccountInfo(ExchangeState& state, const base::RecordView& r) {
    const Account& account = state.tariff.account;
    if (account.access == 0) return kTariffNoAccess;
    r.SetI64(52, account.balance);
    r.SetI32(60, account.currency);
    r.SetI32(64, account.type);
    r.SetU8(68, account.has_last_service ? 1 : 0);
    r.SetI32(73, account.last_service_type);
    r.SetF64(77, account.last_service_time);
    r.SetI64(85, account.last_service_payment);
    r.SetI32(93, account.last_service_currency);
    return kTariffOk;
}

std::int32_t Identify(ExchangeState& state, const base::RecordView& r) {
    // The caller is known by the number the exchange identified, else by the call's text,
    // else as the workstation's own line.
    std::string number = r.ReadChars(kIdentifyCaller, 33);
    if (number.empty()) number = r.ReadChars(kIdentifyText, kNumberCapacity);
    if (number.empty()) number = state.local_number;
    // The zone comes from the tariff state whichever source supplied the number.
    r.SetI32(kIdentifyZone, state.tariff.identify_zone);
    r.WriteChars(kIdentifyNumber, kNumberCapacity, number);
    return kTariffOk;
}

std::int32_t QueryLimit(ExchangeState& state, const base::RecordView& r) {
    const Tariff& tariff = state.tariff;
    if (tariff.account.access == 0) return kTariffNoAccess;
    std::int32_t limit = tariff.limit.value_or(0);
    // The test is on whether a limit is set, not on its value, so a configured limit of 0 is
    // answered as 0 and not computed from the balance.
    if (!tariff.limit) {
        // Seconds the money pays for once the notes are paid.
        Account after = tariff.account;
        after.balance -= NotesPrice(tariff, r.ReadChars(kLimitNotes, kNotesCapacity));
        // PayableSeconds reads the account out of the tariff, so the reduced balance travels in a
        // copy and the real account is not debited. With balance 50000, notes 10000 and a price of
        // 10000 per 60 seconds, 40000 remains and the limit is 240.
        Tariff priced = tariff;
        priced.account = after;
        limit = PayableSeconds(priced, IntervalPrice(tariff, r.I32(kLimitArgument), 0));
    }
    r.SetI32(kLimitValue, limit);
    return kTariffOk;
}

std::int32_t CallPrice(ExchangeState& state, const base::RecordView& r) {
    const Tariff& tariff = state.tariff;
    const std::optional<std::size_t> duration_at = NamedOffset(r, kCallPriceDurationField, 4);
    const std::optional<std::size_t> price_at = NamedOffset(r, kCallPricePriceField, 8);
    // Both places are checked before anything is read or written through them.
    if (!duration_at || !price_at) return kTariffBadRecord;
    const std::int64_t duration = std::max(r.I32(*duration_at), 0);
    const std::int64_t interval = std::max(tariff.rate_interval, 1);
    // Rounds up to intervals begun: at 60 seconds, a duration of 60 gives 1, 61 gives 2 and 0
    // gives none, leaving only the notes to pay. The operands are 64-bit, so the sum cannot
    // overflow.
    const std::int64_t intervals = (duration + interval - 1) / interval;
    const std::int64_t price = intervals * IntervalPrice(tariff, r.I32(kCallPriceArgument), 0) +
                               NotesPrice(tariff, r.ReadChars(kCallPriceNotes, kNotesCapacity));
    r.SetI64(*price_at, price);
    return kTariffOk;
}

std::int32_t ServicesPrice(ExchangeState& state, const base::RecordView& r) {
    r.SetI64(kServicesPrice, NotesPrice(state.tariff, r.ReadChars(kServicesNotes, kNotesCapacity)));
    return kTariffOk;
}

std::int32_t BatchQuery(ExchangeState&, const base::RecordView& r) {
    // The subsystem takes up to two items and answers how many it took.
    const std::int32_t count = r.I32(kBatchCount);
    // A refused count returns before the result field is written.
    if (count < 0 || count > 2) return kTariffBadRecord;
    r.SetI32(kBatchResult, count);
    return kTariffOk;
}

}  // namespace pt::host
