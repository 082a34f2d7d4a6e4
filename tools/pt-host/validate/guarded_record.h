// A message record as the validator hands it to a module: Size bytes the module may use,
// followed by guard bytes of a known pattern, so that a write past Size is seen afterwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/base/record_view.h"

namespace pt::host {

class GuardedRecord {
public:
    static constexpr std::size_t kGuardBytes = 4096;
    static constexpr std::uint8_t kGuardByte = 0xA5;

    // size zero bytes (at least the 4-byte Size field) whose Size field says size.
    explicit GuardedRecord(std::size_t size);

    void* Data() { return bytes_.data(); }
    std::size_t Size() const { return size_; }
    // The record's own bytes, bounds-checked: the guard is not part of it.
    base::RecordView View() const;

    std::int32_t ErrorCode() const { return View().I32(4); }
    std::uint8_t Done() const { return View().U8(8); }
    // The bytes of [offset, offset + length) of the record.
    std::string Text(std::size_t offset, std::size_t length) const;
    // True when no byte behind Size has changed.
    bool GuardIntact() const;

private:
    std::size_t size_;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace pt::host
