// The layout table's own consistency: every code of the C interface has a layout, the
// reference lists each, fields keep inside their record and do not overlap, and the
// offsets shared with the plug-in's own record definitions agree.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "src/plugin/dial_address.h"
#include "src/plugin/message_record.h"
#include "src/plugin/tariff_record.h"
#include "tools/pt-host/protocol/record_layouts.h"

namespace pt::host {
namespace {

// Enum names of the header that are value families inside records, not codes of their own.
bool IsValueFamily(const std::string& name) {
    // Drops names such as PM_PROP_TALK_DURATION while PM_TICK stays. A new value family in the
    // header needs its prefix here, or its names are taken for codes that lack a layout.
    for (const char* prefix : {"PM_RANGE_", "PM_PROP_", "PM_MACRO_KIND_", "HR_CHANNEL_INFO_", "HR_HOST_VALUE_",
                               "HR_SHIFT_", "TR_ACCESS_MODE_"})
        if (name.starts_with(prefix)) return true;
    return false;
}

// "PM_TICK = 0x30016," and the like, read from the header as the compiler sees it.
std::set<std::string> HeaderCodes(const std::string& prefix) {
    // A file that cannot be opened gives empty text and so an empty set, not an error; the size
    // assertion in the first test catches that.
    std::ifstream file(std::string(PT_SOURCE_DIR) + "/include/pt_plugin.h");
    std::stringstream text;
    text << file.rdbuf();
    // Kept in a named string because the regex iterators point into it for the whole loop.
    const std::string content = text.str();
    std::set<std::string> names;
    // Only names followed by an equals sign count, so a mere mention of a code is passed over.
    // From "PM_TICK = 0x30016," the first group takes "PM_TICK".
    const std::regex entry("\\b(" + prefix + "[A-Z0-9_]+)\\s*=");
    for (auto it = std::sregex_iterator(content.begin(), content.end(), entry); it != std::sregex_iterator(); ++it)
        if (!IsValueFamily((*it)[1])) names.insert((*it)[1]);
    return names;
}

std::set<std::string> LayoutNames(Direction direction) {
    std::set<std::string> names;
    for (const RecordLayout& layout : AllLayouts())
        if (layout.direction == direction) names.insert(std::string(layout.name));
    return names;
}

TEST(LayoutTable, EveryCodeOfTheInterfaceHasALayoutAndNoMore) {
    const std::set<std::string> messages = HeaderCodes("PM_");
    const std::set<std::string> requests = HeaderCodes("HR_");
    const std::set<std::string> tariffs = HeaderCodes("TR_");
    ASSERT_GT(messages.size(), 40u);  // the header was found and read
    // Comparing whole sets fails both ways: for a header code without a layout and for a layout
    // whose name the header lacks.
    EXPECT_EQ(LayoutNames(Direction::Message), messages);
    EXPECT_EQ(LayoutNames(Direction::Request), requests);
    EXPECT_EQ(LayoutNames(Direction::Tariff), tariffs);
}

TEST(LayoutTable, TheReferenceListsEveryCodeWithItsFields) {
    std::ostringstream out;
    PrintProtocolReference(out);
    const std::string reference = out.str();
    // The " (" after the name keeps a longer name from standing in for a shorter one:
    // HR_GET_TARIFF_ERROR would otherwise be found inside HR_GET_TARIFF_ERROR_TEXT.
    for (const char* prefix : {"PM_", "HR_", "TR_"})
        for (const std::string& name : HeaderCodes(prefix))
            EXPECT_NE(reference.find(name + " ("), std::string::npos) << name;
    // The match includes the column spacing, so a change to the printed format fails here even
    // when the offsets are right.
    EXPECT_NE(reference.find("    33      4  handle    out     BlankReference"), std::string::npos);
    EXPECT_NE(reference.find("  1166      4  i32       out     ServiceId"), std::string::npos);
}

TEST(LayoutTable, CodeNamesAndLookUpsKeepDirectionsApart) {
    // The same number means different things in each direction.
    EXPECT_EQ(CodeName(Direction::Message, 0x30001), "PM_GET_BLANK_DATA");
    EXPECT_EQ(CodeName(Direction::Request, 0x30001), "HR_GET_ORDER_NUMBER");
    EXPECT_EQ(CodeName(Direction::Request, 0x50001), "HR_TARIFF_REQUEST");
    // A number with no layout in that direction is printed as hex instead of a name.
    EXPECT_EQ(CodeName(Direction::Message, 0x30099), "0x30099");
    EXPECT_EQ(CodeName(Direction::Tariff, 30), "TR_OPEN_SERVICE");
    EXPECT_EQ(FindLayout(Direction::Tariff, 0x30099), nullptr);
}

bool Overlap(const FieldLayout& a, const FieldLayout& b) {
    // Ranges are half-open, so neighbours do not clash: offset 9 with width 4 ends at 13, and a
    // field starting at 13 is clear of it, while one starting at 12 overlaps.
    return a.offset < b.offset + b.width && b.offset < a.offset + a.width;
}

TEST(LayoutTable, FieldsLieInsideTheirRecordAndDoNotOverlap) {
    for (const RecordLayout& layout : AllLayouts()) {
        std::set<std::string_view> names;
        for (std::size_t i = 0; i < layout.fields.size(); ++i) {
            const FieldLayout& field = layout.fields[i];
            // Names must be unique within a record because FieldOf returns the first match and
            // data areas refer to their fields by name.
            EXPECT_TRUE(names.insert(field.name).second) << layout.name << " " << field.name;
            EXPECT_GT(field.width, 0u) << layout.name << " " << field.name;
            // A field may end exactly at the record's size: offset 9 with width 4 just fits a
            // record of 13 bytes.
            EXPECT_LE(field.offset + field.width, layout.size) << layout.name << " " << field.name;
            EXPECT_TRUE(field.role == "in" || field.role == "out" || field.role == "in/out") << layout.name;
            // Starting at i + 1 compares each pair once, which is enough because Overlap gives the
            // same answer in either order.
            for (std::size_t j = i + 1; j < layout.fields.size(); ++j) {
                const FieldLayout& other = layout.fields[j];
                // A reply may reuse the request's bytes: only an in field and an out field share.
                const bool reply_over_request = (field.role == "in" && other.role == "out") ||
                                                (field.role == "out" && other.role == "in");
                if (!reply_over_request) {
                    // A field marked in/out is present in both directions, so it may share bytes
                    // with no other field.
                    EXPECT_FALSE(Overlap(field, other)) << layout.name << ": " << field.name << " and " << other.name;
                }
            }
        }
        for (const DataAreaLayout& area : layout.areas) {
            // Runs after the field loop, when names holds the whole record. An area may leave its
            // offset field empty, but its length field must exist.
            EXPECT_TRUE(names.contains(area.length_field)) << layout.name << " " << area.name;
            if (!area.offset_field.empty()) {
                EXPECT_TRUE(names.contains(area.offset_field)) << layout.name;
            }
        }
    }
}

const FieldLayout& FieldOf(Direction direction, std::int32_t code, std::string_view name) {
    const RecordLayout* layout = FindLayout(direction, code);
    // Stands in for a missing layout or field, so callers can read the result without a null
    // check. It is static because the function returns a reference that must outlive the call.
    static const FieldLayout none{};
    if (!layout) return none;
    for (const FieldLayout& field : layout->fields)
        if (field.name == name) return field;
    return none;
}

TEST(LayoutTable, OffsetsAgreeWithThePluginsOwnRecordDefinitions) {
    using plugin::tMsgHeader;
    using plugin::tTariffHeader;
    EXPECT_TRUE(FindLayout(Direction::Message, PM_TICK)->fields.empty());  // travels without a record
    EXPECT_EQ(FieldOf(Direction::Message, PM_CREATE_BLANK, "ErrorCode").offset, tMsgHeader::kErrorCodeOffset);
    EXPECT_EQ(FieldOf(Direction::Message, PM_CREATE_BLANK, "Done").offset, tMsgHeader::kDoneOffset);
    const struct {
        std::string_view name;
        std::size_t offset;
    } tariff_header[] = {{"SubRequest", tTariffHeader::kSubRequestOffset},
                         {"TariffParam", tTariffHeader::kTariffParamOffset},
                         {"TariffKey", tTariffHeader::kTariffKeyOffset},
                         {"ReplyCode", tTariffHeader::kReplyCodeOffset},
                         {"ReplyStatus", tTariffHeader::kReplyStatusOffset}};
    // Every tariff layout must repeat the common header at the same offsets. The size check allows
    // a record to be longer than the header, but not shorter.
    for (const RecordLayout& layout : AllLayouts()) {
        if (layout.direction != Direction::Tariff) continue;
        for (const auto& [name, offset] : tariff_header)
            EXPECT_EQ(FieldOf(Direction::Tariff, layout.code, name).offset, offset) << layout.name << " " << name;
        EXPECT_GE(layout.size, tTariffHeader::kSize) << layout.name;
    }
    using plugin::tDialAddress;
    // The dial entry starts 10 bytes into the record, while the offsets in tDialAddress count from
    // the entry's own start, so each expected offset is shifted by kEntry.
    constexpr std::size_t kEntry = 10;
    EXPECT_EQ(FieldOf(Direction::Request, HR_CALL_GET_DIAL_ENTRY, "Entry.Number").offset, kEntry + tDialAddress::kNumberOffset);
    EXPECT_EQ(FieldOf(Direction::Request, HR_CALL_GET_DIAL_ENTRY, "Entry.Address").offset,
              kEntry + tDialAddress::kAddressOffset);
    EXPECT_EQ(FieldOf(Direction::Request, HR_CALL_SET_DIAL_ENTRY, "Entry.ShortAddress").width,
              tDialAddress::kShortAddressCapacity + 1);
    // The entry closes the record: its size is exactly the 10 bytes before the entry plus the
    // entry itself, so a field added after it would fail here.
    EXPECT_EQ(FindLayout(Direction::Request, HR_CALL_GET_DIAL_ENTRY)->size, kEntry + tDialAddress::kSize);
}

}  // namespace
}  // namespace pt::host
