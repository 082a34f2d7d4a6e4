// Short hands for writing the layout tables: the headers every record starts with and one
// field per call, so each table row reads like the protocol's own description.
#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "tools/pt-host/protocol/record_layouts.h"

namespace pt::host::layouts {

inline FieldLayout In(std::string_view name, std::size_t offset, std::size_t width, FieldKind kind,
                      std::string_view note = {}, std::string_view preset = {}) {
    return {name, offset, width, kind, "in", note, preset};
}
inline FieldLayout Out(std::string_view name, std::size_t offset, std::size_t width, FieldKind kind,
                       std::string_view note = {}) {
    return {name, offset, width, kind, "out", note, {}};
}
inline FieldLayout InOut(std::string_view name, std::size_t offset, std::size_t width, FieldKind kind,
                         std::string_view note = {}, std::string_view preset = {}) {
    return {name, offset, width, kind, "in/out", note, preset};
}

// Size, ErrorCode and Done, then the given payload fields.
std::vector<FieldLayout> WithMessageHeader(std::initializer_list<FieldLayout> payload);
// The 48-byte tariff header, then the given fields.
std::vector<FieldLayout> WithTariffHeader(std::initializer_list<FieldLayout> payload);
// The header fields alone, for records the table does not know.
const std::vector<FieldLayout>& MessageHeaderFields();
const std::vector<FieldLayout>& TariffHeaderFields();

// The tables, one per direction.
std::vector<RecordLayout> MessageLayouts();
std::vector<RecordLayout> RequestLayouts();
std::vector<RecordLayout> TariffLayouts();

}  // namespace pt::host::layouts
