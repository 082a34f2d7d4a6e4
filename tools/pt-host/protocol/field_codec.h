// Turning one field's bytes into readable text and text back into the field's bytes, by
// the field's kind. Texts are Windows-1251 on the wire and UTF-8 here; date-times are
// shown as "YYYY-MM-DD hh:mm:ss".
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "tools/pt-host/protocol/record_layouts.h"

namespace pt::host {

// The field's bytes (exactly its width) as text.
std::string FormatField(FieldKind kind, std::span<const std::uint8_t> bytes);
// Writes text into the field's bytes (exactly its width, zero-filled first); false + error
// when the text is no value of the kind or does not fit.
bool ParseField(FieldKind kind, std::string_view text, std::span<std::uint8_t> bytes, std::string& error);

// Little-endian unsigned value of up to 8 bytes.
std::uint64_t ReadLittleEndian(std::span<const std::uint8_t> bytes);
void WriteLittleEndian(std::span<std::uint8_t> bytes, std::uint64_t value);

// A whole number as a record field takes it: decimal with an optional sign, or 0x hex.
bool ParseInteger(std::string_view text, std::int64_t& value);

std::string FormatDateTime(double value);
// "YYYY-MM-DD hh:mm:ss", "YYYY-MM-DD", or a plain number of days.
bool ParseDateTime(std::string_view text, double& value);

}  // namespace pt::host
