// Packing and decoding by the table: each kind of field survives a round trip, values that
// do not fit are refused with a message, data areas land where their length and offset say,
// and decoding stays inside whatever bytes it is given.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tools/pt-host/protocol/record_layouts.h"

namespace pt::host {
namespace {

std::map<std::string, std::string> AsMap(const std::vector<DecodedField>& fields) {
    std::map<std::string, std::string> map;
    for (const DecodedField& field : fields) map[field.name] = field.value;
    return map;
}

// Packs values that must be accepted. A refusal is reported with Pack's own message but does not
// stop the test, which goes on with whatever the record then holds.
std::vector<std::uint8_t> PackOk(Direction direction, std::int32_t code, const std::map<std::string, std::string>& values) {
    std::vector<std::uint8_t> record;
    std::string error;
    EXPECT_TRUE(Pack(direction, code, values, record, error)) << error;
    return record;
}

std::string PackError(Direction direction, std::int32_t code, const std::map<std::string, std::string>& values) {
    std::vector<std::uint8_t> record;
    std::string error;
    EXPECT_FALSE(Pack(direction, code, values, record, error));
    return error;
}

// Puts a little-endian number together byte by byte, because fields such as the one at 9 are not
// aligned to four. The caller must keep offset + 3 inside the record.
std::int32_t I32At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return std::int32_t(std::uint32_t(bytes[offset]) | std::uint32_t(bytes[offset + 1]) << 8 |
                        std::uint32_t(bytes[offset + 2]) << 16 | std::uint32_t(bytes[offset + 3]) << 24);
}

// One field set and read back as text. The value must be spelled the way Decode writes it, such as
// 0xDEADBEEF with eight capital digits, since the comparison is by string.
struct RoundTrip {
    Direction direction;
    std::int32_t code;
    const char* field;
    const char* value;
};

TEST(RecordCodec, EveryKindSurvivesARoundTrip) {
    // Edge values are chosen where a kind has them: 65535 is the largest u16, the i32 and i64 rows
    // hold the lowest values, and 1899-12-29 lies one day before the date-time's day 0, so its
    // number is negative.
    const RoundTrip cases[] = {
        {Direction::Request, HR_FORWARD_KEY, "Key", "65535"},                        // u16
        {Direction::Request, HR_FORWARD_KEY, "Handled", "true"},                     // bool byte
        {Direction::Request, HR_CALL_GET_STATE, "Value", "200"},                     // u8
        {Direction::Message, PM_EVENT_17, "Value", "-2147483648"},                   // i32
        {Direction::Message, PM_CREATE_BLANK, "Session", "0xDEADBEEF"},              // handle
        {Direction::Message, PM_IS_AVAILABLE, "Answer", "false"},                    // bool int32
        {Direction::Request, HR_CALL_GET_COUNTERS, "Counter3", "-9223372036854775808"},  // i64
        {Direction::Request, HR_CALL_GET_TIME, "Time", "2024-03-15 10:10:30"},      // date-time
        {Direction::Request, HR_CALL_GET_TIME, "Time", "1899-12-29 00:00:00"},      // before day 0
        {Direction::Message, PM_SET_PROPERTY, "PropertyId", "13"},
        {Direction::Request, HR_GET_BLANK_CALL, "Letter", "B"},                      // letter
        {Direction::Request, HR_CALL_GET_NUMBER, "Text", "Иван 123"},               // char[], Cyrillic
        {Direction::Message, PM_RESOLVE_NUMBER, "Number", "Ёж-5"},                   // lentext
        {Direction::Tariff, TR_CLOSE_SERVICE, "ZeroArea", "00ff10"},                 // bytes
        {Direction::Tariff, TR_RATE_SERVICE, "LastRatedTime", "2030-01-01 23:59:59"},  // unaligned double
    };
    // Each case gives one field alone, so the others must pack with their defaults.
    for (const RoundTrip& c : cases) {
        const auto record = PackOk(c.direction, c.code, {{c.field, c.value}});
        EXPECT_EQ(AsMap(Decode(c.direction, c.code, record))[c.field], c.value) << c.field;
    }
    // The type of Value follows PropertyId, so the id has to be packed with it: 13 takes a
    // fractional amount, while 17 below takes a number with a letter.
    const auto cost = PackOk(Direction::Message, PM_SET_PROPERTY, {{"PropertyId", "13"}, {"Value", "12.5"}});
    EXPECT_EQ(AsMap(Decode(Direction::Message, PM_SET_PROPERTY, cost))["Value"], "12.5");
    const auto letter = PackOk(Direction::Message, PM_SET_PROPERTY, {{"PropertyId", "17"}, {"Value", "42 A"}});
    EXPECT_EQ(AsMap(Decode(Direction::Message, PM_SET_PROPERTY, letter))["Value"], "42 A");
}

TEST(RecordCodec, TextsTravelInWindows1251) {
    const auto record = PackOk(Direction::Request, HR_CALL_GET_NUMBER, {{"Text", "Ж"}});
    // The text starts at 13, behind the capacity at 9. One byte for the letter and then a zero
    // show the conversion; in UTF-8 the letter would take two bytes, 0xD0 0x96.
    EXPECT_EQ(record[13], 0xC6);  // Ж in Windows-1251
    EXPECT_EQ(record[14], 0);
}

TEST(RecordCodec, PackSetsSizePresetsAndTheSubRequest) {
    const auto text = PackOk(Direction::Request, HR_CALL_GET_TEXT, {});
    EXPECT_EQ(text.size(), 146u);
    EXPECT_EQ(I32At(text, 0), 146);
    EXPECT_EQ(I32At(text, 9), 128);  // capacity preset
    const auto open = PackOk(Direction::Tariff, TR_OPEN_SERVICE, {{"Mode", "2"}});
    EXPECT_EQ(I32At(open, 0), 1328);
    // The sub-request at 4 comes from the code handed to Pack, not from a value; 2147483647 and 3
    // below are presets, and Mode at 48 is the one value given.
    EXPECT_EQ(I32At(open, 4), TR_OPEN_SERVICE);
    EXPECT_EQ(I32At(open, 12), 2147483647);
    EXPECT_EQ(I32At(open, 28), 3);
    EXPECT_EQ(I32At(open, 48), 2);
    // A host that lies about its record gives Size itself.
    EXPECT_EQ(I32At(PackOk(Direction::Message, PM_GET_TYPE_OPTION, {{"Size", "8"}}), 0), 8);
    EXPECT_TRUE(PackOk(Direction::Message, PM_TICK, {}).empty());
}

TEST(RecordCodec, DataAreasLandWhereTheirFieldsSay) {
    const auto create = PackOk(Direction::Message, PM_CREATE_BLANK, {{"Data", "1=Да"}});
    EXPECT_EQ(I32At(create, 25), 4);   // length in Windows-1251 bytes
    EXPECT_EQ(I32At(create, 29), 37);  // behind the fixed part
    EXPECT_EQ(I32At(create, 0), std::int32_t(create.size()));
    EXPECT_EQ(AsMap(Decode(Direction::Message, PM_CREATE_BLANK, create))["Data"], "1=Да");

    const auto list = PackOk(Direction::Message, PM_INT_LIST, {{"Values", "7, -1, 0x10"}});
    // The count at 14 is filled from the list itself. It ends at 18, and three values of four
    // bytes bring the record to 30.
    EXPECT_EQ(I32At(list, 14), 3);
    EXPECT_EQ(list.size(), 30u);
    // Hexadecimal input is accepted but comes back in decimal, so 0x10 reads 16.
    EXPECT_EQ(AsMap(Decode(Direction::Message, PM_INT_LIST, list))["Values"], "7, -1, 16");

    // A tariff record packed from its own layout travels inside HR_TARIFF_REQUEST.
    const auto tariff = PackOk(Direction::Tariff, TR_GET_NUMBER_KIND, {{"Number", "495"}});
    // A bytes field is given as bare hex pairs, high half first: the byte 0x4B becomes 4b.
    std::string hex;
    for (std::uint8_t b : tariff) {
        static const char* digits = "0123456789abcdef";
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    const auto request = PackOk(Direction::Request, HR_TARIFF_REQUEST, {{"TariffRecord", hex}});
    ASSERT_TRUE(TariffRecordOf(request).has_value());
    EXPECT_EQ(TariffRecordOf(request)->size(), tariff.size());
    EXPECT_EQ(SubRequestOf(*TariffRecordOf(request)), TR_GET_NUMBER_KIND);
    // Decode goes on into the nested record: its name stands under "tariff", its fields under
    // "tariff." plus their own name, and these replace the raw TariffRecord.
    const auto fields = AsMap(Decode(Direction::Request, HR_TARIFF_REQUEST, request));
    EXPECT_EQ(fields.at("tariff"), "TR_GET_NUMBER_KIND");
    EXPECT_EQ(fields.at("tariff.Number"), "495");
    EXPECT_EQ(fields.count("TariffRecord"), 0u);
}

TEST(RecordCodec, ValuesThatDoNotFitAreRefusedWithAReason) {
    EXPECT_NE(PackError(Direction::Message, PM_CREATE_BLANK, {{"Nope", "1"}}).find("unknown field Nope"), std::string::npos);
    EXPECT_NE(PackError(Direction::Message, 0x30099, {}).find("0x30099"), std::string::npos);
    EXPECT_FALSE(PackError(Direction::Request, HR_CALL_GET_STATE, {{"Value", "256"}}).empty());
    // This value is out of range and has a stray letter; the next, 2 to the power 32, would become
    // 0 if cut to four bytes.
    EXPECT_FALSE(PackError(Direction::Message, PM_EVENT_17, {{"Value", "2147483648x"}}).empty());
    EXPECT_FALSE(PackError(Direction::Message, PM_EVENT_17, {{"Value", "4294967296"}}).empty());
    EXPECT_FALSE(PackError(Direction::Request, HR_CALL_GET_TIME, {{"Time", "2024-02-30 00:00:00"}}).empty());
    EXPECT_FALSE(PackError(Direction::Request, HR_GET_LOCAL_NUMBER, {{"Number", std::string(65, '7')}}).empty());
    // The limit is exact: 64 digits fit and 65 do not.
    EXPECT_TRUE(PackOk(Direction::Request, HR_GET_LOCAL_NUMBER, {{"Number", std::string(64, '7')}}).size() == 82);
    EXPECT_FALSE(PackError(Direction::Message, PM_GET_TEXT_ITEM, {{"Text", std::string(101, 'x')}}).empty());
    EXPECT_FALSE(PackError(Direction::Request, HR_CALL_GET_NUMBER, {{"Text", "日本"}}).empty());  // not in 1251
    // PM_TICK has no record, so not even Size can be set.
    EXPECT_FALSE(PackError(Direction::Message, PM_TICK, {{"Size", "9"}}).empty());
    EXPECT_FALSE(PackError(Direction::Tariff, TR_CLOSE_SERVICE, {{"ZeroArea", "0g"}}).empty());
}

TEST(RecordCodec, DecodeLeavesOutWhatTheBytesDoNotHold) {
    // With three bytes of data the area runs from 37 to 40. The cut at 39 below loses its last
    // byte, and a partly held area is dropped whole.
    const auto record = PackOk(Direction::Message, PM_CREATE_BLANK, {{"Session", "5"}, {"Data", "abc"}});
    // Cut inside Session: the header and HostBlank only.
    const auto cut = Decode(Direction::Message, PM_CREATE_BLANK, std::span(record).first(15));
    // Three header fields and HostBlank; the field cut in two is not shown in part. Asserted
    // because back() needs an element.
    ASSERT_EQ(cut.size(), 4u);
    EXPECT_EQ(cut.back().name, "HostBlank");
    // The data area reaching past the end is left out, the fixed fields stay.
    const auto no_area = AsMap(Decode(Direction::Message, PM_CREATE_BLANK, std::span(record).first(39)));
    EXPECT_EQ(no_area.count("Data"), 0u);
    EXPECT_EQ(no_area.at("BlankReference"), "0x00000000");
    // An unknown code decodes its header.
    EXPECT_EQ(AsMap(Decode(Direction::Message, 0x30099, record)).at("Size"), std::to_string(record.size()));
    EXPECT_TRUE(Decode(Direction::Tariff, TR_IDENTIFY, {}).empty());
}

TEST(RecordCodec, RandomBytesDecodeAndTraceWithoutReadingOutside) {
    std::mt19937 random(12);
    for (const RecordLayout& layout : AllLayouts()) {
        // Lengths run from 0 to 63 bytes above the layout's size, so records are met both cut
        // short and with bytes to spare.
        for (int round = 0; round < 8; ++round) {
            // Each record in its own exactly-sized block, so a sanitizer sees any read past it.
            std::vector<std::uint8_t> bytes(random() % (layout.size + 64));
            for (std::uint8_t& b : bytes) b = std::uint8_t(random());
            if (round % 2 && bytes.size() > 16) {  // lengths and offsets that point just past the end
                // Data behind a length at 9 starts at 13. In a block of 100 bytes 87 remain from
                // there and 88 is written, one too many, a near miss that random bytes would
                // seldom give.
                bytes[9] = std::uint8_t(bytes.size() - 12);
                bytes[10] = bytes[11] = bytes[12] = 0;
            }
            const auto fields = Decode(layout.direction, layout.code, bytes);
            for (const DecodedField& field : fields) EXPECT_FALSE(field.name.empty());
            const std::string line = FormatTraceLine(layout.direction, layout.code, 0x1234, bytes);
            EXPECT_EQ(line.find('\n'), std::string::npos) << layout.name;
        }
    }
    // Twelve bytes end inside the length at 9 and seven inside the sub-request at 4, so neither
    // may be read, though what is there is all 0xFF.
    EXPECT_FALSE(TariffRecordOf(std::vector<std::uint8_t>(12, 0xFF)).has_value());
    EXPECT_EQ(SubRequestOf(std::vector<std::uint8_t>(7, 0xFF)), 0);
}

TEST(TraceLine, ShowsNameHandleAndReadableFields) {
    const auto record = PackOk(Direction::Request, HR_CALL_GET_NUMBER, {{"Text", "Линия \"1\"\r\n"}});
    const std::string line = FormatTraceLine(Direction::Request, HR_CALL_GET_NUMBER, 0xA1, record);
    EXPECT_EQ(line, "request HR_CALL_GET_NUMBER handle=0x000000A1 Size=146 ErrorCode=0 Done=false Capacity=128 "
                    "Text=\"Линия \\\"1\\\"\\r\\n\"");
    EXPECT_EQ(FormatTraceLine(Direction::Message, PM_TICK, 7, {}), "message PM_TICK handle=0x00000007 (no record)");

    const auto tariff = PackOk(Direction::Tariff, TR_RATE_SERVICE, {{"ServiceId", "9"}, {"Duration", "61"}});
    // Built by hand instead of by Pack: 13 bytes in front, then the tariff record. The plug-in's
    // own requests are one byte longer, so the trace must not depend on that byte.
    std::vector<std::uint8_t> request(13 + tariff.size());
    request[0] = std::uint8_t(request.size());
    request[1] = std::uint8_t(request.size() >> 8);
    request[9] = std::uint8_t(tariff.size());
    request[10] = std::uint8_t(tariff.size() >> 8);
    std::copy(tariff.begin(), tariff.end(), request.begin() + 13);
    const std::string nested = FormatTraceLine(Direction::Request, HR_TARIFF_REQUEST, 0, request);
    EXPECT_NE(nested.find("| TR_RATE_SERVICE"), std::string::npos) << nested;
    EXPECT_NE(nested.find("ServiceId=9 Duration=61"), std::string::npos) << nested;
    EXPECT_EQ(nested.find("Notes="), std::string::npos) << nested;  // empty texts are left out
}

}  // namespace
}  // namespace pt::host
