/*
 * Copies the account fields out of the raw record at fixed byte offsets. One length check up front
 * covers every read, so the result holds all the fields or there is none.
 */
#include "src/service/account_info.h"

#include "src/base/record_view.h"

namespace pt::service {

namespace {

constexpr std::size_t kBalanceOffset = 52;
constexpr std::size_t kCurrencyOffset = 60;
constexpr std::size_t kAccountTypeOffset = 64;
// A single byte; bytes 69 to 72 after it are not read, and the fields from 73 on are unaligned.
constexpr std::size_t kHasLastServiceOffset = 68;
constexpr std::size_t kLastServiceTypeOffset = 73;
constexpr std::size_t kLastServiceTimeOffset = 77;
constexpr std::size_t kLastServicePaymentOffset = 85;
constexpr std::size_t kLastServiceCurrencyOffset = 93;
// 93 + 4 = 97: a record of 96 bytes is refused, a longer one is accepted and its tail ignored.
constexpr std::size_t kFieldsEnd = kLastServiceCurrencyOffset + 4;

}  // namespace

std::optional<tAccountInfoFields> ReadAccountInfo(std::span<const std::uint8_t> record) {
    if (record.size() < kFieldsEnd) return std::nullopt;
    // Only read through the view; it takes a mutable pointer because it also writes.
    const base::RecordView view(const_cast<std::uint8_t*>(record.data()), record.size());
    tAccountInfoFields fields;
    fields.Balance = view.I64(kBalanceOffset);
    fields.CurrencyId = view.I32(kCurrencyOffset);
    fields.AccountType = view.I32(kAccountTypeOffset);
    fields.HasLastService = view.U8(kHasLastServiceOffset) != 0;
    // The last-service fields are copied whatever the flag says, so check HasLastService before
    // using them.
    fields.LastServiceType = view.I32(kLastServiceTypeOffset);
    fields.LastServiceTime = view.F64(kLastServiceTimeOffset);
    fields.LastServicePayment = view.I64(kLastServicePaymentOffset);
    fields.LastServiceCurrencyId = view.I32(kLastServiceCurrencyOffset);
    return fields;
}

}  // namespace pt::service
