#include "src/plugin/tariff_record.h"

#include "include/pt_plugin.h"
#include "src/base/record_view.h"
#include "src/plugin/message_record.h"

namespace pt::plugin {

namespace {

constexpr std::uint64_t kIdMask = 0xFFFFFFFFu;
constexpr std::uint64_t kBaseIndexMask = 0xF;
constexpr int kBaseIndexShift = 32;
constexpr std::int32_t kBaseIndexNone = 15;

}  // namespace

std::int64_t PackTariffKey(std::int32_t id, std::int32_t base_index) {
    const std::uint64_t low = std::uint32_t(id);
    const std::uint64_t high = std::uint64_t(std::uint32_t(base_index)) & kBaseIndexMask;
    return std::int64_t(low | (high << kBaseIndexShift));
}

void UnpackTariffKey(std::int64_t key, std::int32_t& id, std::int32_t& base_index) {
    const auto bits = std::uint64_t(key);
    id = std::int32_t(std::uint32_t(bits & kIdMask));
    const auto index = std::int32_t((bits >> kBaseIndexShift) & kBaseIndexMask);
    base_index = index == kBaseIndexNone ? kNoBaseIndex : index;
}

void* InitTariffRecord(void* record, std::uint32_t size) {
    if (!record) return nullptr;
    base::RecordView view(record, size);
    // Too small to hold its own Size: writing it would run past the caller's block.
    if (!view.Contains(tTariffHeader::kSizeOffset, 4)) return nullptr;
    view.Fill(0, view.Size(), 0);
    view.SetU32(tTariffHeader::kSizeOffset, size);
    return record;
}

// Reading the Size of a present record cannot fail (an unreadable address is not
// detected), so checking never gives kTariffRecordError.
int CheckTariffRecord(const void* record, std::uint32_t min_size, std::int32_t* code_ptr) {
    if (!record || RecordSizeField(record) < min_size) {
        SetResult(code_ptr, RC_NO_OBJECT);
        return kTariffRecordMissing;
    }
    SetResult(code_ptr, RC_OK);
    return kTariffRecordFits;
}

}  // namespace pt::plugin
