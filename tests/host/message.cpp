/*
 * Builds a record in a byte block whose length is fixed at construction. Each setter writes
 * through the bounds-checked View() at an offset the caller gives and returns the same object, so
 * writes chain. A later write over offset 0 replaces the Size the constructor put there.
 */
#include "tests/host/message.h"

#include <algorithm>

namespace pt::testing {

// With fewer than 4 bytes there is no room for the Size field, so the block stays all zeros.
Message::Message(std::size_t size) : bytes_(size, 0) {
    if (size >= 4) View().SetU32(0, std::uint32_t(size));
}

Message::Message(std::size_t allocated, std::int32_t announced) : bytes_(allocated, 0) {
    // A block too short for the whole Size field keeps what fits of it.
    std::uint8_t le[4];
    // Low byte first: 300 becomes 2C 01 00 00, and a 2-byte block keeps 2C 01.
    for (int i = 0; i < 4; ++i) le[i] = std::uint8_t(std::uint32_t(announced) >> (8 * i));
    std::copy_n(le, std::min<std::size_t>(4, allocated), bytes_.begin());
}

Message Message::FromBytes(std::span<const std::uint8_t> bytes) {
    // The announced 0 is overwritten by the copy, which covers the whole block.
    Message m(bytes.size(), 0);
    std::copy(bytes.begin(), bytes.end(), m.bytes_.begin());
    return m;
}

Message& Message::U8(std::size_t offset, std::uint8_t value) { View().SetU8(offset, value); return *this; }
Message& Message::U16(std::size_t offset, std::uint16_t value) { View().SetU16(offset, value); return *this; }
Message& Message::I32(std::size_t offset, std::int32_t value) { View().SetI32(offset, value); return *this; }
Message& Message::U32(std::size_t offset, std::uint32_t value) { View().SetU32(offset, value); return *this; }
Message& Message::I64(std::size_t offset, std::int64_t value) { View().SetI64(offset, value); return *this; }
Message& Message::F64(std::size_t offset, double value) { View().SetF64(offset, value); return *this; }

Message& Message::Chars(std::size_t offset, std::size_t capacity, std::string_view text) {
    View().WriteChars(offset, capacity, text);
    return *this;
}

Message& Message::LenText(std::size_t offset, std::size_t capacity, std::string_view text) {
    View().WriteLenText(offset, capacity, text);
    return *this;
}

Message& Message::Raw(std::size_t offset, std::span<const std::uint8_t> bytes) {
    auto target = View().Bytes(offset, bytes.size());
    std::copy(bytes.begin(), bytes.end(), target.begin());
    return *this;
}

// The length comes from the view, so zero bytes inside the text are copied too.
Message& Message::Raw(std::size_t offset, std::string_view bytes) {
    return Raw(offset, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace pt::testing
