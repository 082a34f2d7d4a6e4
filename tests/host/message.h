// A message record as a host builds one: a zero-filled byte block whose Size field is set,
// with fields written at their offsets. Tests read replies back through View().
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "src/base/record_view.h"

namespace pt::testing {

class Message {
public:
    // A block of `size` zero bytes whose Size field says `size`.
    explicit Message(std::size_t size);
    // A block of `allocated` zero bytes whose Size field says `announced`: a host that
    // lies about its record (the block may be smaller than the header).
    Message(std::size_t allocated, std::int32_t announced);
    // The block exactly as given, Size field included.
    static Message FromBytes(std::span<const std::uint8_t> bytes);

    Message& U8(std::size_t offset, std::uint8_t value);
    Message& U16(std::size_t offset, std::uint16_t value);
    Message& I32(std::size_t offset, std::int32_t value);
    Message& U32(std::size_t offset, std::uint32_t value);
    Message& I64(std::size_t offset, std::int64_t value);
    Message& F64(std::size_t offset, double value);
    // char[capacity], zero-terminated.
    Message& Chars(std::size_t offset, std::size_t capacity, std::string_view text);
    // lentext[capacity]: a length byte and the characters.
    Message& LenText(std::size_t offset, std::size_t capacity, std::string_view text);
    // Raw bytes, no terminator.
    Message& Raw(std::size_t offset, std::span<const std::uint8_t> bytes);
    Message& Raw(std::size_t offset, std::string_view bytes);

    // A bounds-checked view of the whole block (its allocated length, not its Size field).
    base::RecordView View() const {
        return base::RecordView(const_cast<std::uint8_t*>(bytes_.data()), bytes_.size());
    }
    void* Data() { return bytes_.data(); }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::size_t Length() const { return bytes_.size(); }

    std::int32_t ErrorCode() const { return View().I32(4); }
    std::uint8_t Done() const { return View().U8(8); }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace pt::testing
