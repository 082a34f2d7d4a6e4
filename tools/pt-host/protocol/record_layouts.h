// The record layouts the host and a payment-type module exchange, in one declarative table:
// every host message, every request the module sends and every tariff sub-request record.
// The same table drives packing records from text values, decoding records for the trace and
// printing the protocol reference, so the three can never disagree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "include/pt_plugin.h"

namespace pt::host {

// Host->module message, module->host request, tariff sub-request record (the record that
// travels inside an HR_TARIFF_REQUEST record).
enum class Direction { Message, Request, Tariff };

// U8..F64 are little-endian numbers; DateTime is a double of days since 1899-12-30; Handle a
// 32-bit opaque value; Bool one byte; Chars a zero-terminated char[width]; LenText a length
// byte followed by width - 1 characters; Bytes raw bytes. Texts are Windows-1251 on the wire.
// Bool is one byte, or an int32 0/1 when its width is 4. Char is one byte holding a letter
// ('A', 'B'), shown as the letter.
enum class FieldKind { U8, U16, I32, U32, I64, F64, DateTime, Handle, Bool, Chars, LenText, Bytes, Char };

struct FieldLayout {
    std::string_view name;
    std::size_t offset;
    std::size_t width;
    FieldKind kind;
    std::string_view role;  // "in" set by the sender, "out" by the receiver, "in/out" both
    std::string_view note;
    std::string_view preset = {};  // what the sender puts there unless told otherwise (Pack)
};

// A variable part of a record: `length_field` holds its length (bytes for Chars and Bytes,
// items for I32) and `offset_field` its offset from the record's start; an area without an
// offset field always starts at fixed_offset. It is present when both are above 0.
struct DataAreaLayout {
    std::string_view name;
    std::string_view length_field;
    std::string_view offset_field;
    std::size_t fixed_offset;
    FieldKind kind;  // Chars (a text), Bytes or I32 (an array of int32)
    std::string_view role;
    std::string_view note;
};

struct RecordLayout {
    Direction direction;
    std::int32_t code;
    std::string_view name;     // "PM_CREATE_BLANK"
    std::string_view summary;
    std::size_t size;          // the Size the sender gives; 0: the record is nil
    std::vector<FieldLayout> fields;
    std::vector<DataAreaLayout> areas = {};
};

// The message header every record starts with (Size, ErrorCode, Done); a tariff record keeps
// its Size at offset 0 as well.
inline constexpr std::size_t kRecordHeaderSize = 9;

const std::vector<RecordLayout>& AllLayouts();
const RecordLayout* FindLayout(Direction direction, std::int32_t code);
// "PM_TICK", or "0x30099" when the code has no layout.
std::string CodeName(Direction direction, std::int32_t code);
std::string_view DirectionName(Direction direction);  // "message", "request", "tariff"
std::string_view FieldKindName(FieldKind kind);       // "u8", "i32", "datetime", ...

struct DecodedField {
    std::string name;
    std::string value;  // as text, UTF-8
};

// The layout's fields that lie wholly inside bytes, decoded; a field reaching past the end is
// left out. Then the data areas that are present and wholly inside, and for HR_TARIFF_REQUEST
// the nested tariff record's fields named "tariff.<field>". An unknown code (or a layout with
// no record) decodes to the header fields alone. Never reads outside bytes, whatever they hold.
std::vector<DecodedField> Decode(Direction direction, std::int32_t code, std::span<const std::uint8_t> bytes);

// A record of the layout's size (Size set) with the presets and then the named fields set
// from text values: numbers (decimal, or 0x hex), booleans (true/false/1/0), letters, texts
// given in UTF-8 and stored in Windows-1251, date-times as "YYYY-MM-DD hh:mm:ss", bytes as
// hex pairs. A data area given by name is placed (at its fixed offset, else behind the fixed
// part), the record grows to hold it and its length and offset fields are set unless given.
// Property values (PM_GET/SET_PROPERTY "Value") follow the property id's type. A layout with
// no record packs to an empty record. False + error for an unknown code or field, or a value
// that does not fit the field.
bool Pack(Direction direction, std::int32_t code, const std::map<std::string, std::string>& values,
          std::vector<std::uint8_t>& record, std::string& error);

// The tariff record that travels inside an HR_TARIFF_REQUEST record, if the record holds one
// wholly inside its bytes.
std::optional<std::span<const std::uint8_t>> TariffRecordOf(std::span<const std::uint8_t> request);
// The SubRequest of a tariff record; 0 when the record is too short to hold it.
std::int32_t SubRequestOf(std::span<const std::uint8_t> tariff_record);

// Every message, request and tariff sub-request: code, summary, size, fields with offsets,
// widths, kinds, roles and notes.
void PrintProtocolReference(std::ostream& out);

// One readable line: direction, code name, handle and the decoded fields. A request that
// carries a tariff record shows the sub-request and its fields too.
std::string FormatTraceLine(Direction direction, std::int32_t code, pt_handle handle,
                            std::span<const std::uint8_t> bytes);

}  // namespace pt::host
