// The service-note catalogue: its record, the decoding of each item's descriptor into the
// tag the list keeps, and a reply whose count lies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/base/cp1251_literal.h"
#include "src/base/string_list.h"
#include "src/blank/blank_tar_session.h"
#include "src/blank/note_catalogue.h"
#include "tests/blank/blank_tar_fixture.h"

namespace pt::blank::testing {
namespace {

using base::RecordView;
using base::StringList;

TEST(NoteDescriptor, FlagsAndNumber) {
    struct Case {
        const char* descriptor;
        std::int32_t flags, number;
    } cases[] = {
        {"@^Срочно"_w1251.data(), 3, 0},
        {"~Доставка"_w1251.data(), 4, 0},
        {"^@~", 7, 0},
        {"@@x", 1, 0},
        {"  ^ padded", 2, 0},
        {"plain", 0, 0},
        {"x@^", 0, 0},
        {"!12", 0, 12},
        {"!12@ then text", 0, 12},
        {"!", 0, 0},
        {"!@x", 0, 0},
        {"!300", 0, 44},
        {"!000000000000000000000000000000255", 0, 255},
        {"!99999999999999999999999999999999999999999999999", 0, 255},  // 10^47 - 1: low byte 255
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.descriptor);
        const tNoteDescriptor decoded = DecodeNoteDescriptor(c.descriptor);
        EXPECT_EQ(decoded.Flags, c.flags);
        EXPECT_EQ(decoded.Number, c.number);
    }
}

TEST(NoteDescriptor, TagPacksFlagsNumberAndGroup) {
    const std::int32_t tag = NoteTag({3, 12}, 1500);
    EXPECT_EQ(tag, 3 + 12 * 256 + 1500 * 65536);
    EXPECT_EQ(NoteTagFlags(tag), 3);
    EXPECT_EQ(NoteTagNumber(tag), 12);
    EXPECT_EQ(NoteTagGroup(tag), 1500);

    const std::int32_t high = NoteTag({7, 255}, 65535);
    EXPECT_EQ(high, std::int32_t(0xFFFFFF07u)) << "the group fills the high half of the 32-bit tag";
    EXPECT_EQ(NoteTagGroup(high), 65535);
    EXPECT_EQ(NoteTagNumber(high), 255);
    EXPECT_EQ(NoteTagFlags(high), 7);
}

class TarNoteCatalogue : public BlankTarFixture {
protected:
    struct Item {
        std::uint16_t group;
        std::string code;
        std::string descriptor;
    };
    // The tariff subsystem answers `items` with the count `count` (the number of items
    // unless given).
    void Reply(std::vector<Item> items, std::int32_t count = -1000) {
        Succeed(TR_NOTE_CATALOGUE, [items, count](const RecordView& r) {
            r.SetI32(52, count == -1000 ? std::int32_t(items.size()) : count);
            for (std::size_t i = 0; i < items.size(); ++i) {
                const RecordView item = r.Sub(60 + i * 76, 76);
                item.SetU16(4, items[i].group);
                auto code = item.Bytes(8, items[i].code.size());
                std::copy(items[i].code.begin(), items[i].code.end(), code.begin());
                item.WriteChars(24, 48, items[i].descriptor);
            }
        });
    }

    tBlankTarSession session{owner};
    StringList list;
};

TEST_F(TarNoteCatalogue, SendsItsRecordWithOneHundredEmptyItems) {
    Reply({});
    ASSERT_TRUE(session.LoadNoteCatalogue(8, &list));

    ExpectedTariffRecord expected(7660, TR_NOTE_CATALOGUE, owner.key);
    expected.View().SetI32(48, 8);
    expected.View().SetI32(52, 100);
    expected.View().SetI32(56, 60);
    for (std::size_t i = 0; i < 100; ++i) expected.View().SetI32(60 + i * 76, 76);
    EXPECT_TRUE(SameRecord(expected.Bytes(), OnlyRecordOf(TR_NOTE_CATALOGUE)));
}

TEST_F(TarNoteCatalogue, ListGetsEachCodeWithItsTag) {
    list.Add("stale");
    Reply({
        {1001, "SRV1", std::string("@^Срочно"_w1251)},
        {1002, "SRV2", std::string("~Доставка"_w1251)},
        {1003, "SRV3", std::string("!12 Повтор"_w1251)},
        {2500, "ABCDEFGHIJKL", "plain"},  // a code of all 12 characters, no terminator
    });
    ASSERT_TRUE(session.LoadNoteCatalogue(8, &list));
    ASSERT_EQ(list.Count(), 4);
    const std::vector<std::pair<std::string, std::intptr_t>> expected = {
        {"SRV1", 3 + 1001 * 65536},
        {"SRV2", 4 + 1002 * 65536},
        {"SRV3", 12 * 256 + 1003 * 65536},
        {"ABCDEFGHIJKL", 2500 * 65536},
    };
    for (int i = 0; i < list.Count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i], expected[std::size_t(i)].first);
        EXPECT_EQ(list.Object(i), expected[std::size_t(i)].second);
    }
}

TEST_F(TarNoteCatalogue, ACountBeyondTheCapacityReadsOneHundredItems) {
    std::vector<Item> items;
    for (int i = 0; i < 100; ++i) items.push_back({std::uint16_t(1000 + i), "C" + std::to_string(i), ""});
    for (std::int32_t count : {101, 1000000, 2147483647}) {
        SCOPED_TRACE(count);
        Reply(items, count);
        ASSERT_TRUE(session.LoadNoteCatalogue(8, &list));
        ASSERT_EQ(list.Count(), 100);
        EXPECT_EQ(list[99], "C99");
        EXPECT_EQ(NoteTagGroup(list.Object(99)), 1099);
    }
}

TEST_F(TarNoteCatalogue, ANegativeCountGivesAnEmptyList) {
    list.Add("stale");
    Reply({{1001, "SRV1", ""}}, -5);
    ASSERT_TRUE(session.LoadNoteCatalogue(8, &list));
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(TarNoteCatalogue, FailureOrNoListLeavesEverythingAlone) {
    list.Add("kept");
    Fail(TR_NOTE_CATALOGUE);
    EXPECT_FALSE(session.LoadNoteCatalogue(8, &list));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list[0], "kept");

    host.ClearRecords();
    Reply({{1001, "SRV1", ""}});
    EXPECT_FALSE(session.LoadNoteCatalogue(8, nullptr));
    EXPECT_TRUE(host.TariffCalls().empty());
}

}  // namespace
}  // namespace pt::blank::testing
