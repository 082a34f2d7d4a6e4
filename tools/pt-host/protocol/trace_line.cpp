// One readable line per message or request for the workbench's trace: the code's name, the
// handle and the decoded fields, texts quoted and escaped so the line stays one line, long
// texts and byte runs shortened, empty texts and filler fields left out.
#include <cstdio>
#include <optional>

#include "tools/pt-host/protocol/layout_fields.h"

namespace pt::host {
namespace {

constexpr std::size_t kTextShown = 96;   // characters of a text in the line
constexpr std::size_t kBytesShown = 32;  // hex digits of a byte run in the line

std::optional<FieldKind> KindOf(Direction direction, std::int32_t code, std::string_view name) {
    const RecordLayout* layout = FindLayout(direction, code);
    for (const FieldLayout& field : FieldsFor(direction, layout))
        if (field.name == name) return field.kind;
    if (layout)
        for (const DataAreaLayout& area : layout->areas)
            if (area.name == name) return area.kind;
    return std::nullopt;
}

bool IsFiller(std::string_view name) {
    return name.starts_with("Zero") || name == "Reserved" || name == "Terminator" || name == "Tail";
}

// Cuts after kTextShown characters (UTF-8 sequences kept whole) and escapes quotes and
// control characters.
std::string Quote(std::string_view text) {
    std::string out = "\"";
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const bool starts_character = (c & 0xC0) != 0x80;
        if (starts_character && characters++ == kTextShown) {
            out += "...";
            break;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20 || c == 0x7F) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
            out += buffer;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

std::string ShortBytes(const std::string& hex) {
    if (hex.size() <= kBytesShown) return hex;
    return hex.substr(0, kBytesShown) + "...(" + std::to_string(hex.size() / 2) + " bytes)";
}

// The value as the line shows it; nothing for a field not worth a place.
std::optional<std::string> Shown(std::optional<FieldKind> kind, std::string_view name, const std::string& value) {
    if (IsFiller(name) && (value == "0" || value.empty())) return std::nullopt;
    if (!kind) return value;
    switch (*kind) {
    case FieldKind::Chars:
    case FieldKind::LenText:
        if (value.empty()) return std::nullopt;
        return Quote(value);
    case FieldKind::Char: return value.empty() ? std::string("''") : "'" + value + "'";
    case FieldKind::Bytes:
        if (value.empty()) return std::nullopt;
        return ShortBytes(value);
    default: return value;
    }
}

}  // namespace

std::string FormatTraceLine(Direction direction, std::int32_t code, pt_handle handle,
                            std::span<const std::uint8_t> bytes) {
    char handle_text[24];
    std::snprintf(handle_text, sizeof handle_text, "0x%08X", static_cast<unsigned>(handle));
    std::string line = std::string(DirectionName(direction)) + " " + CodeName(direction, code) + " handle=" + handle_text;
    if (bytes.empty()) return line + " (no record)";
    Direction kind_direction = direction;
    std::int32_t kind_code = code;
    for (const DecodedField& field : Decode(direction, code, bytes)) {
        std::string_view name = field.name;
        if (name == "tariff") {
            line += " | " + field.value;
            continue;
        }
        if (name.starts_with("tariff.")) {
            name.remove_prefix(7);
            kind_direction = Direction::Tariff;
            kind_code = SubRequestOf(TariffRecordOf(bytes).value_or(std::span<const std::uint8_t>{}));
        }
        const std::optional<std::string> shown = Shown(KindOf(kind_direction, kind_code, name), name, field.value);
        if (shown) line += " " + std::string(name) + "=" + *shown;
    }
    return line;
}

}  // namespace pt::host
