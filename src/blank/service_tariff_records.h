// The tariff records of one tariffed service: open (30), start (40), rate (50) and close
// (60). Each Fill writes the request fields into a zero-filled record of the size below;
// each Read takes the reply fields from a record of that size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "src/base/record_view.h"

namespace pt::blank {

inline constexpr std::size_t kOpenServiceSize = 1328;
inline constexpr std::size_t kStartServiceSize = 1194;
inline constexpr std::size_t kRateServiceSize = 1146;
inline constexpr std::size_t kCloseServiceSize = 1270;

// Numbers are char[64+1], notes char[1024+1], names char[64+1]; longer texts are cut.
inline constexpr std::size_t kTariffNumberCapacity = 65;
inline constexpr std::size_t kTariffNotesCapacity = 1025;

// Values the tariff subsystem hands back after open, start and rate.
struct tServiceTariffValues {
    std::int32_t TariffValue1 = 0;
    std::int32_t TariffValue2 = 0;
    std::int32_t Allowance = 0;
};

struct tServiceCharge {
    std::int64_t Charge = 0;
    std::int32_t ChargeState = -1;
};

struct tOpenServiceRequest {
    std::int32_t Mode = 0;
    std::int32_t ServiceType = 0;
    double StartTime = 0;  // already to the second
    std::string_view Number;
    std::string_view Notes;
    std::int32_t Channel = 0;
    std::string_view Name;
};

struct tOpenServiceReply {
    std::int32_t ServiceId = 0;
    std::int32_t RateInterval = 0;
    tServiceTariffValues Values;
};

struct tStartServiceRequest {
    std::int32_t ServiceId = 0;
    double StampTime = 0;  // -1.0 with the start flag, else now to the second
    std::int32_t Channel = 0;
    double StartTime = 0;  // already to the second
    std::int32_t SecondValue = 0;
    std::string_view Number;
    std::string_view Notes;
};

struct tRateServiceRequest {
    std::int32_t ServiceId = 0;
    std::int32_t Duration = 0;
    double RateTime = 0;  // now to the second
    bool Final = false;
    double LastRatedTime = 0;
    std::string_view Notes;
    std::int32_t Extra = 0;
};

struct tRateServiceReply {
    tServiceTariffValues Values;
    tServiceCharge Charge;
};

struct tCloseServiceRequest {
    std::int32_t ServiceId = 0;
    std::int32_t Duration = 0;
    double CloseTime = 0;
    std::int32_t CompletionCode = 0;
    std::int32_t ThirdValue = 0;
    std::string_view Notes;
    std::int64_t CallCounter = 0;
    double CallTime = 0;
    std::int32_t CallValue1 = 0;
};

void FillOpenService(const base::RecordView& record, const tOpenServiceRequest& request);
tOpenServiceReply ReadOpenService(const base::RecordView& record);

void FillStartService(const base::RecordView& record, const tStartServiceRequest& request);
tServiceTariffValues ReadStartService(const base::RecordView& record);

void FillRateService(const base::RecordView& record, const tRateServiceRequest& request);
tRateServiceReply ReadRateService(const base::RecordView& record);

void FillCloseService(const base::RecordView& record, const tCloseServiceRequest& request);
tServiceCharge ReadCloseService(const base::RecordView& record);

}  // namespace pt::blank
