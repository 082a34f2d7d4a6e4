// The dial address entry and the list of a call letter, with the image the host reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/plugin/dial_address.h"
#include "src/plugin/dial_address_list.h"

namespace pt::plugin {
namespace {

// Entries built here carry one number in all three text fields, so one call exercises three
// different size limits. The tests compare the accessors with the raw bytes, then put entries into
// lists and carry those through a record with WriteImage and ReadImage. A list's image is a 4-byte
// count and eleven slots of 401 bytes, 4 + 11 * 401 = 4415 bytes, although a list takes only ten
// entries.
tDialAddress Entry(const std::string& number) {
    tDialAddress entry = tDialAddress::Default();
    entry.SetNumber(number);
    entry.SetAddress(number);
    entry.SetShortAddress(number);
    return entry;
}

TEST(DialAddress, DefaultEntryHasChannelMinus1ValuesMinus2AndZerosElsewhere) {
    tDialAddress entry = tDialAddress::Default();
    EXPECT_EQ(entry.Channel(), -1);
    EXPECT_EQ(entry.Value4(), -2);
    EXPECT_EQ(entry.Value8(), -2);
    const auto& bytes = entry.Bytes();
    // The first 12 bytes hold the three 4-byte values checked above.
    for (std::size_t i = 12; i < tDialAddress::kSize; ++i) ASSERT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(tDialAddress().Channel(), 0) << "a plain entry is all zero";
}

TEST(DialAddress, TextFieldsAreLengthByteTextsCutToTheirRoom) {
    const std::string long_number(120, '5');
    tDialAddress entry = Entry(long_number);
    EXPECT_EQ(entry.Number(), std::string(32, '5'));
    EXPECT_EQ(entry.Address(), std::string(100, '5'));
    EXPECT_EQ(entry.ShortAddress(), std::string(50, '5'));
    const auto& bytes = entry.Bytes();
    // Each text is a length byte followed by its room. Number has its length at 12 and text at 13
    // to 44, so 45 is the next byte; Address runs from 46 to 146, ShortAddress from 198 to 248.
    EXPECT_EQ(bytes[12], 32);
    EXPECT_EQ(bytes[46], 100);
    EXPECT_EQ(bytes[198], 50);
    EXPECT_EQ(bytes[45], 0) << "the byte behind Number is NumberMark";
    EXPECT_EQ(bytes[147], 0) << "the byte behind Address";
    EXPECT_EQ(bytes[249], 0) << "the byte behind ShortAddress";
    entry.SetNumberMark(1);
    EXPECT_EQ(entry.Bytes()[45], 1);
}

TEST(DialAddressList, NewListIsEmpty) {
    tRMTDialAddressList list;
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetEntry(0), nullptr);
    EXPECT_EQ(list.GetEntry(-1), nullptr);
}

TEST(DialAddressList, AddStopsAtTenEntries) {
    tRMTDialAddressList list;
    // The eleventh entry, "10", is dropped and doesn't replace the last one: slot 9 still holds
    // "9".
    for (int i = 0; i < 11; ++i) list.Add(Entry(std::to_string(i)));
    EXPECT_EQ(list.GetCount(), 10);
    EXPECT_EQ(list.GetEntry(10), nullptr);
    ASSERT_NE(list.GetEntry(9), nullptr);
    EXPECT_EQ(list.GetEntry(9)->Number(), "9");
    EXPECT_EQ(list.GetEntry(0)->Number(), "0");
}

TEST(DialAddressList, ClearKeepsTheSlotsAndAddWritesTheFirstAgain) {
    tRMTDialAddressList list;
    for (const char* n : {"1", "2", "3"}) list.Add(Entry(n));
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetEntry(0), nullptr);
    // Goes into slot 0 again. "2" and "3" are still stored behind it, but the count of 1 hides
    // them from GetEntry.
    list.Add(Entry("9"));
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetEntry(0)->Number(), "9");
    EXPECT_EQ(list.GetEntry(1), nullptr);
}

TEST(DialAddressList, ImageHasCountAndElevenSlotsAtTheirOffsets) {
    tRMTDialAddressList list;
    list.Add(Entry("84951234567"));
    list.Add(Entry("4997654321"));

    // The image starts at 10 and ends exactly at 10 + 4415 = 4425. The 0xEE filling makes a byte
    // that WriteImage leaves out, or writes too early, stand out.
    std::vector<std::uint8_t> message(4425, 0xEE);
    const base::RecordView record(message.data(), message.size());
    list.WriteImage(record, 10);

    EXPECT_EQ(record.I32(10), 2);
    EXPECT_EQ(record.ReadLenText(14 + 12, 32), "84951234567");
    // The second slot starts at 14 + 401 = 415, and its Number lies 12 bytes further in.
    EXPECT_EQ(record.ReadLenText(415 + 12, 32), "4997654321");
    EXPECT_EQ(record.I32(415), -1);
    // Two slots are in use, so the unused ones start at 14 + 2 * 401 = 816.
    for (std::size_t i = 816; i < 4425; ++i) ASSERT_EQ(message[i], 0) << "unused slots as they are: " << i;
    EXPECT_EQ(message[9], 0xEE) << "nothing before the image";

    tRMTDialAddressList back;
    back.ReadImage(record, 10);
    ASSERT_EQ(back.GetCount(), 2);
    EXPECT_EQ(*back.GetEntry(0), *list.GetEntry(0));
    EXPECT_EQ(*back.GetEntry(1), *list.GetEntry(1));
}

TEST(DialAddressList, ImageKeepsSlotsBehindTheCountAndWontLeaveTheRecord) {
    tRMTDialAddressList list;
    for (const char* n : {"1", "2", "3"}) list.Add(Entry(n));
    list.Clear();
    list.Add(Entry("9"));
    std::vector<std::uint8_t> message(4425, 0);
    const base::RecordView record(message.data(), message.size());
    list.WriteImage(record, 10);
    EXPECT_EQ(record.I32(10), 1);
    // Slot 1 still has the "2" from before Clear: the image copies all slots, whatever the count
    // says.
    EXPECT_EQ(record.ReadLenText(14 + 401 + 12, 32), "2") << "a cleared slot travels as it is";

    // One byte less than the image needs, which must raise a range error.
    const base::RecordView short_record(message.data(), 4424);
    EXPECT_THROW(list.WriteImage(short_record, 10), base::RecordRangeError);
    // A count taken from the record is cut to ten, so a damaged record cannot make the list claim
    // entries it has no room for.
    record.SetI32(10, 99);
    tRMTDialAddressList back;
    back.ReadImage(record, 10);
    EXPECT_EQ(back.GetCount(), 10) << "a count beyond the list's room";
}

}  // namespace
}  // namespace pt::plugin
