// PM_GET_PROPERTY and PM_SET_PROPERTY: one property of the blank in the value area of a
// tBlankProperty record. Reading a property allocates nothing for the scalar ids: the host
// polls them.
#include <array>
#include <cstring>

#include "src/blank/blank_messages.h"
#include "src/blank/rmt_blank.h"
#include "src/plugin/caught_exception.h"
#include "src/plugin/message_record.h"

namespace pt::blank {

namespace {

using tProp = tBlankProperty;

// Ids form one contiguous range, so a new readable id must fall inside it and also get a case in
// GetProperty. The session handle lies within the range but can only be set, so it is cut out
// here.
bool IsGettable(std::int32_t id) { return id >= PM_PROP_PROC_TIME && id <= PM_PROP_LETTER_VALUE_B && id != PM_PROP_SESSION_HANDLE; }

// Three of these ids can also be read as plain integers, the session handle is write-only, and the
// letter value carries its letter along with the number.
bool IsSettable(std::int32_t id) {
    return id == PM_PROP_TALK_DURATION || id == PM_PROP_EXTRA1 || id == PM_PROP_EXTRA2 ||
           id == PM_PROP_SESSION_HANDLE || id == PM_PROP_LETTER_VALUE_A;
}

// A value area the host announces must lie inside its record; an area without room or
// without an offset is never written, so it needs no check.
bool AreaInsideRecord(const base::RecordView& record, std::int32_t room, std::int32_t offset) {
    // Leaving such an area to pass lets the writers answer it themselves: without room they report
    // the size needed, and without an offset they report the size and copy nothing.
    if (room <= 0 || offset <= 0) return true;
    return record.ContainsArea(room, offset);
}

// The writer of 4- and 8-byte values.
bool WriteScalar(const base::RecordView& record, const void* value, std::size_t size, std::int32_t* rc) {
    // The room has to be read before the next lines overwrite the same field with the size the
    // value needs. A host that offers 4 bytes for a double gets RC_RECORD_TOO_SMALL and finds 8 in
    // that field, so it can ask again with enough room.
    const std::int32_t room = record.I32(tProp::kValueSizeOffset);
    const std::int32_t offset = record.I32(tProp::kValueOffsetOffset);
    record.SetI32(tProp::kValueSizeOffset, std::int32_t(size));
    if (room < std::int32_t(size)) {
        plugin::SetResult(rc, RC_RECORD_TOO_SMALL);
        return false;
    }
    // An offset of zero or less skips the copy but still ends in RC_OK, as long as the announced
    // room was large enough.
    if (size > 0 && offset > 0) std::memcpy(record.Bytes(std::size_t(offset), size).data(), value, size);
    plugin::SetResult(rc, RC_OK);
    return true;
}

// Encodes the value through a RecordView over a local buffer, so it gets the same byte layout as
// the other integers of the record, then leaves room, offset and result to WriteScalar.
bool WriteInt(const base::RecordView& record, std::int32_t value, std::int32_t* rc) {
    std::array<std::uint8_t, 4> bytes{};
    base::RecordView(bytes.data(), bytes.size()).SetI32(0, value);
    return WriteScalar(record, bytes.data(), bytes.size(), rc);
}

bool WriteDouble(const base::RecordView& record, double value, std::int32_t* rc) {
    std::array<std::uint8_t, 8> bytes{};
    base::RecordView(bytes.data(), bytes.size()).SetF64(0, value);
    return WriteScalar(record, bytes.data(), bytes.size(), rc);
}

// The writer of texts: the room must leave space for the terminating zero.
bool WriteText(const base::RecordView& record, std::string_view text, std::int32_t* rc) {
    const std::int32_t room = record.I32(tProp::kValueSizeOffset);
    const std::int32_t offset = record.I32(tProp::kValueOffsetOffset);
    record.SetI32(tProp::kValueSizeOffset, std::int32_t(text.size()));
    // Equality is refused because the zero needs a byte of its own: a text of 5 characters needs a
    // room of 6, and an empty text a room of 1. The size reported back is 5, without the zero, so
    // a host that retries must add one.
    if (room <= std::int32_t(text.size())) {
        plugin::SetResult(rc, RC_RECORD_TOO_SMALL);
        return false;
    }
    if (offset > 0) {
        // The span covers the text and its zero. The copy is skipped for an empty text, whose data
        // pointer may be null and must then not reach memcpy.
        const std::span<std::uint8_t> area = record.Bytes(std::size_t(offset), text.size() + 1);
        if (!text.empty()) std::memcpy(area.data(), text.data(), text.size());
        area[text.size()] = 0;
    }
    plugin::SetResult(rc, RC_OK);
    return true;
}

// The letter a letter value is asked for, at byte 4 of the value area; none when the area
// does not hold it.
char LetterAsked(const base::RecordView& record, std::int32_t room, std::int32_t offset) {
    // Tested before the read because byte 4 exists only in an area of at least five bytes; the
    // '\0' then goes to the getter as the letter.
    if (offset <= 0 || room < std::int32_t(kLetterValueSize)) return '\0';
    return char(record.U8(std::size_t(offset) + kLetterValueLetterOffset));
}

// Sends the five bytes through WriteText, so a zero follows them and the room must be at least 6,
// while the size reported is 5. The view is built with an explicit length because the integer may
// contain zero bytes that would otherwise end the text early.
bool WriteLetterValue(const base::RecordView& record, std::int32_t value, char letter, std::int32_t* rc) {
    std::array<char, kLetterValueSize> bytes{};
    base::RecordView(bytes.data(), bytes.size()).SetI32(0, value);
    bytes[kLetterValueLetterOffset] = letter;
    return WriteText(record, std::string_view(bytes.data(), bytes.size()), rc);
}

}  // namespace

// Checks the id, then the value area, and only then calls the getter, so a bad request costs no
// host query. The result is preset to RC_UNKNOWN_PROPERTY, which the early return and the default
// case rely on; the writers replace it on every path they take.
bool tRMTBlank::GetProperty(const base::RecordView& record, std::int32_t* rc) {
    plugin::SetResult(rc, RC_UNKNOWN_PROPERTY);
    const std::int32_t id = record.I32(tProp::kPropertyIdOffset);
    if (!IsGettable(id)) return false;
    const std::int32_t room = record.I32(tProp::kValueSizeOffset);
    const std::int32_t offset = record.I32(tProp::kValueOffsetOffset);
    if (!AreaInsideRecord(record, room, offset)) {
        plugin::SetResult(rc, RC_RECORD_TOO_SMALL);
        return false;
    }
    try {
        switch (id) {
        case PM_PROP_PROC_TIME:
            return WriteDouble(record, GetProcTime(), rc);
        case PM_PROP_TAG:
            return WriteInt(record, GetTag(), rc);
        case PM_PROP_TALK_DURATION:
            return WriteInt(record, GetTalkDuration(), rc);
        case PM_PROP_MAX_DURATION:
            return WriteInt(record, GetMaxDuration(), rc);
        case PM_PROP_SHOWN_IN_FORM:
            return WriteInt(record, IsShownInForm() ? 1 : 0, rc);
        case PM_PROP_CALL_LETTERS:
            return WriteText(record, GetCallLetters(), rc);
        case PM_PROP_EXTRA1:
            return WriteInt(record, GetExtra1(), rc);
        case PM_PROP_EXTRA2:
            return WriteInt(record, GetExtra2(), rc);
        case PM_PROP_TEXT1:
            return WriteText(record, GetPropertyText1(), rc);
        case PM_PROP_TEXT2:
            return WriteText(record, GetPropertyText2(), rc);
        case PM_PROP_COST:
            // The cost is kept as a whole number of ten-thousandths and leaves as a double: 12500
            // becomes 1.25.
            return WriteDouble(record, double(GetCost()) / 10000.0, rc);
        case PM_PROP_STATUS:
            return WriteInt(record, GetStatus(), rc);
        case PM_PROP_ORDER_DURATION:
            return WriteInt(record, GetOrderDuration(), rc);
        case PM_PROP_EXEC_TIME:
            return WriteDouble(record, GetExecTime(), rc);
        case PM_PROP_LETTER_VALUE_A: {
            // The value area is input and output here. The letter must be taken out before
            // WriteLetterValue overwrites the area, and the same letter is written back behind the
            // value.
            const char letter = LetterAsked(record, room, offset);
            return WriteLetterValue(record, GetLetterValueA(letter), letter, rc);
        }
        case PM_PROP_LETTER_VALUE_B: {
            const char letter = LetterAsked(record, room, offset);
            return WriteLetterValue(record, GetLetterValueB(letter), letter, rc);
        }
        default:
            return false;
        }
    } catch (const base::RecordRangeError&) {
        // A field or area outside the record surfaces as an exception from the view; it is logged
        // with the property id and turned into a result code, so it does not reach the caller.
        plugin::LogCaughtException("property", id);
        plugin::SetResult(rc, RC_BAD_RECORD);
        return false;
    }
}

// All checks come before the switch, so a refused request changes no field of the blank. The value
// size field is not consulted: the id alone decides how many bytes are read.
bool tRMTBlank::SetProperty(const base::RecordView& record, std::int32_t* rc) {
    const std::int32_t offset = record.I32(tProp::kValueOffsetOffset);
    if (offset < 1) {
        plugin::SetResult(rc, RC_BAD_RECORD);
        return false;
    }
    const std::int32_t id = record.I32(tProp::kPropertyIdOffset);
    if (!IsSettable(id)) {
        plugin::SetResult(rc, RC_UNKNOWN_PROPERTY);
        return false;
    }
    const std::size_t at = std::size_t(offset);
    const std::size_t needed = id == PM_PROP_LETTER_VALUE_A ? kLetterValueSize : 4;
    // With an offset of 21, a letter value needs bytes 21 to 25 and every other settable id bytes
    // 21 to 24.
    if (!record.Contains(at, needed)) {
        plugin::SetResult(rc, RC_RECORD_TOO_SMALL);
        return false;
    }
    switch (id) {
    case PM_PROP_TALK_DURATION:
        SetTalkDuration(record.I32(at));
        break;
    case PM_PROP_EXTRA1:
        SetExtra1(record.I32(at));
        break;
    case PM_PROP_EXTRA2:
        SetExtra2(record.I32(at));
        break;
    case PM_PROP_SESSION_HANDLE:
        // Later GetSession calls look the session up under this handle, and with it the session
        // call and the session brackets.
        SessionHandle = record.U32(at);
        break;
    default:
        // Only the letter value gets here, because IsSettable lets no other id without a case
        // through. A new settable id needs its own case, or it would be stored as a letter value
        // after a length check for four bytes.
        SetLetterValueA(char(record.U8(at + kLetterValueLetterOffset)), record.I32(at));
        break;
    }
    plugin::SetResult(rc, RC_OK);
    return true;
}

}  // namespace pt::blank
