/*
 * Checks and fills the header of message records. CheckRecord has to accept a record before its
 * fields are used; RecordOf then gives a view bounded by the record's own Size, CheckDataArea
 * places a variable part within that view, and WriteOutcome stores the answer.
 */
#include "src/plugin/message_record.h"

#include <cstring>

#include "include/pt_plugin.h"

namespace pt::plugin {

namespace {

bool AreaPresent(std::int32_t length, std::int32_t offset, AreaRule rule) {
    if (length <= 0) return false;
    // The rules differ for negative offsets: length 5 at offset -3 is absent under kBothPositive,
    // but present under the other rule and so goes on to the bounds check.
    return rule == AreaRule::kBothPositive ? offset > 0 : offset != 0;
}

}  // namespace

std::uint32_t RecordSizeField(const void* record) {
    std::uint8_t bytes[4];
    // Copying works at any alignment and leaves the const record untouched; the caller must pass a
    // non-null record with at least four readable bytes.
    std::memcpy(bytes, record, sizeof bytes);
    return base::RecordView(bytes, sizeof bytes).U32(tMsgHeader::kSizeOffset);
}

void SetResult(std::int32_t* code_ptr, std::int32_t code) {
    if (code_ptr) *code_ptr = code;
}

void InitRecord(void* record, std::uint32_t size) {
    if (!record) return;
    // The view is built from size itself, so the overload's length check cannot fail here; only
    // the caller knows the real block length.
    InitRecord(base::RecordView(record, size), size);
}

void InitRecord(const base::RecordView& block, std::uint32_t size) {
    if (size > block.Size())
        throw base::RecordRangeError("record size " + std::to_string(size) + " above its block of " +
                                     std::to_string(block.Size()) + " bytes");
    block.SetU32(tMsgHeader::kSizeOffset, size);
}

bool CheckRecord(const void* record, std::uint32_t min_size, std::int32_t* code_ptr) {
    if (!record) {
        SetResult(code_ptr, RC_BAD_RECORD);
        return false;
    }
    if (RecordSizeField(record) < min_size) {
        SetResult(code_ptr, RC_RECORD_TOO_SMALL);
        return false;
    }
    SetResult(code_ptr, RC_OK);
    return true;
}

base::RecordView RecordOf(void* record) {
    if (!record) return base::RecordView(nullptr, 0);
    return base::RecordView(record, RecordSizeField(record));
}

DataArea CheckDataArea(const base::RecordView& record, std::int32_t length, std::int32_t offset, AreaRule rule) {
    if (!AreaPresent(length, offset, rule)) return DataArea::kAbsent;
    return record.ContainsArea(length, offset) ? DataArea::kInside : DataArea::kOutside;
}

void WriteOutcome(const base::RecordView& record, std::int32_t code, bool done) {
    // Checked as a whole first, so a record too short for Done keeps its ErrorCode too.
    const base::RecordView header = record.Sub(0, tMsgHeader::kSize);
    header.SetI32(tMsgHeader::kErrorCodeOffset, code);
    header.SetU8(tMsgHeader::kDoneOffset, done ? 1 : 0);
}

}  // namespace pt::plugin
