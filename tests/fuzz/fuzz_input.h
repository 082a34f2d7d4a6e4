// The bytes of one fuzz input, taken from both ends: the messages a host sends are read
// from the front and the host's answers from the back, so that a seed made of messages
// alone gets the default answers, and a mutation at one end leaves the other's meaning.
// Past the meeting point every read gives zeros.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pt::fuzz {

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), front_(0), back_(size) {}

    bool Empty() const { return front_ >= back_; }
    std::size_t Remaining() const { return back_ - front_; }

    std::uint8_t Front() { return Empty() ? 0 : data_[front_++]; }
    std::uint8_t Back() { return Empty() ? 0 : data_[--back_]; }

    std::uint16_t FrontU16() { return std::uint16_t(Front() | (Front() << 8)); }
    std::uint32_t FrontU32() { return std::uint32_t(FrontU16()) | (std::uint32_t(FrontU16()) << 16); }
    std::uint16_t BackU16() { return std::uint16_t(Back() | (Back() << 8)); }
    std::uint32_t BackU32() { return std::uint32_t(BackU16()) | (std::uint32_t(BackU16()) << 16); }

    // Up to `count` bytes from the front.
    std::string FrontBytes(std::size_t count) {
        if (count > Remaining()) count = Remaining();
        std::string bytes(reinterpret_cast<const char*>(data_ + front_), count);
        front_ += count;
        return bytes;
    }
    // Everything between the two ends.
    std::string Rest() { return FrontBytes(Remaining()); }

private:
    const std::uint8_t* data_;
    std::size_t front_;
    std::size_t back_;
};

}  // namespace pt::fuzz
