// The tariff records of a blank's tariff session: identification (5), the limit query
// (71), the call price (72), the price of services (31) and the batch query (80). Each Fill
// writes the request fields into a zero-filled record of the size below; the readers take
// the reply fields from a record of that size. (The account information (21) travels as
// the session keeps it; the note catalogue (70) has its own file.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "src/base/record_view.h"

namespace pt::blank {

inline constexpr std::size_t kIdentifySize = 263;
inline constexpr std::size_t kAccountInfoSize = 109;
inline constexpr std::size_t kQueryLimitSize = 1174;
inline constexpr std::size_t kCallPriceSize = 1206;
inline constexpr std::size_t kServicesPriceSize = 1190;
inline constexpr std::size_t kBatchQuerySize = 2300;

// What a call price query starts from and answers when it cannot be asked (-1.00).
inline constexpr std::int64_t kNoCallPrice = -10000;

struct tIdentifyRequest {
    double Time = 0;
    std::int32_t FirstValue = 0;
    std::int32_t SecondValue = 0;
    std::int32_t ThirdValue = 0;
    std::int32_t FourthValue = 0;
    std::int32_t Channel = 0;
    std::string_view CallerNumber;  // char[32+1]
    std::string_view Text;          // char[64+1]
};

struct tIdentifyReply {
    std::int32_t ZoneId = 0;
    std::string Number;
};

struct tQueryLimitRequest {
    std::int32_t Argument = 0;
    double Time = 0;  // already to the middle of the minute
    std::string_view Notes;
    std::string_view Number;
    std::int32_t FirstValue = 0;
    std::int32_t SecondValue = 0;
};

struct tCallPriceRequest {
    std::int32_t Argument = 0;
    std::int32_t FirstValue = 0;
    std::string_view Number;
    std::string_view Notes;
    std::int32_t SecondValue = 0;
    double Time = 0;  // already to the middle of the minute
    std::int32_t Duration = 0;  // a negative one is sent as 0
};

struct tServicesPriceRequest {
    std::int32_t KeyId = 0;  // id part of the blank's TariffKey
    std::int32_t Argument = 0;
    double Time = 0;  // already to the middle of the minute
    std::string_view Number;
    std::string_view Notes;
    std::int32_t FirstValue = 0;
    std::int32_t SecondValue = 0;
};

// One item of the batch query.
struct tBatchItem {
    std::string_view Number;
    std::string_view Notes;
    std::int32_t FirstValue = 0;
    std::int32_t SecondValue = 0;
};

struct tBatchQueryRequest {
    std::int32_t KeyId = 0;
    std::int32_t Argument = 0;
    double Time = 0;  // already to the middle of the minute
    tBatchItem First;
    tBatchItem Second;
};

void FillIdentify(const base::RecordView& record, const tIdentifyRequest& request);
tIdentifyReply ReadIdentify(const base::RecordView& record);

void FillQueryLimit(const base::RecordView& record, const tQueryLimitRequest& request);
std::int32_t ReadQueryLimit(const base::RecordView& record);

// The price field is preset to kNoCallPrice.
void FillCallPrice(const base::RecordView& record, const tCallPriceRequest& request);
std::int64_t ReadCallPrice(const base::RecordView& record);

void FillServicesPrice(const base::RecordView& record, const tServicesPriceRequest& request);
std::int64_t ReadServicesPrice(const base::RecordView& record);

// Only the items with a number or notes are put, one after the other from the first slot;
// the item count says how many.
void FillBatchQuery(const base::RecordView& record, const tBatchQueryRequest& request);
std::int32_t ReadBatchQuery(const base::RecordView& record);

}  // namespace pt::blank
