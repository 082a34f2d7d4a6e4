// The headers that open every record: the message header of both directions and the
// tariff header of the records nested in HR_TARIFF_REQUEST.
#include "tools/pt-host/protocol/layout_builders.h"

namespace pt::host::layouts {

// Holds the field lists of the two record headers and puts one in front of a record's own fields.
// Each list is built on first use and handed out by reference. The With functions append to a
// copy, so the shared list stays as it is for records that are shown by their header alone.
const std::vector<FieldLayout>& MessageHeaderFields() {
    static const std::vector<FieldLayout> fields{
        In("Size", 0, 4, FieldKind::I32, "total length as the sender allocated it"),
        Out("ErrorCode", 4, 4, FieldKind::I32, "result code (RC_*)"),
        Out("Done", 8, 1, FieldKind::Bool, "1 when the message succeeded"),
    };
    return fields;
}

const std::vector<FieldLayout>& TariffHeaderFields() {
    // The listed fields cover bytes 0 to 31 of the 48-byte header. The TariffKey preset 4294967295
    // is 0xFFFFFFFF: the low 32 bits read as id -1, and bits 32-35 stay 0 for base 0.
    static const std::vector<FieldLayout> fields{
        In("Size", 0, 4, FieldKind::I32, "total length of the tariff record"),
        In("SubRequest", 4, 4, FieldKind::I32, "TR_* sub-request (Pack sets the layout's code)"),
        In("Reserved", 8, 4, FieldKind::I32, "left 0"),
        In("TariffParam", 12, 4, FieldKind::I32, "always 2147483647", "2147483647"),
        In("TariffKey", 16, 8, FieldKind::I64,
           "bits 0-31 entry id, 32-35 base index (15 = none); lookups send id -1, base 0", "4294967295"),
        InOut("ReplyCode", 24, 4, FieldKind::I32, "tariff result code; preset 1", "1"),
        InOut("ReplyStatus", 28, 4, FieldKind::I32, "0 = success; preset 3", "3"),
    };
    return fields;
}

std::vector<FieldLayout> WithMessageHeader(std::initializer_list<FieldLayout> payload) {
    std::vector<FieldLayout> fields = MessageHeaderFields();
    fields.insert(fields.end(), payload.begin(), payload.end());
    return fields;
}

std::vector<FieldLayout> WithTariffHeader(std::initializer_list<FieldLayout> payload) {
    std::vector<FieldLayout> fields = TariffHeaderFields();
    fields.insert(fields.end(), payload.begin(), payload.end());
    return fields;
}

}  // namespace pt::host::layouts
