/*
 * Reads and writes fields of a packed record held in memory the view does not own, so those bytes
 * must outlive it. Numbers go through ReadLE and WriteLE, while texts and blocks check their whole
 * field themselves; both ways end in Require, which throws before a byte is touched. The methods
 * are const because the view itself stays as it is, yet the setters change the record.
 */
#include "src/base/record_view.h"

#include <algorithm>
#include <cstring>

namespace pt::base {

// A zero length passes at an offset equal to the size: with size 8, (8, 0) is accepted and (8, 1)
// throws.
void RecordView::Require(std::size_t offset, std::size_t length) const {
    if (!Contains(offset, length))
        throw RecordRangeError("record access outside its size: offset " + std::to_string(offset) +
                               ", length " + std::to_string(length) + ", size " + std::to_string(size_));
}

std::uint64_t RecordView::ReadLE(std::size_t offset, std::size_t width) const {
    Require(offset, width);
    std::uint64_t v = 0;
    // Runs from the last byte down so that the first ends up lowest: bytes 34 12 give 0x1234
    // whatever the host's byte order.
    for (std::size_t i = width; i-- > 0;) v = (v << 8) | data_[offset + i];
    return v;
}

void RecordView::WriteLE(std::size_t offset, std::size_t width, std::uint64_t value) const {
    Require(offset, width);
    for (std::size_t i = 0; i < width; ++i) data_[offset + i] = std::uint8_t(value >> (8 * i));
}

double RecordView::F64(std::size_t offset) const {
    std::uint64_t bits = U64(offset);
    double v;
    // Copying the bits avoids the aliasing and alignment trouble of a pointer cast.
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

void RecordView::SetF64(std::size_t offset, double v) const {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    SetU64(offset, bits);
}

std::string RecordView::ReadChars(std::size_t offset, std::size_t capacity) const {
    // The full capacity must fit in the record, even when the text ends earlier.
    Require(offset, capacity);
    const auto* begin = data_ + offset;
    const auto* end = std::find(begin, begin + capacity, std::uint8_t(0));
    return std::string(reinterpret_cast<const char*>(begin), std::size_t(end - begin));
}

void RecordView::WriteChars(std::size_t offset, std::size_t capacity, std::string_view text) const {
    // Without room for a terminator nothing is written; capacity - 1 below would wrap around for
    // 0.
    if (capacity == 0) return;
    Require(offset, capacity);
    std::size_t n = std::min(text.size(), capacity - 1);
    if (n > 0) std::memcpy(data_ + offset, text.data(), n);
    // Bytes behind the terminator keep their old content.
    data_[offset + n] = 0;
}

// The length byte and the capacity are checked apart: capacity + 1 could wrap around.
void RecordView::RequireLenText(std::size_t offset, std::size_t capacity) const {
    Require(offset, 1);
    // offset + 1 cannot wrap, since the check before proved offset below the size.
    Require(offset + 1, capacity);
}

std::string RecordView::ReadLenText(std::size_t offset, std::size_t capacity) const {
    RequireLenText(offset, capacity);
    std::size_t n = std::min<std::size_t>(data_[offset], capacity);
    return std::string(reinterpret_cast<const char*>(data_ + offset + 1), n);
}

void RecordView::WriteLenText(std::size_t offset, std::size_t capacity, std::string_view text) const {
    RequireLenText(offset, capacity);
    std::size_t n = std::min({text.size(), capacity, std::size_t(255)});
    data_[offset] = std::uint8_t(n);
    if (n > 0) std::memcpy(data_ + offset + 1, text.data(), n);
}

std::span<std::uint8_t> RecordView::Bytes(std::size_t offset, std::size_t length) const {
    Require(offset, length);
    return {data_ + offset, length};
}

void RecordView::Fill(std::size_t offset, std::size_t length, std::uint8_t value) const {
    Require(offset, length);
    if (length > 0) std::memset(data_ + offset, value, length);
}

RecordView RecordView::Sub(std::size_t offset, std::size_t length) const {
    Require(offset, length);
    return RecordView(data_ + offset, length);
}

}  // namespace pt::base
