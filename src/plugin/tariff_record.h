// Tariff records travel nested inside HR_TARIFF_REQUEST. They have no message header; they
// start with the 48-byte tTariffHeader, whose Size sits at offset 0 as in a message record,
// so RecordOf gives a bounded view of a tariff record too.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pt::plugin {

struct tTariffHeader {
    static constexpr std::size_t kSizeOffset = 0;         // int32, total length of the tariff record
    static constexpr std::size_t kSubRequestOffset = 4;   // int32, TR_* sub-request
    static constexpr std::size_t kReservedOffset = 8;     // int32, left 0
    static constexpr std::size_t kTariffParamOffset = 12; // int32, always kTariffParam
    static constexpr std::size_t kTariffKeyOffset = 16;   // int64 TariffKey
    static constexpr std::size_t kReplyCodeOffset = 24;   // int32, preset kReplyCodePreset
    static constexpr std::size_t kReplyStatusOffset = 28; // int32, 0 = success; preset kReplyStatusPreset
    static constexpr std::size_t kListCountOffset = 32;   // int32, list requests: capacity in, count out
    static constexpr std::size_t kListItemOffset = 36;    // int32, list requests: offset of the first item
    static constexpr std::size_t kSize = 48;              // request-specific fields start here
};

inline constexpr std::int32_t kTariffParam = 2147483647;
inline constexpr std::int32_t kReplyCodePreset = 1;
inline constexpr std::int32_t kReplyStatusPreset = 3;

// Base index of a key that names no tariff database.
inline constexpr std::int32_t kNoBaseIndex = -1;

// CheckTariffRecord's results (and TariffRequest's statuses before anything is sent).
inline constexpr int kTariffRecordFits = 0;
inline constexpr int kTariffRecordMissing = 1;  // missing or shorter than the minimum; code RC_NO_OBJECT
inline constexpr int kTariffRecordError = 3;    // not carried out (no answer, an error); code RC_ERROR

// TariffKey: bits 0-31 the id, bits 32-35 the base index (15 = none), the rest 0.
std::int64_t PackTariffKey(std::int32_t id, std::int32_t base_index);
// Bits 36-63 are ignored; a base index of 15 reads as kNoBaseIndex.
void UnpackTariffKey(std::int64_t key, std::int32_t& id, std::int32_t& base_index);

// Zero-fills size bytes and stores size in Size; returns the record, or nil for a nil
// record or a size too small to hold the Size field (nothing is written then).
void* InitTariffRecord(void* record, std::uint32_t size);

// kTariffRecordFits (code 0) when the record is present and its Size (unsigned) is at
// least min_size; kTariffRecordMissing (code 4) otherwise.
int CheckTariffRecord(const void* record, std::uint32_t min_size, std::int32_t* code_ptr);

}  // namespace pt::plugin
