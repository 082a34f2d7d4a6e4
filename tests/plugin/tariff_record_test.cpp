/*
 * Checks how a tariff key is packed and how the header of a tariff record lies in memory, byte by
 * byte. Key cases compare packing and unpacking separately with literal values and then run both
 * in a row, so an error that the two directions share still shows. Buffers handed to
 * InitTariffRecord start as 0xEE, which tells bytes it zeroed from bytes it had to leave alone.
 * The header is then read back through RecordView or as raw bytes.
 */
#include "src/plugin/tariff_record.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "include/pt_plugin.h"
#include "src/base/record_view.h"

namespace pt::plugin {
namespace {

// Differs from each value the tests expect in an output, so a function that leaves its output
// unwritten fails the comparison.
constexpr std::int32_t kUntouched = -12345;

TEST(TariffKey, PacksIdLowAndBaseIndexIntoBits32To35) {
    struct Case {
        std::int32_t id, base_index;
        std::uint64_t key;
    };
    // The id goes in as 32 unsigned bits, so -1 gives FFFFFFFF and does not spread into the index
    // bits. Index -2 cut to four bits is 14, so it packs like 14 itself.
    const Case cases[] = {
        {-1, 0, 0x00000000FFFFFFFFull},  // the key of no blank
        {5, -1, 0x0000000F00000005ull},  // no base packs as 15
        {0, 0, 0},
        {7, 3, 0x0000000300000007ull},
        {std::numeric_limits<std::int32_t>::min(), 14, 0x0000000E80000000ull},
        {1, 16, 0x0000000000000001ull},  // only the low four bits of the index are kept
        {1, -2, 0x0000000E00000001ull},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::uint64_t(PackTariffKey(c.id, c.base_index)), c.key) << c.id << "," << c.base_index;
}

TEST(TariffKey, UnpacksIdAndBaseIndexIgnoringTheHighBits) {
    struct Case {
        std::uint64_t key;
        std::int32_t id, base_index;
    };
    // 0xABCDEF2300000007 has 0xABCDEF23 as its upper half, whose low four bits are 3. An upper
    // half of 0x10 leaves index 0.
    const Case cases[] = {
        {0x0000000F00000005ull, 5, kNoBaseIndex},
        {0x00000000FFFFFFFFull, -1, 0},
        {0xABCDEF2300000007ull, 7, 3},  // bits 36-63 are not part of the index
        {0xFFFFFFFFFFFFFFFFull, -1, kNoBaseIndex},
        {0x0000001000000009ull, 9, 0},
    };
    for (const auto& c : cases) {
        std::int32_t id = kUntouched, base_index = kUntouched;
        UnpackTariffKey(std::int64_t(c.key), id, base_index);
        EXPECT_EQ(id, c.id) << std::hex << c.key;
        EXPECT_EQ(base_index, c.base_index) << std::hex << c.key;
    }
}

TEST(TariffKey, RoundTripsEveryBaseIndex) {
    // These are the sixteen indexes that four bits can keep apart; 15 would pack like -1 and come
    // back as -1.
    for (std::int32_t base_index = -1; base_index <= 14; ++base_index) {
        for (std::int32_t id : {-1, 0, 1, 123456789, std::numeric_limits<std::int32_t>::max()}) {
            std::int32_t out_id = kUntouched, out_index = kUntouched;
            UnpackTariffKey(PackTariffKey(id, base_index), out_id, out_index);
            EXPECT_EQ(out_id, id);
            EXPECT_EQ(out_index, base_index);
        }
    }
}

TEST(InitTariffRecord, ZeroFillsExactlyItsSizeAndStoresIt) {
    std::vector<std::uint8_t> bytes(60, 0xEE);
    EXPECT_EQ(InitTariffRecord(bytes.data(), 52), bytes.data());
    base::RecordView view(bytes.data(), bytes.size());
    EXPECT_EQ(view.U32(tTariffHeader::kSizeOffset), 52u);
    // Starts at 4 because bytes 0 to 3 hold the 52 just checked. The 8 bytes from 52 on are a
    // guard that belongs to the buffer but not to the record.
    for (std::size_t i = 4; i < 52; ++i) EXPECT_EQ(bytes[i], 0) << i;
    for (std::size_t i = 52; i < bytes.size(); ++i) EXPECT_EQ(bytes[i], 0xEE) << i;
}

TEST(InitTariffRecord, NilRecordOrASizeWithoutRoomForSizeGivesNilAndWritesNothing) {
    EXPECT_EQ(InitTariffRecord(nullptr, 48), nullptr);
    for (std::uint32_t size : {0u, 1u, 3u}) {
        std::vector<std::uint8_t> bytes(8, 0xEE);
        EXPECT_EQ(InitTariffRecord(bytes.data(), size), nullptr) << size;
        EXPECT_EQ(bytes, std::vector<std::uint8_t>(8, 0xEE)) << size;
    }
    // Four bytes are the least that work: the record is then nothing but its Size.
    std::vector<std::uint8_t> four(4, 0xEE);
    EXPECT_EQ(InitTariffRecord(four.data(), 4), four.data());
    EXPECT_EQ(base::RecordView(four.data(), 4).U32(0), 4u);
}

TEST(CheckTariffRecord, FitsFromTheMinimumOnAndIsMissingBelowIt) {
    struct Case {
        std::uint32_t size;
        int result;
        std::int32_t code;
    };
    const Case cases[] = {
        {48, kTariffRecordFits, RC_OK},
        {47, kTariffRecordMissing, RC_NO_OBJECT},
        {40, kTariffRecordMissing, RC_NO_OBJECT},
        {0, kTariffRecordMissing, RC_NO_OBJECT},
        {4601, kTariffRecordFits, RC_OK},
        {0x80000000u, kTariffRecordFits, RC_OK},  // Size is unsigned
    };
    for (const auto& c : cases) {
        // The block stays 48 bytes long whatever Size claims, so the check has to go by the Size
        // field and must not reach for the 4601 bytes of one case.
        std::vector<std::uint8_t> bytes(48, 0);
        InitTariffRecord(bytes.data(), 48);
        base::RecordView(bytes.data(), bytes.size()).SetU32(0, c.size);
        std::int32_t code = kUntouched;
        EXPECT_EQ(CheckTariffRecord(bytes.data(), tTariffHeader::kSize, &code), c.result) << c.size;
        EXPECT_EQ(code, c.code) << c.size;
        // The code output is optional; null must not change the result.
        EXPECT_EQ(CheckTariffRecord(bytes.data(), tTariffHeader::kSize, nullptr), c.result) << c.size;
    }
}

TEST(CheckTariffRecord, MissingRecordIsCode4Result1) {
    std::int32_t code = kUntouched;
    EXPECT_EQ(CheckTariffRecord(nullptr, 48, &code), kTariffRecordMissing);
    EXPECT_EQ(code, RC_NO_OBJECT);
}

TEST(TariffHeader, FieldsSitWhereTheTariffSubsystemReadsThem) {
    // A header filled through the offsets, compared with the bytes the host sees.
    std::vector<std::uint8_t> bytes(137, 0xEE);
    InitTariffRecord(bytes.data(), 137);
    base::RecordView view(bytes.data(), bytes.size());
    view.SetI32(tTariffHeader::kSubRequestOffset, TR_ACCOUNT_ACCESS);
    view.SetI32(tTariffHeader::kTariffParamOffset, kTariffParam);
    view.SetI64(tTariffHeader::kTariffKeyOffset, PackTariffKey(0x01020304, 2));
    view.SetI32(tTariffHeader::kReplyCodeOffset, kReplyCodePreset);
    view.SetI32(tTariffHeader::kReplyStatusOffset, kReplyStatusPreset);
    view.SetI32(tTariffHeader::kListCountOffset, 100);
    view.SetI32(tTariffHeader::kListItemOffset, 56);
    // Numbers are little-endian, so id 0x01020304 with index 2 becomes 4, 3, 2, 1, 2, 0, 0, 0.
    // Bytes 8 to 11 and 40 to 47 are not set above; their zeros come from InitTariffRecord.
    const std::vector<std::uint8_t> expected = {
        137, 0, 0, 0,  20, 0, 0, 0,  0, 0, 0, 0,  0xFF, 0xFF, 0xFF, 0x7F,
        4, 3, 2, 1, 2, 0, 0, 0,      1, 0, 0, 0,  3, 0, 0, 0,
        100, 0, 0, 0,  56, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0};
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + tTariffHeader::kSize), expected);
    // The setters must leave the 137 - 48 = 89 bytes behind the header at zero.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + tTariffHeader::kSize, bytes.end()),
              std::vector<std::uint8_t>(137 - tTariffHeader::kSize, 0));
}

}  // namespace
}  // namespace pt::plugin
