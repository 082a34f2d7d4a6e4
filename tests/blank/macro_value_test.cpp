/*
 * Checks how typed values are written into an area made of a kind byte, a 16-bit size and the
 * data. On entry the size field states the room offered, and after the write it holds the bytes
 * written. Each test builds a prefilled area, writes through tMacroValue and then looks for the
 * kind, the size and untouched filler.
 */
#include "src/blank/macro_value.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "src/base/cp1251_literal.h"

namespace pt::blank {
namespace {

constexpr std::uint8_t kFill = 0xEE;

// A value area of `areaSize` bytes whose Size field claims `room`.
struct ValueArea {
    ValueArea(std::size_t areaSize, std::uint16_t room) : bytes(areaSize, kFill), view(bytes.data(), bytes.size()) {
        // An area under 3 bytes cannot hold the header, so it stays pure filler for the test that
        // expects an error.
        if (areaSize >= 3) view.SetU16(tMacroValue::kSizeOffset, room);
    }
    std::uint8_t Kind() const { return bytes[0]; }
    std::uint16_t Size() const { return view.U16(tMacroValue::kSizeOffset); }
    std::string Data(std::size_t n) const { return std::string(bytes.begin() + 3, bytes.begin() + 3 + long(n)); }

    // Must stay declared before view, which is initialised with a pointer into it.
    std::vector<std::uint8_t> bytes;
    base::RecordView view;
};

struct TextCase {
    const char* what;
    std::size_t areaSize;
    std::uint16_t room;
    std::string_view text;
    std::uint16_t written;
};

class MacroValueText : public ::testing::TestWithParam<TextCase> {};

TEST_P(MacroValueText, IsCutToTheRoomAndTheAreaWhicheverIsSmaller) {
    const TextCase& c = GetParam();
    ValueArea area(c.areaSize, c.room);
    tMacroValue(&area.view).WriteText(c.text);
    EXPECT_EQ(area.Kind(), 1);
    EXPECT_EQ(area.Size(), c.written);
    EXPECT_EQ(area.Data(c.written), std::string(c.text.substr(0, c.written)));
    // Nothing is written past the bytes counted in Size.
    for (std::size_t i = 3 + c.written; i < area.bytes.size(); ++i) EXPECT_EQ(area.bytes[i], kFill) << i;
}

// In the third case the area has 7 bytes, 3 of them header, so 4 characters fit although the room
// claims 200.
INSTANTIATE_TEST_SUITE_P(
    Cases, MacroValueText,
    ::testing::Values(TextCase{"fits", 40, 40, "Служебный"_w1251, 9},
                      TextCase{"room 4 of 9", 40, 4, "Служебный"_w1251, 4},
                      TextCase{"room claims more than the area", 7, 200, "Служебный"_w1251, 4},
                      TextCase{"no room", 3, 0, "abc", 0}, TextCase{"room 0 in a big area", 30, 0, "abc", 0},
                      TextCase{"empty text", 20, 10, "", 0}),
    [](const auto& param) {
        std::string name = param.param.what;
        // Test names may hold only letters, digits and underscores, so "room 4 of 9" becomes
        // "room_4_of_9".
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(MacroValue, NumbersAreLittleEndianAndCutLikeText) {
    ValueArea full(20, 20);
    tMacroValue(&full.view).WriteInt32(-2);
    EXPECT_EQ(full.Kind(), 2);
    EXPECT_EQ(full.Size(), 4);
    EXPECT_EQ(full.view.I32(3), -2);

    // Room for 2 of the 4 bytes keeps the low ones, 04 and 03.
    ValueArea twoBytes(20, 2);
    tMacroValue(&twoBytes.view).WriteInt32(0x01020304);
    EXPECT_EQ(twoBytes.Size(), 2);
    EXPECT_EQ(twoBytes.bytes[3], 0x04);
    EXPECT_EQ(twoBytes.bytes[4], 0x03);
    EXPECT_EQ(twoBytes.bytes[5], kFill);

    ValueArea date(11, 8);
    tMacroValue(&date.view).WriteDateTime(38574.6041666667);
    EXPECT_EQ(date.Kind(), 5);
    EXPECT_EQ(date.Size(), 8);
    EXPECT_EQ(date.view.F64(3), 38574.6041666667);

    ValueArea shortDate(10, 8);  // the area holds 7 data bytes
    tMacroValue(&shortDate.view).WriteDateTime(1.5);
    EXPECT_EQ(shortDate.Kind(), 5);
    EXPECT_EQ(shortDate.Size(), 7);
}

TEST(MacroValue, WithoutAnAreaNothingIsWrittenAndAnAreaTooSmallForTheHeaderIsAnError) {
    EXPECT_NO_THROW(tMacroValue(nullptr).WriteText("abc"));
    for (std::size_t size : {1u, 2u}) {
        ValueArea area(size, 0);
        EXPECT_THROW(tMacroValue(&area.view).WriteInt32(5), base::RecordRangeError) << size;
        // The error must come before any byte is written, the kind included.
        EXPECT_EQ(area.bytes, std::vector<std::uint8_t>(size, kFill)) << size;
    }
}

}  // namespace
}  // namespace pt::blank
