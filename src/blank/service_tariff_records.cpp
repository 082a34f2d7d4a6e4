/*
 * Maps the requests and replies of the four service steps to fixed byte offsets in a record, so
 * that callers work with plain structs and not with positions. Request and reply fields share one
 * layout: a Fill sets the request side and leaves the reply side alone, and the matching Read
 * takes the reply side out by value. The offset tables hold the layouts, and two small readers
 * serve the field groups that recur in several replies.
 */
#include "src/blank/service_tariff_records.h"

namespace pt::blank {

namespace {

namespace open {
constexpr std::size_t kMode = 48;
constexpr std::size_t kServiceType = 52;
constexpr std::size_t kStartTime = 56;
constexpr std::size_t kNumber = 64;
// Number takes 65 bytes from 64 and so ends before 129; bytes 129 to 132 belong to no field here,
// and the Fill leaves them as it found them.
constexpr std::size_t kNotes = 133;
constexpr std::size_t kChannel = 1162;
constexpr std::size_t kServiceId = 1166;
constexpr std::size_t kRateInterval = 1170;
constexpr std::size_t kValues = 1174;  // TariffValue1, TariffValue2, Allowance
// A request field behind the reply values, which end before 1186: request and reply fields are not
// two separate blocks.
constexpr std::size_t kName = 1190;
}  // namespace open

namespace start {
constexpr std::size_t kServiceId = 48;
constexpr std::size_t kStampTime = 52;
constexpr std::size_t kChannel = 60;
constexpr std::size_t kZero = 64;
constexpr std::size_t kStartTime = 68;
constexpr std::size_t kSecondValue = 76;
constexpr std::size_t kNumber = 80;
constexpr std::size_t kNotes = 149;
constexpr std::size_t kValues = 1178;
}  // namespace start

namespace rate {
constexpr std::size_t kServiceId = 48;
constexpr std::size_t kDuration = 52;
constexpr std::size_t kRateTime = 56;
constexpr std::size_t kFinal = 64;
// Final takes a single byte, so this double starts at 65 and the fields behind it are off their
// natural alignment. Rounding the offsets up would break the layout.
constexpr std::size_t kLastRatedTime = 65;
constexpr std::size_t kNotes = 73;
constexpr std::size_t kExtra = 1102;
constexpr std::size_t kValues = 1110;
constexpr std::size_t kCharge = 1126;
constexpr std::size_t kZero = 1138;
}  // namespace rate

namespace close {
constexpr std::size_t kServiceId = 48;
constexpr std::size_t kDuration = 52;
constexpr std::size_t kCloseTime = 56;
constexpr std::size_t kCompletionCode = 64;
constexpr std::size_t kThirdValue = 68;
constexpr std::size_t kNotes = 72;
// The charge group covers 1105 to 1116 and lies between request fields, with Notes before it and
// the call fields from 1129 on.
constexpr std::size_t kCharge = 1105;
constexpr std::size_t kZero = 1121;
constexpr std::size_t kCallCounter = 1129;
constexpr std::size_t kCallTime = 1137;
constexpr std::size_t kCallValue1 = 1145;
constexpr std::size_t kZeroArea = 1149;
constexpr std::size_t kZeroAreaLength = 16;
}  // namespace close

// TariffValue1, TariffValue2 and Allowance follow one another wherever they come back.
tServiceTariffValues ReadValues(const base::RecordView& record, std::size_t offset) {
    // The braces fill the struct in declaration order, so its members must stay in record order.
    // For offset 1174 the reads are at 1174, 1178 and 1182.
    return {record.I32(offset), record.I32(offset + 4), record.I32(offset + 8)};
}

// Charge (8 bytes) and ChargeState follow one another wherever they come back.
tServiceCharge ReadCharge(const base::RecordView& record, std::size_t offset) {
    // The state is 8 bytes on because the charge is 64 bits wide: for offset 1126 it is read at
    // 1134.
    return {record.I64(offset), record.I32(offset + 8)};
}

}  // namespace

void FillOpenService(const base::RecordView& record, const tOpenServiceRequest& request) {
    record.SetI32(open::kMode, request.Mode);
    record.SetI32(open::kServiceType, request.ServiceType);
    record.SetF64(open::kStartTime, request.StartTime);
    record.WriteChars(open::kNumber, kTariffNumberCapacity, request.Number);
    record.WriteChars(open::kNotes, kTariffNotesCapacity, request.Notes);
    record.SetI32(open::kChannel, request.Channel);
    record.WriteChars(open::kName, kTariffNumberCapacity, request.Name);
}

tOpenServiceReply ReadOpenService(const base::RecordView& record) {
    return {record.I32(open::kServiceId), record.I32(open::kRateInterval), ReadValues(record, open::kValues)};
}

void FillStartService(const base::RecordView& record, const tStartServiceRequest& request) {
    record.SetI32(start::kServiceId, request.ServiceId);
    record.SetF64(start::kStampTime, request.StampTime);
    record.SetI32(start::kChannel, request.Channel);
    record.SetI32(start::kZero, 0);
    record.SetF64(start::kStartTime, request.StartTime);
    record.SetI32(start::kSecondValue, request.SecondValue);
    record.WriteChars(start::kNumber, kTariffNumberCapacity, request.Number);
    record.WriteChars(start::kNotes, kTariffNotesCapacity, request.Notes);
}

tServiceTariffValues ReadStartService(const base::RecordView& record) { return ReadValues(record, start::kValues); }

void FillRateService(const base::RecordView& record, const tRateServiceRequest& request) {
    record.SetI32(rate::kServiceId, request.ServiceId);
    record.SetI32(rate::kDuration, request.Duration);
    record.SetF64(rate::kRateTime, request.RateTime);
    // Sent as exactly 0 or 1 in one byte; a wider write would reach into LastRatedTime at 65.
    record.SetU8(rate::kFinal, request.Final ? 1 : 0);
    record.SetF64(rate::kLastRatedTime, request.LastRatedTime);
    record.WriteChars(rate::kNotes, kTariffNotesCapacity, request.Notes);
    record.SetI32(rate::kExtra, request.Extra);
    record.SetI32(rate::kZero, 0);
}

tRateServiceReply ReadRateService(const base::RecordView& record) {
    return {ReadValues(record, rate::kValues), ReadCharge(record, rate::kCharge)};
}

void FillCloseService(const base::RecordView& record, const tCloseServiceRequest& request) {
    record.SetI32(close::kServiceId, request.ServiceId);
    record.SetI32(close::kDuration, request.Duration);
    record.SetF64(close::kCloseTime, request.CloseTime);
    record.SetI32(close::kCompletionCode, request.CompletionCode);
    record.SetI32(close::kThirdValue, request.ThirdValue);
    record.WriteChars(close::kNotes, kTariffNotesCapacity, request.Notes);
    record.SetI32(close::kZero, 0);
    record.SetI64(close::kCallCounter, request.CallCounter);
    record.SetF64(close::kCallTime, request.CallTime);
    record.SetI32(close::kCallValue1, request.CallValue1);
    // Clears bytes 1149 to 1164, directly behind CallValue1, whatever the record held there.
    record.Fill(close::kZeroArea, close::kZeroAreaLength, 0);
}

// A close yields a charge and its state only; no tariff values are read back.
tServiceCharge ReadCloseService(const base::RecordView& record) { return ReadCharge(record, close::kCharge); }

}  // namespace pt::blank
