// The message record shared by both directions: a packed little-endian block that starts
// with tMsgHeader (Size, ErrorCode, Done) and carries its payload from offset 9. Variable
// parts are (length, offset) pairs counted from the record's start.
#pragma once

#include <cstddef>
#include <cstdint>

#include "src/base/record_view.h"

namespace pt::plugin {

struct tMsgHeader {
    static constexpr std::size_t kSizeOffset = 0;       // int32, total length as the sender allocated it
    static constexpr std::size_t kErrorCodeOffset = 4;  // int32, written by the receiver
    static constexpr std::size_t kDoneOffset = 8;       // byte 1/0, written by the receiver
    static constexpr std::size_t kSize = 9;             // the payload starts here
};

// Stores code through the pointer; a nil pointer receives nothing.
void SetResult(std::int32_t* code_ptr, std::int32_t code);

// Writes size into Size and nothing else. A nil record is left alone. The caller's block
// must hold at least `size` bytes; a size too small for the Size field itself throws.
void InitRecord(void* record, std::uint32_t size);
// The same for a record inside a block of known length: a size above the block's length
// throws, so the receiver can never be told it has room that is not there.
void InitRecord(const base::RecordView& block, std::uint32_t size);

// No record: code 2, false. Size (unsigned) below min_size: code 7, false. Else code 0, true.
bool CheckRecord(const void* record, std::uint32_t min_size, std::int32_t* code_ptr);

// The Size field of a present record, read as an unsigned 32-bit number. (A tariff record
// keeps its Size at the same offset.)
std::uint32_t RecordSizeField(const void* record);

// A view of the record as long as its own Size field says (read as unsigned 32-bit);
// an empty view for a nil record.
base::RecordView RecordOf(void* record);

// Where a (length, offset) data area stands.
enum class DataArea {
    kAbsent,   // not present: the message carries no data
    kInside,   // present and wholly inside the record: usable
    kOutside,  // present but reaching outside the record: answered as too small, nothing written
};

// Which fields make an area present.
enum class AreaRule {
    kBothPositive,            // length and offset both above 0 (the general rule)
    kLengthPositiveOffsetSet  // length above 0 and offset not 0 (form window messages)
};

DataArea CheckDataArea(const base::RecordView& record, std::int32_t length, std::int32_t offset,
                       AreaRule rule = AreaRule::kBothPositive);

// The receiver's outcome in the header: ErrorCode and Done.
void WriteOutcome(const base::RecordView& record, std::int32_t code, bool done);

}  // namespace pt::plugin
