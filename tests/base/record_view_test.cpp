/*
 * Checks RecordView, a bounds-checked window onto raw bytes that it does not own. Numbers,
 * fixed-size text fields, length-prefixed text and sub views are written and read at byte offsets,
 * and the results are compared with the bytes in the buffer itself. An access that does not fit
 * must throw RecordRangeError and change nothing. The fixture tests use a 16-byte record with
 * guard bytes behind it, and many finish by checking that the guard is untouched.
 */
#include "src/base/record_view.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace pt::base {
namespace {

// The largest size_t makes offset plus length wrap around. For example, 1 + kHuge is 0, which a
// plain comparison of the sum with the record size would accept.
constexpr std::size_t kHuge = std::numeric_limits<std::size_t>::max();

// A record with a guard zone behind it, so a write past the view's end shows as a changed
// guard byte instead of going unnoticed.
class RecordViewTest : public ::testing::Test {
protected:
    static constexpr std::size_t kSize = 16;
    // The guard value is not zero, so even a stray terminating zero would show.
    static constexpr std::uint8_t kGuard = 0xA5;

    RecordViewTest() : bytes_(kSize + 8, 0) {
        for (std::size_t i = kSize; i < bytes_.size(); ++i) bytes_[i] = kGuard;
    }

    // Views refer to bytes_ directly, so separate calls see each other's writes. Resizing bytes_
    // would leave existing views pointing at freed memory.
    RecordView View() { return RecordView(bytes_.data(), kSize); }
    std::vector<std::uint8_t> Record() const { return {bytes_.begin(), bytes_.begin() + kSize}; }
    bool GuardIntact() const {
        for (std::size_t i = kSize; i < bytes_.size(); ++i)
            if (bytes_[i] != kGuard) return false;
        return true;
    }

    std::vector<std::uint8_t> bytes_;
};

// The values are chosen so that each written byte equals its own offset: 0x0201 at offset 1 puts 1
// at byte 1 and 2 at byte 2. Any mistake in order or position shows up at once. The odd offsets
// also show that fields need no alignment, and bytes 0 and 15 must stay zero.
TEST_F(RecordViewTest, IntegersAreLittleEndianAtTheirOffset) {
    RecordView v = View();
    v.SetU16(1, 0x0201);
    v.SetU32(3, 0x06050403);
    v.SetU64(7, 0x0E0D0C0B0A090807ULL);
    const std::vector<std::uint8_t> expected = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0};
    EXPECT_EQ(Record(), expected);
    EXPECT_EQ(v.U16(1), 0x0201);
    EXPECT_EQ(v.U32(3), 0x06050403u);
    EXPECT_EQ(v.U64(7), 0x0E0D0C0B0A090807ULL);
}

