// Every property a host reads: each id of the protocol answers with a value of its width
// (texts zero-terminated) inside the room given, refuses a room too small with code 7 and
// the size it needs, and every other id answers 6 without touching the value area.
#include <map>

#include "tools/pt-host/validate/checks.h"

namespace pt::host {

namespace {

// tBlankProperty
constexpr std::size_t kId = 9;
constexpr std::size_t kValueSize = 13;
constexpr std::size_t kValueOffset = 17;
constexpr std::size_t kValue = 21;
constexpr std::int32_t kRoom = 64;

// The letter the letter-value properties read from byte 4 of the value area.
constexpr std::size_t kLetterAt = 4;
constexpr std::uint8_t kLetter = 'A';

constexpr std::int32_t kText = -1;

// Readable property ids and the width of their value (kText: a zero-terminated text).
const std::map<std::int32_t, std::int32_t>& ReadableProperties() {
    static const std::map<std::int32_t, std::int32_t> widths = {
        {PM_PROP_PROC_TIME, 8},      {PM_PROP_TAG, 4},          {PM_PROP_TALK_DURATION, 4},
        {PM_PROP_MAX_DURATION, 4},   {PM_PROP_SHOWN_IN_FORM, 4}, {PM_PROP_CALL_LETTERS, kText},
        {PM_PROP_EXTRA1, 4},         {PM_PROP_EXTRA2, 4},       {PM_PROP_TEXT1, kText},
        {PM_PROP_TEXT2, kText},      {PM_PROP_COST, 8},         {PM_PROP_STATUS, 4},
        {PM_PROP_ORDER_DURATION, 4}, {PM_PROP_EXEC_TIME, 8},    {PM_PROP_LETTER_VALUE_A, kText},
        {PM_PROP_LETTER_VALUE_B, kText},
    };
    return widths;
}

// Ids that are no property to read: below the first, the set-only session handle, above the last.
constexpr std::int32_t kNotReadable[] = {0, 1, PM_PROP_SESSION_HANDLE, PM_PROP_LETTER_VALUE_B + 1};

struct PropertyAnswer {
    ModuleAnswer answer;
    std::int32_t value_size = 0;
    std::string area;  // the value area after the call
};

PropertyAnswer Read(CheckContext& context, pt_handle blank, std::int32_t id, std::int32_t room) {
    GuardedRecord record(kValue + std::size_t(kRoom));
    const base::RecordView view = record.View();
    view.SetI32(kId, id);
    view.SetI32(kValueSize, room);
    view.SetI32(kValueOffset, std::int32_t(kValue));
    view.SetU8(kValue + kLetterAt, kLetter);
    PropertyAnswer result;
    result.answer = context.Send(blank, PM_GET_PROPERTY, record);
    result.value_size = view.I32(kValueSize);
    result.area = record.Text(kValue, std::size_t(kRoom));
    return result;
}

std::string Untouched() {
    std::string area(std::size_t(kRoom), '\0');
    area[kLetterAt] = char(kLetter);
    return area;
}

void CheckReadable(CheckContext& context, pt_handle blank, std::int32_t id, std::int32_t width) {
    const std::string what = "property " + std::to_string(id);
    context.Step("PM_GET_PROPERTY " + std::to_string(id));
    const PropertyAnswer read = Read(context, blank, id, kRoom);
    context.Expect(read.answer, true, RC_OK, what);
    if (width == kText) {
        context.Require(read.value_size >= 0 && read.value_size < kRoom,
                        what + ": a text of " + std::to_string(read.value_size) + " bytes in a room of 64");
        context.Require(read.area[std::size_t(read.value_size)] == '\0',
                        what + ": the text is not zero-terminated at its size");
    } else {
        context.Require(read.value_size == width, what + ": a value of " + std::to_string(read.value_size) +
                                                      " bytes, the protocol gives " + std::to_string(width));
    }

    context.Step("PM_GET_PROPERTY " + std::to_string(id) + " with no room");
    const PropertyAnswer tight = Read(context, blank, id, 0);
    context.Expect(tight.answer, false, RC_RECORD_TOO_SMALL, what + " with no room");
    context.Require(tight.value_size == read.value_size,
                    what + " with no room: says it needs " + std::to_string(tight.value_size) + " bytes, " +
                        std::to_string(read.value_size) + " before");
    context.Require(tight.area == Untouched(), what + " with no room: wrote into the value area");
}

void CheckNotReadable(CheckContext& context, pt_handle blank, std::int32_t id) {
    const std::string what = "property " + std::to_string(id);
    context.Step("PM_GET_PROPERTY " + std::to_string(id));
    const PropertyAnswer read = Read(context, blank, id, kRoom);
    context.Expect(read.answer, false, RC_UNKNOWN_PROPERTY, what);
    context.Require(read.value_size == kRoom && read.area == Untouched(), what + ": touched the value area");
}

}  // namespace

std::string PropertiesCheck(CheckContext& context) {
    context.Start();
    const pt_handle blank = context.CreateBlank();
    for (const auto& [id, width] : ReadableProperties()) CheckReadable(context, blank, id, width);
    for (std::int32_t id : kNotReadable) CheckNotReadable(context, blank, id);
    context.DestroyBlank(blank);
    context.Stop();
    return std::to_string(ReadableProperties().size()) +
           " read (2-9, 11-18), none without room (7); 0, 1, 10, 19 answered 6";
}

}  // namespace pt::host
