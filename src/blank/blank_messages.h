// The records of the host's blank messages (0x30001-0x30042) that more than the message
// handler reads: the property record of PM_GET_PROPERTY / PM_SET_PROPERTY.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pt::blank {

// tBlankProperty: the header, then the property id and the value area, which lies inside
// the record.
struct tBlankProperty {
    static constexpr std::size_t kPropertyIdOffset = 9;   // int32
    static constexpr std::size_t kValueSizeOffset = 13;   // int32: room in; bytes the value needs out
    static constexpr std::size_t kValueOffsetOffset = 17; // int32: from the start of the record
    static constexpr std::uint32_t kMinSize = 21;
};

// Letter values (ids 17 and 18) travel as five bytes: the int32 value, then the letter.
inline constexpr std::size_t kLetterValueSize = 5;
inline constexpr std::size_t kLetterValueLetterOffset = 4;

}  // namespace pt::blank
