/*
 * Builds small byte blocks by hand and runs the record helpers over them, checking both the answer
 * and the bytes left behind. Blocks are filled with 0xEE, so a stray write shows up as a changed
 * byte. Two lengths matter throughout: that of the memory block and the one the record announces
 * in its first four bytes, and many cases set them apart to show which one a helper obeys.
 * Refusals come in two forms: checks answer false or an enum value, while writes that do not fit
 * throw RecordRangeError and leave the block as it was.
 */
#include "src/plugin/message_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "include/pt_plugin.h"

namespace pt::plugin {
namespace {

// Starting value for result codes: a test that finds it afterwards knows that nothing was stored.
constexpr std::int32_t kUntouched = -12345;

// A block of `length` bytes filled with 0xEE whose Size field says `size`.
std::vector<std::uint8_t> Block(std::size_t length, std::uint32_t size) {
    std::vector<std::uint8_t> bytes(length, 0xEE);
    // The view spans the real block, so the Size field can be written even when `size` is far
    // larger or smaller than `length`.
    base::RecordView(bytes.data(), bytes.size()).SetU32(0, size);
    return bytes;
}

TEST(SetResult, StoresThroughThePointerAndIgnoresNil) {
    std::int32_t code = kUntouched;
    SetResult(&code, RC_RECORD_TOO_SMALL);
    EXPECT_EQ(code, RC_RECORD_TOO_SMALL);
    SetResult(nullptr, RC_ERROR);
}

TEST(InitRecord, WritesTheSizeAndNothingElse) {
    std::vector<std::uint8_t> bytes(20, 0xEE);
    InitRecord(bytes.data(), 17);
    EXPECT_EQ(base::RecordView(bytes.data(), bytes.size()).U32(0), 17u);
    // Size takes bytes 0 to 3. The loop covers the rest of the 17 declared bytes and the three
    // bytes behind them.
    for (std::size_t i = 4; i < bytes.size(); ++i) EXPECT_EQ(bytes[i], 0xEE) << i;
    InitRecord(nullptr, 17);
}

TEST(InitRecord, DeclaredSizeMayBeSmallerThanTheBlockButNeverLarger) {
    // A large reply block that announces only its header part, as the call information request does.
    std::vector<std::uint8_t> block(32782, 0);
    base::RecordView view(block.data(), block.size());
    InitRecord(view, 14);
    EXPECT_EQ(view.U32(0), 14u);

    std::vector<std::uint8_t> small(13, 0xEE);
    // A view knows its length, so a Size of 14 is refused for 13 bytes. The raw pointer form used
    // above is given no length to compare with.
    EXPECT_THROW(InitRecord(base::RecordView(small.data(), small.size()), 14), base::RecordRangeError);
    EXPECT_EQ(small, std::vector<std::uint8_t>(13, 0xEE));
}

TEST(InitRecord, SizeTooSmallForTheSizeFieldThrowsAndWritesNothing) {
    std::vector<std::uint8_t> bytes(8, 0xEE);
    // Size itself needs four bytes, so a record of 3 could not even hold its own length.
    EXPECT_THROW(InitRecord(bytes.data(), 3), base::RecordRangeError);
    EXPECT_EQ(bytes, std::vector<std::uint8_t>(8, 0xEE));
}

TEST(CheckRecord, AcceptsExactlyFromTheMinimumAndReportsWhy) {
    struct Case {
        std::uint32_t size;
        std::uint32_t minimum;
        bool accepted;
        std::int32_t code;
    };
    // The pairs 37/36 and 9/8 sit on each side of the minimum, which is itself accepted.
    const Case cases[] = {
        {37, 37, true, RC_OK},
        {36, 37, false, RC_RECORD_TOO_SMALL},
        {9, 9, true, RC_OK},
        {8, 9, false, RC_RECORD_TOO_SMALL},
        {0, 9, false, RC_RECORD_TOO_SMALL},
        {4096, 14, true, RC_OK},
        // Size is read unsigned: a "negative" Size is a huge one, not a short one.
        {0x80000000u, 1046, true, RC_OK},
        {0xFFFFFFFFu, 9, true, RC_OK},
    };
    for (const auto& c : cases) {
        // The block is as long as the minimum even where Size claims 4096 or more, so the check
        // has to judge by the Size field and not touch the bytes it claims.
        auto bytes = Block(std::max<std::size_t>(c.minimum, 9), c.size);
        const auto before = bytes;
        std::int32_t code = kUntouched;
        EXPECT_EQ(CheckRecord(bytes.data(), c.minimum, &code), c.accepted) << c.size << "/" << c.minimum;
        EXPECT_EQ(code, c.code) << c.size << "/" << c.minimum;
        EXPECT_EQ(bytes, before) << "the check must not write the record";
        // The code pointer is optional; the verdict must be the same without it.
        EXPECT_EQ(CheckRecord(bytes.data(), c.minimum, nullptr), c.accepted);
    }
}

TEST(CheckRecord, MissingRecordIsCode2) {
    std::int32_t code = kUntouched;
    EXPECT_FALSE(CheckRecord(nullptr, 9, &code));
    EXPECT_EQ(code, RC_BAD_RECORD);
    // A minimum of 0 does not make a missing record acceptable.
    EXPECT_FALSE(CheckRecord(nullptr, 0, nullptr));
}

TEST(RecordOf, ViewEndsWhereTheRecordsSizeSaysNotWhereTheBlockEnds) {
    auto bytes = Block(64, 21);
    auto view = RecordOf(bytes.data());
    EXPECT_EQ(view.Size(), 21u);
    EXPECT_EQ(view.Data(), bytes.data());
    // Four bytes at 17 end at 21, exactly the record's Size. At 18 they would end at 22 and are
    // refused, although the block has 64 bytes.
    view.SetI32(17, 5);
    EXPECT_THROW(view.SetI32(18, 5), base::RecordRangeError);
    EXPECT_EQ(bytes[21], 0xEE);
}

TEST(RecordOf, SizeIsUnsignedAndNilGivesAnEmptyView) {
    auto bytes = Block(16, 0xFFFFFFF0u);
    // The view is built but not read through, because the block behind this huge Size has just 16
    // bytes. A signed reading would give -16 here.
    EXPECT_EQ(RecordOf(bytes.data()).Size(), std::size_t(0xFFFFFFF0u));
    EXPECT_EQ(RecordSizeField(bytes.data()), 0xFFFFFFF0u);
    auto empty = RecordOf(nullptr);
    EXPECT_EQ(empty.Size(), 0u);
    EXPECT_THROW(empty.U8(0), base::RecordRangeError);
}

TEST(CheckDataArea, AreaIsUsedOnlyWhenPresentAndWhollyInsideTheSize) {
    // Size is half the block, so an area can lie inside the memory and still be outside the
    // record.
    auto bytes = Block(100, 50);
    auto record = RecordOf(bytes.data());
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    struct Case {
        std::int32_t length, offset;
        AreaRule rule;
        DataArea expected;
    };
    // With Size 50, length 10 at offset 40 ends at 50 and fits. The rules differ on negative
    // offsets: kBothPositive takes -5 as no area at all, while kLengthPositiveOffsetSet counts any
    // offset but 0 as set and so reports -9 as outside.
    const Case cases[] = {
        {10, 0, AreaRule::kBothPositive, DataArea::kAbsent},
        {0, 20, AreaRule::kBothPositive, DataArea::kAbsent},
        {-1, 20, AreaRule::kBothPositive, DataArea::kAbsent},
        {10, -5, AreaRule::kBothPositive, DataArea::kAbsent},
        {10, 40, AreaRule::kBothPositive, DataArea::kInside},     // ends at the last byte of Size
        {10, 41, AreaRule::kBothPositive, DataArea::kOutside},    // one byte past Size, inside the block
        {1, 50, AreaRule::kBothPositive, DataArea::kOutside},
        {kMax, kMax, AreaRule::kBothPositive, DataArea::kOutside},  // the end overflows 32 bits
        {kMax, 1, AreaRule::kBothPositive, DataArea::kOutside},
        {10, 0, AreaRule::kLengthPositiveOffsetSet, DataArea::kAbsent},
        {0, 9, AreaRule::kLengthPositiveOffsetSet, DataArea::kAbsent},
        {10, 9, AreaRule::kLengthPositiveOffsetSet, DataArea::kInside},
        {10, -9, AreaRule::kLengthPositiveOffsetSet, DataArea::kOutside},  // before the record
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckDataArea(record, c.length, c.offset, c.rule), c.expected)
            << c.length << " at " << c.offset << " rule " << int(c.rule);
}

TEST(WriteOutcome, WritesErrorCodeAndDoneOnly) {
    auto bytes = Block(12, 12);
    auto record = RecordOf(bytes.data());
    WriteOutcome(record, RC_CREATE_FAILED, false);
    EXPECT_EQ(record.I32(tMsgHeader::kErrorCodeOffset), RC_CREATE_FAILED);
    EXPECT_EQ(record.U8(tMsgHeader::kDoneOffset), 0);
    WriteOutcome(record, RC_OK, true);
    EXPECT_EQ(record.U8(tMsgHeader::kDoneOffset), 1);
    EXPECT_EQ(record.U32(tMsgHeader::kSizeOffset), 12u);
    for (std::size_t i = tMsgHeader::kSize; i < bytes.size(); ++i) EXPECT_EQ(bytes[i], 0xEE) << i;

    // A record whose Size does not reach Done gets nothing written.
    auto short_bytes = Block(12, 8);
    // Comparing with a fresh block shows that the error code was not stored before the throw.
    EXPECT_THROW(WriteOutcome(RecordOf(short_bytes.data()), RC_OK, true), base::RecordRangeError);
    EXPECT_EQ(short_bytes, Block(12, 8));
}

}  // namespace
}  // namespace pt::plugin
