// One number the exchange may dial for a blank, with the channel it goes out on: the
// 401-byte entry the host keeps per call and reads in a blank's dial address lists.
// The bytes the plug-in does not name travel unchanged between the host and the plug-in.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "src/base/record_view.h"

namespace pt::plugin {

class tDialAddress {
public:
    static constexpr std::size_t kSize = 401;
    static constexpr std::size_t kChannelOffset = 0;
    static constexpr std::size_t kValue4Offset = 4;
    static constexpr std::size_t kValue8Offset = 8;
    static constexpr std::size_t kNumberOffset = 12;  // lentext[32]
    static constexpr std::size_t kNumberCapacity = 32;
    static constexpr std::size_t kNumberMarkOffset = 45;
    static constexpr std::size_t kAddressOffset = 46;  // lentext[100]
    static constexpr std::size_t kAddressCapacity = 100;
    static constexpr std::size_t kByte147Offset = 147;
    static constexpr std::size_t kShortAddressOffset = 198;  // lentext[50]
    static constexpr std::size_t kShortAddressCapacity = 50;
    static constexpr std::size_t kByte249Offset = 249;

    // All 401 bytes zero (a call proxy's empty cache, an unused list slot).
    tDialAddress() = default;
    // A new entry: channel -1, the values at 4 and 8 -2, every other byte 0.
    static tDialAddress Default();

    std::int32_t Channel() const { return Reader().I32(kChannelOffset); }
    void SetChannel(std::int32_t channel) { View().SetI32(kChannelOffset, channel); }
    std::int32_t Value4() const { return Reader().I32(kValue4Offset); }
    std::int32_t Value8() const { return Reader().I32(kValue8Offset); }
    std::string Number() const { return Reader().ReadLenText(kNumberOffset, kNumberCapacity); }
    void SetNumber(std::string_view number) { View().WriteLenText(kNumberOffset, kNumberCapacity, number); }
    std::uint8_t NumberMark() const { return Reader().U8(kNumberMarkOffset); }
    void SetNumberMark(std::uint8_t mark) { View().SetU8(kNumberMarkOffset, mark); }
    std::string Address() const { return Reader().ReadLenText(kAddressOffset, kAddressCapacity); }
    void SetAddress(std::string_view address) { View().WriteLenText(kAddressOffset, kAddressCapacity, address); }
    std::string ShortAddress() const { return Reader().ReadLenText(kShortAddressOffset, kShortAddressCapacity); }
    void SetShortAddress(std::string_view address) {
        View().WriteLenText(kShortAddressOffset, kShortAddressCapacity, address);
    }

    // Every byte of the entry, for the fields the plug-in does not name.
    base::RecordView View() { return base::RecordView(bytes_.data(), bytes_.size()); }
    const std::array<std::uint8_t, kSize>& Bytes() const { return bytes_; }
    // The entry as it lies in a record, kSize bytes at offset.
    void ReadFrom(const base::RecordView& record, std::size_t offset);
    void WriteTo(const base::RecordView& record, std::size_t offset) const;

    bool operator==(const tDialAddress&) const = default;

private:
    // Only for reading: the view type does not carry constness.
    base::RecordView Reader() const {
        return base::RecordView(const_cast<std::uint8_t*>(bytes_.data()), bytes_.size());
    }

    std::array<std::uint8_t, kSize> bytes_{};
};

}  // namespace pt::plugin
