// The protocol reference for integrators: every message, request and tariff sub-request
// with its Size and its fields (offset, width, kind, role, note), printed from the table.
#include <cstdio>
#include <ostream>

#include "tools/pt-host/protocol/layout_builders.h"

namespace pt::host {
namespace {

// Prints the layout table as plain text. PrintProtocolReference writes an introduction and three
// sections, PrintSection picks the layouts of one direction, and PrintLayout writes a layout's
// heading, its fields through Row and its data areas. The rows come from the table that decoding
// also uses, so a changed layout shows up in both.
std::string Row(std::size_t offset, std::size_t width, std::string_view kind, std::string_view role,
                std::string_view name, std::string_view note) {
    char buffer[96];
    // The precision arguments are needed because a string_view need not end in a zero. Name and
    // note are added outside the buffer, so long ones are not cut at its 96 bytes.
    std::snprintf(buffer, sizeof buffer, "  %6zu %6zu  %-9.*s %-7.*s ", offset, width, int(kind.size()), kind.data(),
                  int(role.size()), role.data());
    std::string row = buffer + std::string(name);
    if (!note.empty()) row += "  -- " + std::string(note);
    return row;
}

void PrintLayout(std::ostream& out, const RecordLayout& layout) {
    char code[16];
    // Pads to five hex digits: code 23 prints as 0x00017, with the decimal form after it.
    std::snprintf(code, sizeof code, "0x%05X", static_cast<unsigned>(layout.code));
    out << layout.name << " (" << code << ", " << layout.code << "): " << layout.summary << "\n";
    if (layout.size == 0) {
        out << "  no record\n\n";
        return;
    }
    out << "  Size " << layout.size << "\n";
    out << "  offset  width  kind      role    field\n";
    for (const FieldLayout& field : layout.fields) {
        out << Row(field.offset, field.width, FieldKindName(field.kind), field.role, field.name, field.note);
        if (!field.preset.empty()) out << " [sent as " << field.preset << "]";
        out << "\n";
    }
    for (const DataAreaLayout& area : layout.areas) {
        out << "  area " << area.name << " (" << FieldKindName(area.kind) << ", " << area.role << "): length in "
            << area.length_field << ", ";
        // An empty offset field means a fixed place, as for the Values of PM_INT_LIST at 18.
        if (area.offset_field.empty())
            out << "at " << area.fixed_offset;
        else
            out << "offset in " << area.offset_field;
        if (!area.note.empty()) out << "  -- " << area.note;
        out << "\n";
    }
    out << "\n";
}

void PrintSection(std::ostream& out, Direction direction, std::string_view title) {
    out << "== " << title << " ==\n\n";
    // Scans the whole table once per section and keeps its order.
    for (const RecordLayout& layout : AllLayouts())
        if (layout.direction == direction) PrintLayout(out, layout);
}

}  // namespace

void PrintProtocolReference(std::ostream& out) {
    // The header sizes and text rules are written out here, not taken from the table, so a change
    // to a header must be repeated in this text.
    out << "Host protocol reference. Records are packed little-endian byte blocks; messages and\n"
           "requests start with the 9-byte header (Size, ErrorCode, Done), tariff records with the\n"
           "48-byte tariff header. Roles: in = set by the sender, out = set by the receiver.\n"
           "Texts are Windows-1251; char[n] holds n - 1 characters and a zero, lentext[n] a length\n"
           "byte and n characters; date-times are days since 1899-12-30 (8-byte double).\n\n";
    PrintSection(out, Direction::Message, "Messages (host -> module, PT_ProcessMessage)");
    PrintSection(out, Direction::Request, "Requests (module -> host, host callback)");
    PrintSection(out, Direction::Tariff, "Tariff sub-requests (the tariff record inside HR_TARIFF_REQUEST)");
}

}  // namespace pt::host
