// A bounds-checked window over a packed little-endian record. Every access names its
// offset and width; anything that would reach outside the record's size throws
// RecordRangeError, so a lying length or offset can never read or write past a record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pt::base {

class RecordRangeError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

class RecordView {
public:
    RecordView(void* data, std::size_t size) : data_(static_cast<std::uint8_t*>(data)), size_(data ? size : 0) {}

    std::size_t Size() const { return size_; }
    std::uint8_t* Data() const { return data_; }
    // True when [offset, offset + length) lies wholly inside the record.
    bool Contains(std::size_t offset, std::size_t length) const {
        return offset <= size_ && length <= size_ - offset;
    }
    // True when a (length, offset) data area of the record is present (both above 0) and
    // lies wholly inside the record.
    bool ContainsArea(std::int64_t length, std::int64_t offset) const {
        // Compared as 64-bit numbers: a size_t cast would wrap large values on a 32-bit build.
        return length > 0 && offset > 0 && std::uint64_t(offset) <= size_ &&
               std::uint64_t(length) <= size_ - std::uint64_t(offset);
    }

    std::uint8_t U8(std::size_t offset) const { return std::uint8_t(ReadLE(offset, 1)); }
    std::uint16_t U16(std::size_t offset) const { return std::uint16_t(ReadLE(offset, 2)); }
    std::int16_t I16(std::size_t offset) const { return std::int16_t(U16(offset)); }
    std::uint32_t U32(std::size_t offset) const { return std::uint32_t(ReadLE(offset, 4)); }
    std::int32_t I32(std::size_t offset) const { return std::int32_t(U32(offset)); }
    std::uint64_t U64(std::size_t offset) const { return ReadLE(offset, 8); }
    std::int64_t I64(std::size_t offset) const { return std::int64_t(U64(offset)); }
    double F64(std::size_t offset) const;

    void SetU8(std::size_t offset, std::uint8_t v) const { WriteLE(offset, 1, v); }
    void SetU16(std::size_t offset, std::uint16_t v) const { WriteLE(offset, 2, v); }
    void SetI16(std::size_t offset, std::int16_t v) const { WriteLE(offset, 2, std::uint16_t(v)); }
    void SetU32(std::size_t offset, std::uint32_t v) const { WriteLE(offset, 4, v); }
    void SetI32(std::size_t offset, std::int32_t v) const { WriteLE(offset, 4, std::uint32_t(v)); }
    void SetU64(std::size_t offset, std::uint64_t v) const { WriteLE(offset, 8, v); }
    void SetI64(std::size_t offset, std::int64_t v) const { WriteLE(offset, 8, std::uint64_t(v)); }
    void SetF64(std::size_t offset, double v) const;

    // char[capacity]: reads up to the first zero byte or capacity bytes, whichever comes first.
    std::string ReadChars(std::size_t offset, std::size_t capacity) const;
    // char[capacity]: copies at most capacity - 1 bytes and always terminates.
    void WriteChars(std::size_t offset, std::size_t capacity, std::string_view text) const;
    // lentext[capacity]: a length byte then room for capacity characters (a length byte
    // above the capacity reads as the capacity).
    std::string ReadLenText(std::size_t offset, std::size_t capacity) const;
    // lentext[capacity]: at most capacity characters (and at most 255) after the length byte.
    void WriteLenText(std::size_t offset, std::size_t capacity, std::string_view text) const;

    // Raw bytes of [offset, offset + length).
    std::span<std::uint8_t> Bytes(std::size_t offset, std::size_t length) const;
    void Fill(std::size_t offset, std::size_t length, std::uint8_t value) const;
    // A view of a part of this record, with its own bounds.
    RecordView Sub(std::size_t offset, std::size_t length) const;

private:
    void Require(std::size_t offset, std::size_t length) const;
    void RequireLenText(std::size_t offset, std::size_t capacity) const;
    std::uint64_t ReadLE(std::size_t offset, std::size_t width) const;
    void WriteLE(std::size_t offset, std::size_t width, std::uint64_t value) const;

    std::uint8_t* data_;
    std::size_t size_;
};

}  // namespace pt::base