TEST_F(RecordViewTest, SignedIntegersKeepTheirSign) {
    RecordView v = View();
    v.SetI16(0, -2);
    v.SetI32(2, -1);
    v.SetI64(6, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(v.I16(0), -2);
    EXPECT_EQ(v.U16(0), 0xFFFE);
    EXPECT_EQ(v.I32(2), -1);
    EXPECT_EQ(v.U32(2), 0xFFFFFFFFu);
    EXPECT_EQ(v.I64(6), std::numeric_limits<std::int64_t>::min());
    // The smallest int64 has only its top bit set, so its last byte, at 6 + 7 = 13, holds 0x80.
    EXPECT_EQ(v.U8(13), 0x80);
}

TEST_F(RecordViewTest, DoublesAreStoredAsLittleEndianIeeeBits) {
    RecordView v = View();
    v.SetF64(1, 1.0);
    // 1.0 has the bits 0x3FF0000000000000, so stored from offset 1 its two non-zero bytes land at
    // 7 and 8.
    const std::vector<std::uint8_t> one = {0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
    EXPECT_EQ(std::vector<std::uint8_t>(bytes_.begin(), bytes_.begin() + 9), one);
    // 2 January 1900, 12:00 as the wire writes it.
    const std::array<std::uint8_t, 8> noon = {0, 0, 0, 0, 0, 0, 0x04, 0x40};
    // The bytes are placed without SetF64, so reading is checked independently of writing. This
    // overwrites byte 8 of the value above, which has already been compared.
    std::copy(noon.begin(), noon.end(), bytes_.begin() + 8);
    EXPECT_DOUBLE_EQ(v.F64(8), 2.5);
    v.SetF64(8, -0.5);
    EXPECT_DOUBLE_EQ(v.F64(8), -0.5);
}

TEST_F(RecordViewTest, AccessUpToTheLastByteWorksAndOnePastThrows) {
    RecordView v = View();
    v.SetU8(kSize - 1, 7);
    EXPECT_EQ(v.U8(kSize - 1), 7);
    v.SetU32(kSize - 4, 0x11223344);
    EXPECT_EQ(v.U32(kSize - 4), 0x11223344u);
    v.SetU64(kSize - 8, 1);
    // An empty range that starts exactly at the end is still inside the record; starting one byte
    // later is not.
    EXPECT_EQ(v.Bytes(kSize, 0).size(), 0u);

    EXPECT_THROW(v.U8(kSize), RecordRangeError);
    // Each offset here is one too far for its type. A U32 at 13 would need bytes 13 to 16, but the
    // last byte is 15.
    EXPECT_THROW(v.U16(kSize - 1), RecordRangeError);
    EXPECT_THROW(v.U32(kSize - 3), RecordRangeError);
    EXPECT_THROW(v.F64(kSize - 7), RecordRangeError);
    EXPECT_THROW(v.SetU32(kSize - 3, 0xFFFFFFFF), RecordRangeError);
    EXPECT_THROW(v.SetF64(kSize - 7, 1.0), RecordRangeError);
    EXPECT_THROW(v.Bytes(kSize + 1, 0), RecordRangeError);
    EXPECT_TRUE(GuardIntact());
}

// In each case the end of the range, computed in size_t, would wrap to a small number. U32 at
// kHuge - 1 would end at 2, and Fill with 4 and kHuge - 2 would end at 1.
TEST_F(RecordViewTest, OffsetsAndLengthsThatOverflowThrowInsteadOfWrapping) {
    RecordView v = View();
    EXPECT_THROW(v.U8(kHuge), RecordRangeError);
    EXPECT_THROW(v.U32(kHuge - 1), RecordRangeError);
    EXPECT_THROW(v.SetU64(kHuge - 3, 0), RecordRangeError);
    EXPECT_THROW(v.Bytes(1, kHuge), RecordRangeError);
    EXPECT_THROW(v.Fill(4, kHuge - 2, 0xFF), RecordRangeError);
    EXPECT_THROW(v.Sub(kHuge, 2), RecordRangeError);
    EXPECT_THROW(v.ReadChars(2, kHuge), RecordRangeError);
    EXPECT_THROW(v.WriteChars(kHuge, 4, "abc"), RecordRangeError);
    // The length byte adds one to the capacity, so here kHuge + 1 alone already wraps to 0, even
    // before an offset is added.
    EXPECT_THROW(v.ReadLenText(0, kHuge), RecordRangeError);
    EXPECT_THROW(v.ReadLenText(kSize, kHuge), RecordRangeError);
    EXPECT_THROW(v.WriteLenText(0, kHuge, "abc"), RecordRangeError);
    EXPECT_THROW(v.WriteLenText(kSize, kHuge, "abc"), RecordRangeError);
    // The record must still be all zeros, so the refused writes did not store a part of their data
    // first.
    EXPECT_EQ(Record(), std::vector<std::uint8_t>(kSize, 0));
    EXPECT_TRUE(GuardIntact());
}

TEST(RecordViewRange, ContainsIsExactAtBothEnds) {
    std::array<std::uint8_t, 10> bytes{};
    RecordView v(bytes.data(), bytes.size());
    struct Case {
        std::size_t offset, length;
        bool inside;
    };
    const Case cases[] = {
        {0, 10, true},    {10, 0, true},  {9, 1, true},     {0, 11, false}, {10, 1, false},
        {11, 0, false},   {1, kHuge, false}, {kHuge, 1, false}, {kHuge, 0, false},
    };
    for (const auto& c : cases) EXPECT_EQ(v.Contains(c.offset, c.length), c.inside) << c.offset << "," << c.length;
}

// ContainsArea takes the length first and the offset second, the reverse of Contains, and both are
// signed 64-bit. Zero or negative values for either one make the area unusable.
TEST(RecordViewRange, DataAreaIsUsableOnlyWhenPresentAndWhollyInside) {
    std::array<std::uint8_t, 40> bytes{};
    RecordView v(bytes.data(), bytes.size());
    struct Case {
        std::int64_t length, offset;
        bool usable;
    };
    const Case cases[] = {
        {10, 30, true},   // ends at the last byte
        {10, 31, false},  // one byte past the end
        {10, 0, false},   // offset 0: treated as absent
        {0, 20, false},   {-5, 20, false}, {5, -20, false},
        {41, 1, false},   {1, 40, false},
        {1, std::int64_t(1) << 32, false},      // must not wrap to offset 0 on a 32-bit build
        {std::int64_t(1) << 32 | 4, 4, false},  // must not wrap to length 4
        {std::numeric_limits<std::int64_t>::max(), 1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(v.ContainsArea(c.length, c.offset), c.usable) << c.length << " at " << c.offset;
}

// A capacity of 4 holds three characters and the zero. Bytes behind the terminator keep their old
// content, as the empty text shows: only the first byte changes.
TEST_F(RecordViewTest, CharsWritingCutsToCapacityMinusOneAndTerminates) {
    struct Case {
        std::string_view text;
        std::vector<std::uint8_t> field;
    };
    const Case cases[] = {
        {"abc", {'a', 'b', 'c', 0}},
        {"abcd", {'a', 'b', 'c', 0}},
        {"abcdefgh", {'a', 'b', 'c', 0}},
        {"", {0, 0xEE, 0xEE, 0xEE}},
        {std::string_view{}, {0, 0xEE, 0xEE, 0xEE}},
    };
    for (const auto& c : cases) {
        // A non-zero background makes untouched bytes visible. The field at 12 ends exactly at the
        // end of the record, so one byte too many would hit the guard.
        std::fill(bytes_.begin(), bytes_.begin() + kSize, 0xEE);
        View().WriteChars(12, 4, c.text);
        EXPECT_EQ(std::vector<std::uint8_t>(bytes_.begin() + 12, bytes_.begin() + 16), c.field) << c.text;
        EXPECT_EQ(bytes_[11], 0xEE) << c.text;
        EXPECT_TRUE(GuardIntact()) << c.text;
    }
}

TEST_F(RecordViewTest, CharsReadingStopsAtZeroOrCapacity) {
    RecordView v = View();
    v.WriteChars(0, 4, "abc");
    EXPECT_EQ(v.ReadChars(0, 4), "abc");
    // A full field without a terminator reads as exactly capacity characters.
    for (std::size_t i = 8; i < kSize; ++i) bytes_[i] = std::uint8_t('x');
    EXPECT_EQ(v.ReadChars(8, 8), "xxxxxxxx");
    EXPECT_EQ(v.ReadChars(8, 3), "xxx");
    // The capacity must fit in the record even where a terminator might end the text sooner: 8 + 9
    // is 17, past the 16 bytes.
    EXPECT_THROW(v.ReadChars(8, 9), RecordRangeError);
    EXPECT_EQ(v.ReadChars(kSize, 0), "");
}

TEST_F(RecordViewTest, CharsOutsideTheRecordWriteNothing) {
    EXPECT_THROW(View().WriteChars(13, 4, "abc"), RecordRangeError);
    EXPECT_EQ(Record(), std::vector<std::uint8_t>(kSize, 0));
    EXPECT_TRUE(GuardIntact());
    // A zero-capacity field has no room even for the terminator.
    View().WriteChars(kSize, 0, "abc");
    EXPECT_TRUE(GuardIntact());
}

TEST_F(RecordViewTest, LenTextTrustsItsLengthByteOnlyUpToCapacity) {
    RecordView v = View();
    const std::string_view stored = "0123456789";
    // Ten digits lie behind the length byte although the capacity used below is 5, so reading too
    // far would bring in extra digits instead of going unnoticed.
    std::copy(stored.begin(), stored.end(), bytes_.begin() + 1);
    struct Case {
        std::uint8_t length_byte;
        std::string expected;
    };
    const Case cases[] = {{0, ""}, {3, "012"}, {5, "01234"}, {6, "01234"}, {255, "01234"}};
    for (const auto& c : cases) {
        bytes_[0] = c.length_byte;
        EXPECT_EQ(v.ReadLenText(0, 5), c.expected) << int(c.length_byte);
    }
    // The capacity's bytes must lie inside the record, whatever the length byte says.
    bytes_[kSize - 4] = 1;
    // The field takes 1 + 4 bytes from offset 12 and would end at 17. With a capacity of 3 it ends
    // exactly at 16.
    EXPECT_THROW(v.ReadLenText(kSize - 4, 4), RecordRangeError);
    EXPECT_EQ(v.ReadLenText(kSize - 4, 3).size(), 1u);
}

TEST_F(RecordViewTest, LenTextWritingCutsToCapacity) {
    RecordView v = View();
    v.WriteLenText(0, 4, "abcdef");
    EXPECT_EQ(bytes_[0], 4);
    EXPECT_EQ(v.ReadLenText(0, 4), "abcd");
    // The field covers bytes 0 to 4, the length byte plus four characters, so byte 5 must remain
    // untouched.
    EXPECT_EQ(bytes_[5], 0);
    v.WriteLenText(6, 4, std::string_view{});
    EXPECT_EQ(bytes_[6], 0);
    v.WriteLenText(kSize - 5, 4, "wxyz");
    EXPECT_EQ(v.ReadLenText(kSize - 5, 4), "wxyz");
    EXPECT_THROW(v.WriteLenText(kSize - 4, 4, "w"), RecordRangeError);
    EXPECT_TRUE(GuardIntact());
}

// The capacity of 300 is more than one length byte can count, so the text is cut to 255 characters
// in bytes 1 to 255. Byte 256 staying zero shows that the surplus was not written.
TEST(RecordViewLenText, LengthByteNeverExceeds255) {
    std::vector<std::uint8_t> bytes(301, 0);
    RecordView v(bytes.data(), bytes.size());
    v.WriteLenText(0, 300, std::string(300, 'q'));
    EXPECT_EQ(bytes[0], 255);
    EXPECT_EQ(v.ReadLenText(0, 300), std::string(255, 'q'));
    EXPECT_EQ(bytes[256], 0);
}

TEST_F(RecordViewTest, SubViewHasItsOwnBoundsAndWritesThrough) {
    // The sub view covers parent bytes 4 to 11 and counts offsets from its own start, so its
    // offset 4 is parent offset 8.
    RecordView sub = View().Sub(4, 8);
    EXPECT_EQ(sub.Size(), 8u);
    sub.SetU32(4, 0xDDCCBBAA);
    EXPECT_EQ(View().U32(8), 0xDDCCBBAAu);
    // The parent has room behind the sub view, but the sub view must not reach it.
    EXPECT_THROW(sub.U8(8), RecordRangeError);
    EXPECT_THROW(sub.SetU32(5, 0), RecordRangeError);
    EXPECT_THROW(sub.Sub(4, 5), RecordRangeError);
    EXPECT_EQ(sub.Sub(8, 0).Size(), 0u);
    EXPECT_THROW(View().Sub(12, 5), RecordRangeError);
    // Byte 12 is the first one behind the sub view, and the refused SetU32 must not have reached
    // it.
    EXPECT_EQ(View().U8(12), 0);
}

TEST_F(RecordViewTest, FillAndBytesCoverExactlyTheirRange) {
    RecordView v = View();
    v.Fill(2, 3, 0x7F);
    const std::vector<std::uint8_t> expected = {0, 0, 0x7F, 0x7F, 0x7F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Record(), expected);
    auto span = v.Bytes(2, 3);
    // Bytes hands out the record's own memory, not a copy.
    EXPECT_EQ(span.data(), bytes_.data() + 2);
    EXPECT_EQ(span.size(), 3u);
    v.Fill(kSize, 0, 0xFF);
    EXPECT_THROW(v.Fill(kSize - 1, 2, 0xFF), RecordRangeError);
    EXPECT_TRUE(GuardIntact());
}

// With a null pointer the given size of 100 is ignored and the view counts as empty.
TEST(RecordViewNull, NullRecordIsEmptyAndRejectsEveryAccess) {
    RecordView v(nullptr, 100);
    EXPECT_EQ(v.Size(), 0u);
    EXPECT_FALSE(v.Contains(0, 1));
    EXPECT_FALSE(v.ContainsArea(1, 1));
    EXPECT_THROW(v.U8(0), RecordRangeError);
    EXPECT_THROW(v.SetU32(0, 1), RecordRangeError);
    EXPECT_THROW(v.ReadChars(0, 1), RecordRangeError);
    // Length-prefixed text needs its length byte even at capacity 0, so this throws, while
    // ReadChars with capacity 0 below does not.
    EXPECT_THROW(v.ReadLenText(0, 0), RecordRangeError);
    EXPECT_THROW(v.WriteLenText(0, 0, ""), RecordRangeError);
    // Empty ranges of an empty record are allowed and touch nothing.
    v.Fill(0, 0, 1);
    EXPECT_EQ(v.Bytes(0, 0).size(), 0u);
    EXPECT_EQ(v.ReadChars(0, 0), "");
    EXPECT_EQ(v.Sub(0, 0).Size(), 0u);
}

TEST(RecordViewErrors, RangeErrorIsAnOutOfRangeErrorNamingTheAccess) {
    std::array<std::uint8_t, 4> bytes{};
    RecordView v(bytes.data(), bytes.size());
    try {
        // Four bytes starting at offset 1 would end at 5 in a 4-byte record. The handler names the
        // standard base class, so callers can catch the error without knowing RecordRangeError.
        v.U32(1);
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("offset 1"), std::string::npos) << what;
        EXPECT_NE(what.find("size 4"), std::string::npos) << what;
    }
}

}  // namespace
}  // namespace pt::base
