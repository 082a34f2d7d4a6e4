/*
 * Puts the session's queries into records and takes the answers out again, sharing the text
 * capacities of the service records. Most queries are a flat set of fields at fixed offsets; the
 * call price record also states the offsets of its own last fields, and the batch record holds a
 * count, a start offset and items that state their size. Times are copied as given, so the caller
 * must round them before a Fill.
 */
#include "src/blank/session_tariff_records.h"

#include <algorithm>

#include "src/blank/service_tariff_records.h"

namespace pt::blank {

namespace {

namespace identify {
constexpr std::size_t kTime = 48;
constexpr std::size_t kFourthValue = 56;
constexpr std::size_t kChannel = 60;
constexpr std::size_t kCallerNumber = 64;
// Shorter than the other numbers: the text runs from 64 to 96, and the next field starts at 101.
constexpr std::size_t kCallerNumberCapacity = 33;
constexpr std::size_t kThirdValue = 101;
constexpr std::size_t kSecondValue = 105;
constexpr std::size_t kText = 109;
// The four values do not lie in numeric order: the fourth is at 56, the third at 101, the second
// at 105 and the first here.
constexpr std::size_t kFirstValue = 178;
constexpr std::size_t kZoneId = 182;
constexpr std::size_t kNumber = 190;
}  // namespace identify

namespace limit {
constexpr std::size_t kArgument = 48;
constexpr std::size_t kTime = 52;
constexpr std::size_t kNotes = 60;
constexpr std::size_t kNumber = 1089;
constexpr std::size_t kFirstValue = 1158;
// The 4-byte answer lies between two request values; the second of them ends at 1174, which is the
// whole record size.
constexpr std::size_t kLimit = 1162;
constexpr std::size_t kSecondValue = 1170;
}  // namespace limit

namespace call_price {
constexpr std::size_t kArgument = 48;
constexpr std::size_t kFirstValue = 52;
constexpr std::size_t kNumber = 56;
constexpr std::size_t kNotes = 125;
constexpr std::size_t kOne1 = 1162;
constexpr std::size_t kOne2 = 1166;
constexpr std::size_t kSecondValue = 1170;
// The record names where its last three fields stand.
constexpr std::size_t kTimeOffsetField = 1174;
constexpr std::size_t kDurationOffsetField = 1178;
constexpr std::size_t kPriceOffsetField = 1182;
// Time, duration and price follow without gaps: 1186 + 8 = 1194, 1194 + 4 = 1198, and 1198 + 8 =
// 1206, the record size. If one moves, the offset fields follow because they are filled from these
// constants, but kCallPriceSize has to be changed by hand.
constexpr std::size_t kTime = 1186;
constexpr std::size_t kDuration = 1194;
constexpr std::size_t kPrice = 1198;
}  // namespace call_price

namespace services_price {
constexpr std::size_t kKeyId = 48;
constexpr std::size_t kArgument = 52;
constexpr std::size_t kTime = 56;
constexpr std::size_t kNumber = 64;
constexpr std::size_t kNotes = 133;
constexpr std::size_t kFirstValue = 1162;
constexpr std::size_t kSecondValue = 1166;
constexpr std::size_t kPrice = 1178;
}  // namespace services_price

namespace batch {
constexpr std::size_t kKeyId = 48;
constexpr std::size_t kArgument = 52;
constexpr std::size_t kTime = 56;
constexpr std::size_t kResult = 64;
constexpr std::size_t kItemCount = 72;
constexpr std::size_t kItemOffsetField = 76;
constexpr std::size_t kFirstItem = 80;
// The last item field starts at 1106 and ends at 1110. Two items from 80 on end at 80 + 2 * 1110 =
// 2300, the record size, so a third would not fit.
constexpr std::size_t kItemSize = 1110;
constexpr std::size_t kItemNumber = 4;
constexpr std::size_t kItemNotes = 73;
constexpr std::size_t kItemFirstValue = 1102;
constexpr std::size_t kItemSecondValue = 1106;
}  // namespace batch

// An item with only FirstValue or SecondValue set counts as empty and is left out.
bool HasContent(const tBatchItem& item) { return !item.Number.empty() || !item.Notes.empty(); }

void FillBatchItem(const base::RecordView& item, const tBatchItem& source) {
    // Offsets here count from the start of the item, not of the record; each item opens with its
    // own size.
    item.SetI32(0, std::int32_t(batch::kItemSize));
    item.WriteChars(batch::kItemNumber, kTariffNumberCapacity, source.Number);
    item.WriteChars(batch::kItemNotes, kTariffNotesCapacity, source.Notes);
    item.SetI32(batch::kItemFirstValue, source.FirstValue);
    item.SetI32(batch::kItemSecondValue, source.SecondValue);
}

}  // namespace

void FillIdentify(const base::RecordView& record, const tIdentifyRequest& request) {
    record.SetF64(identify::kTime, request.Time);
    record.SetI32(identify::kFourthValue, request.FourthValue);
    record.SetI32(identify::kChannel, request.Channel);
    record.WriteChars(identify::kCallerNumber, identify::kCallerNumberCapacity, request.CallerNumber);
    record.SetI32(identify::kThirdValue, request.ThirdValue);
    record.SetI32(identify::kSecondValue, request.SecondValue);
    record.WriteChars(identify::kText, kTariffNumberCapacity, request.Text);
    record.SetI32(identify::kFirstValue, request.FirstValue);
}

tIdentifyReply ReadIdentify(const base::RecordView& record) {
    // The number ends up in a std::string, so the reply does not depend on the record's lifetime.
    return {record.I32(identify::kZoneId), record.ReadChars(identify::kNumber, kTariffNumberCapacity)};
}

void FillQueryLimit(const base::RecordView& record, const tQueryLimitRequest& request) {
    record.SetI32(limit::kArgument, request.Argument);
    record.SetF64(limit::kTime, request.Time);
    record.WriteChars(limit::kNotes, kTariffNotesCapacity, request.Notes);
    record.WriteChars(limit::kNumber, kTariffNumberCapacity, request.Number);
    record.SetI32(limit::kFirstValue, request.FirstValue);
    record.SetI32(limit::kSecondValue, request.SecondValue);
}

std::int32_t ReadQueryLimit(const base::RecordView& record) { return record.I32(limit::kLimit); }

void FillCallPrice(const base::RecordView& record, const tCallPriceRequest& request) {
    record.SetI32(call_price::kArgument, request.Argument);
    record.SetI32(call_price::kFirstValue, request.FirstValue);
    record.WriteChars(call_price::kNumber, kTariffNumberCapacity, request.Number);
    record.WriteChars(call_price::kNotes, kTariffNotesCapacity, request.Notes);
    // Both fields are fixed at 1; nothing in the request changes them.
    record.SetI32(call_price::kOne1, 1);
    record.SetI32(call_price::kOne2, 1);
    record.SetI32(call_price::kSecondValue, request.SecondValue);
    record.SetI32(call_price::kTimeOffsetField, std::int32_t(call_price::kTime));
    record.SetI32(call_price::kDurationOffsetField, std::int32_t(call_price::kDuration));
    record.SetI32(call_price::kPriceOffsetField, std::int32_t(call_price::kPrice));
    record.SetF64(call_price::kTime, request.Time);
    // A duration of -5 goes out as 0, one of 90 unchanged.
    record.SetI32(call_price::kDuration, std::max(request.Duration, 0));
    // The answer is read from this same field, so if nothing overwrites it ReadCallPrice returns
    // -10000 and not a 0 that would look like a price.
    record.SetI64(call_price::kPrice, kNoCallPrice);
}

std::int64_t ReadCallPrice(const base::RecordView& record) { return record.I64(call_price::kPrice); }

void FillServicesPrice(const base::RecordView& record, const tServicesPriceRequest& request) {
    record.SetI32(services_price::kKeyId, request.KeyId);
    record.SetI32(services_price::kArgument, request.Argument);
    record.SetF64(services_price::kTime, request.Time);
    record.WriteChars(services_price::kNumber, kTariffNumberCapacity, request.Number);
    record.WriteChars(services_price::kNotes, kTariffNotesCapacity, request.Notes);
    record.SetI32(services_price::kFirstValue, request.FirstValue);
    record.SetI32(services_price::kSecondValue, request.SecondValue);
}

// This field gets no preset, unlike the call price: in a zero-filled record without an answer it
// reads as 0.
std::int64_t ReadServicesPrice(const base::RecordView& record) { return record.I64(services_price::kPrice); }

void FillBatchQuery(const base::RecordView& record, const tBatchQueryRequest& request) {
    record.SetI32(batch::kKeyId, request.KeyId);
    record.SetI32(batch::kArgument, request.Argument);
    record.SetF64(batch::kTime, request.Time);
    record.SetI32(batch::kItemOffsetField, std::int32_t(batch::kFirstItem));
    std::size_t count = 0;
    for (const tBatchItem* item : {&request.First, &request.Second}) {
        if (!HasContent(*item)) continue;
        // The slot follows from the items written so far, not from the item's place in the
        // request. With both filled, Second goes to 80 + 1110 = 1190; with First empty, it goes to
        // 80.
        FillBatchItem(record.Sub(batch::kFirstItem + count * batch::kItemSize, batch::kItemSize), *item);
        ++count;
    }
    // Known only after the loop. With both items empty the count is 0, while the offset field
    // still says 80.
    record.SetI32(batch::kItemCount, std::int32_t(count));
}

std::int32_t ReadBatchQuery(const base::RecordView& record) { return record.I32(batch::kResult); }

}  // namespace pt::blank
