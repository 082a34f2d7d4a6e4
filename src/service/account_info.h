// The fields the account panel reads from the tariff subsystem's account information
// record (sub-request 21), as the tariff session keeps its last reply.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace pt::service {

inline constexpr std::int32_t kAccountDebit = 0;
inline constexpr std::int32_t kAccountCredit = 1;
inline constexpr std::int32_t kAccountUnlimited = 2;
inline constexpr std::int32_t kLastServiceAutomatic = 11;
inline constexpr std::int32_t kLastServiceOrder = 12;

struct tAccountInfoFields {
    std::int64_t Balance = 0;  // 1/10000 currency units
    std::int32_t CurrencyId = 0;
    std::int32_t AccountType = 0;
    bool HasLastService = false;
    std::int32_t LastServiceType = 0;
    double LastServiceTime = 0;        // days since 1899-12-30
    std::int64_t LastServicePayment = 0;  // 1/10000 currency units
    std::int32_t LastServiceCurrencyId = 0;
};

// The fields of a record (from its first byte, header included); nothing when the record
// is too short to hold them all (an empty span: the session has no account information).
std::optional<tAccountInfoFields> ReadAccountInfo(std::span<const std::uint8_t> record);

}  // namespace pt::service
