// tMacroValue: the typed value of a named field, written into a value area that the host
// owns (inside the PM_EXPAND_MACRO record):
//     offset 0  Kind  byte    1 text (no terminator), 2 int32, 5 date-time (8-byte double)
//     offset 1  Size  uint16  in: room in Data; out: bytes written
//     offset 3  Data  Size bytes
// A value longer than the room is cut to it, numbers included (their low bytes first).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "include/pt_plugin.h"
#include "src/base/record_view.h"

namespace pt::blank {

enum class tMacroKind : std::uint8_t {
    Text = PM_MACRO_KIND_TEXT,
    Int32 = PM_MACRO_KIND_INT,
    DateTime = PM_MACRO_KIND_DATETIME,
};

class tMacroValue {
public:
    static constexpr std::size_t kKindOffset = 0;
    static constexpr std::size_t kSizeOffset = 1;
    static constexpr std::size_t kDataOffset = 3;

    // `area` is the caller's value area, bounded by the room it really has; nil writes
    // nothing. The Size field can claim more room than the area holds: the area wins.
    explicit tMacroValue(const base::RecordView* area) : area_(area) {}

    void WriteText(std::string_view text);
    void WriteInt32(std::int32_t value);
    void WriteDateTime(double value);
    // A text of no bytes: what an unset time, duration or operator gives.
    void WriteNothing() { WriteText({}); }

    // Kind := kind; the bytes are cut to the room and copied; Size := bytes written.
    // Throws base::RecordRangeError, writing nothing, when the area cannot hold Kind and Size.
    void Write(tMacroKind kind, std::span<const std::uint8_t> bytes);

private:
    const base::RecordView* area_;
};

}  // namespace pt::blank
