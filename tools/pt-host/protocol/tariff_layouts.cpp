// The tariff records that travel inside HR_TARIFF_REQUEST, one per sub-request: the 48-byte
// tariff header, then the request's fields ("in", set by the module) and the reply's ("out",
// set by the tariff subsystem). Texts are char[n] areas, cut to n - 1 characters.
#include "tools/pt-host/protocol/layout_builders.h"

namespace pt::host::layouts {
namespace {

using K = FieldKind;

// Payload offsets count from the start of the tariff record, not of the request around it, so the
// first byte behind the header is 48. No areas are passed, so Pack never lengthens such a record
// and its Size is the size given here. As in the request table, names and notes are kept as views
// and must be literals.
RecordLayout Tar(std::int32_t code, std::string_view name, std::string_view summary, std::size_t size,
                 std::initializer_list<FieldLayout> payload) {
    return {Direction::Tariff, code, name, summary, size, WithTariffHeader(payload)};
}

// The field takes 65 bytes, 64 characters and a zero, so Number(56) ends at 121. Whatever follows
// has its own fixed offset and does not move when this one does.
FieldLayout Number(std::size_t offset) { return In("Number", offset, 65, K::Chars, "char[65]"); }
// Notes takes 1025 bytes, so Notes(133) ends at 1158. The next named field often starts 4 bytes
// later, as at 1162 in TR_SERVICES_PRICE; those bytes have no field, and Pack leaves them zero.
FieldLayout Notes(std::size_t offset) { return In("Notes", offset, 1025, K::Chars, "service notes, char[1025]"); }

// A list reply: 101 items of one size from 56, each with its own int32 size at 0, the id at
// 4 and the name at 8.
RecordLayout List(std::int32_t code, std::string_view name, std::string_view summary, std::size_t item_size,
                  std::string_view items_note) {
    // ListCount and ListOffset lie inside the 48-byte header, unlike other payload fields. The
    // capacity sent is 100 while the area has room for 101 items, so the two numbers differ on
    // purpose of the layout and should not be merged: 45-byte items give 56 + 101 x 45 = 4601
    // bytes, 269-byte items 27225. Items is one raw field, so the trace shows bytes and not single
    // entries.
    return Tar(code, name, summary, 56 + 101 * item_size,
               {InOut("ListCount", 32, 4, K::I32, "capacity in, item count out", "100"),
                In("ListOffset", 36, 4, K::I32, "offset of the first item", "56"),
                InOut("Items", 56, 101 * item_size, K::Bytes, items_note)});
}

// Records that look something up without a service or an account in their fields. The two lists
// share one shape and differ only in the size of an item.
std::vector<RecordLayout> LookupRecords() {
    // In TR_CONVERT_NUMBER the four texts stand 69 bytes apart, 65 of text and 4 without a field:
    // 125, 194, 263, 332, and 332 + 69 = 401 is the size. The order in the record is prefix,
    // second form, first form, third form, so taking the replacements by position would swap the
    // first two.
    return {
        Tar(TR_CONVERT_NUMBER, "TR_CONVERT_NUMBER", "the prefix of a number and its three replacements", 401,
            {In("ZoneId", 48, 4, K::I32, "input zone"), In("Zero", 52, 4, K::I32), Number(56),
             In("Zero2", 121, 4, K::I32), Out("Prefix", 125, 65, K::Chars, "char[65]"),
             Out("Form2Prefix", 194, 65, K::Chars, "replaces the prefix in the second form"),
             Out("Form1Prefix", 263, 65, K::Chars, "replaces the prefix in the first form"),
             Out("Form3Prefix", 332, 65, K::Chars, "replaces the prefix in the third form")}),
        List(TR_LIST_CURRENCIES, "TR_LIST_CURRENCIES", "the currencies", 45,
             "items of 45 bytes: 0 int32 size 45, 4 int32 id, 8 char[33] name"),
        Tar(TR_GET_NUMBER_KIND, "TR_GET_NUMBER_KIND", "the kind of a number", 226,
            {Number(48), In("Zero", 113, 4, K::I32), Out("Kind", 117, 4, K::I32),
             Out("Text", 121, 101, K::Chars, "char[101]")}),
        List(TR_LIST_INPUT_ZONES, "TR_LIST_INPUT_ZONES", "the input zones", 269,
             "items of 269 bytes: 0 int32 size 269, 4 int32 id, 8 char[257] name"),
    };
}

// Records for identifying a caller, working with an account and asking for limits and prices. They
// have no list fields in the header; where a record carries an array or a separate value, its own
// fields give the offset.
std::vector<RecordLayout> SessionRecords() {
    // Offset presets must follow the fields they point to: in TR_CALL_PRICE, 1186, 1194 and 1198
    // are the places of Time, Duration and Price, and 1198 + 8 = 1206 is the size.
    // TR_NOTE_CATALOGUE has room for exactly its capacity, 60 + 100 x 76 = 7660. TR_BATCH_QUERY
    // repeats one item of 1110 bytes: 80 + 1110 = 1190 starts the second, 1190 + 1110 = 2300 ends
    // the record, so a field changed in one item must change by the same offset in the other.
    // ItemCount has no preset, so it packs as 0 unless given.
    return {
        Tar(TR_IDENTIFY, "TR_IDENTIFY", "identify the account and input zone of a call", 263,
            {In("Time", 48, 8, K::DateTime), In("FourthValue", 56, 4, K::I32), In("Channel", 60, 4, K::I32),
             In("CallerNumber", 64, 33, K::Chars, "char[33]"), In("ThirdValue", 101, 4, K::I32),
             In("SecondValue", 105, 4, K::I32), In("Text", 109, 65, K::Chars, "char[65]"),
             In("FirstValue", 178, 4, K::I32), Out("ZoneId", 182, 4, K::I32),
             Out("NumberText", 190, 65, K::Chars, "the number found, char[65]")}),
        Tar(TR_ACCOUNT_ACCESS, "TR_ACCOUNT_ACCESS", "open the account for work (mode 0) or viewing (mode 1)", 137,
            {In("Time", 48, 8, K::DateTime), In("Mode", 56, 4, K::I32, "0 active, 1 view"),
             In("PaymentType", 60, 4, K::I32, "payment type id (8)"),
             In("AreaSize", 109, 4, K::I32, {}, "4"), In("AreaLength", 113, 4, K::I32, {}, "4"),
             In("AreaOffset", 117, 4, K::I32, "offset of the area at 133", "133"), In("Area", 133, 4, K::I32)}),
        Tar(TR_ACCOUNT_INFO, "TR_ACCOUNT_INFO", "the account's balance, type and last service", 109,
            {Out("Balance", 52, 8, K::I64, "1/10000 currency units"), Out("CurrencyId", 60, 4, K::I32),
             Out("AccountType", 64, 4, K::I32, "0 debit, 1 credit, 2 unlimited"),
             Out("HasLastService", 68, 1, K::U8), Out("LastServiceType", 73, 4, K::I32, "11 automatic, 12 order"),
             Out("LastServiceTime", 77, 8, K::DateTime), Out("LastServicePayment", 85, 8, K::I64, "1/10000 units"),
             Out("LastServiceCurrency", 93, 4, K::I32)}),
        Tar(TR_NOTE_CATALOGUE, "TR_NOTE_CATALOGUE", "the catalogue of service notes", 7660,
            {In("Argument", 48, 4, K::I32), InOut("Count", 52, 4, K::I32, "capacity in, item count out", "100"),
             In("ItemOffset", 56, 4, K::I32, "offset of the first item", "60"),
             InOut("Items", 60, 7600, K::Bytes,
                   "100 items of 76 bytes: 0 int32 size 76, 4 uint16 group, 8 char[12] code, 24 char[48] descriptor")}),
        Tar(TR_QUERY_LIMIT, "TR_QUERY_LIMIT", "the limit for a number and notes", 1174,
            {In("Argument", 48, 4, K::I32), In("Time", 52, 8, K::DateTime, "to the middle of the minute"), Notes(60),
             Number(1089), In("FirstValue", 1158, 4, K::I32), Out("Limit", 1162, 4, K::I32),
             In("SecondValue", 1170, 4, K::I32)}),
        Tar(TR_CALL_PRICE, "TR_CALL_PRICE", "the price of a call", 1206,
            {In("Argument", 48, 4, K::I32, "service type"), In("FirstValue", 52, 4, K::I32), Number(56), Notes(125),
             In("One1", 1162, 4, K::I32, {}, "1"), In("One2", 1166, 4, K::I32, {}, "1"),
             In("SecondValue", 1170, 4, K::I32), In("TimeOffset", 1174, 4, K::I32, {}, "1186"),
             In("DurationOffset", 1178, 4, K::I32, {}, "1194"), In("PriceOffset", 1182, 4, K::I32, {}, "1198"),
             In("Time", 1186, 8, K::DateTime, "to the middle of the minute"), In("Duration", 1194, 4, K::I32),
             InOut("Price", 1198, 8, K::I64, "-10000 in; 1/10000 currency units out", "-10000")}),
        Tar(TR_SERVICES_PRICE, "TR_SERVICES_PRICE", "the price of the order's services", 1190,
            {In("KeyId", 48, 4, K::I32, "id part of the TariffKey"), In("Argument", 52, 4, K::I32, "service type"),
             In("Time", 56, 8, K::DateTime, "to the middle of the minute"), Number(64), Notes(133),
             In("FirstValue", 1162, 4, K::I32), In("SecondValue", 1166, 4, K::I32),
             Out("Price", 1178, 8, K::I64, "1/10000 currency units")}),
        Tar(TR_BATCH_QUERY, "TR_BATCH_QUERY", "a query over up to two items", 2300,
            {In("KeyId", 48, 4, K::I32), In("Argument", 52, 4, K::I32), In("Time", 56, 8, K::DateTime),
             Out("Result", 64, 4, K::I32), In("ItemCount", 72, 4, K::I32, "0, 1 or 2"),
             In("ItemOffset", 76, 4, K::I32, "offset of the first item", "80"),
             In("Item1.Size", 80, 4, K::I32, {}, "1110"), In("Item1.Number", 84, 65, K::Chars),
             In("Item1.Notes", 153, 1025, K::Chars), In("Item1.FirstValue", 1182, 4, K::I32),
             In("Item1.SecondValue", 1186, 4, K::I32), In("Item2.Size", 1190, 4, K::I32, {}, "1110"),
             In("Item2.Number", 1194, 65, K::Chars), In("Item2.Notes", 1263, 1025, K::Chars),
             In("Item2.FirstValue", 2292, 4, K::I32), In("Item2.SecondValue", 2296, 4, K::I32)}),
    };
}

// The records of a tariffed service from opening to closing. ServiceId is part of the reply in
// TR_OPEN_SERVICE, at 1166, and is set by the module at 48 in the other three.
std::vector<RecordLayout> ServiceRecords() {
    // Equal names do not mean equal places: Charge is at 1126 in TR_RATE_SERVICE and at 1105 in
    // TR_CLOSE_SERVICE, and StartTime at 56 or 68, so fields must be found by sub-request and
    // name. Final is a single byte, which puts LastRatedTime at the odd offset 65 and Notes at 73.
    // The sizes also count bytes behind the last field: ZeroArea ends at 1165, while
    // TR_CLOSE_SERVICE is 1270 long.
    return {
        Tar(TR_OPEN_SERVICE, "TR_OPEN_SERVICE", "open a tariffed service", 1328,
            {In("Mode", 48, 4, K::I32, "2 caller side, 0 called side"), In("ServiceType", 52, 4, K::I32),
             In("StartTime", 56, 8, K::DateTime, "to the second"), Number(64), Notes(133),
             In("Channel", 1162, 4, K::I32), Out("ServiceId", 1166, 4, K::I32),
             Out("RateInterval", 1170, 4, K::I32, "seconds"), Out("TariffValue1", 1174, 4, K::I32),
             Out("TariffValue2", 1178, 4, K::I32), Out("Allowance", 1182, 4, K::I32, "negative: cannot pay"),
             In("Name", 1190, 65, K::Chars, "char[65]")}),
        Tar(TR_START_SERVICE, "TR_START_SERVICE", "start a service", 1194,
            {In("ServiceId", 48, 4, K::I32), In("StampTime", 52, 8, K::DateTime, "-1.0 with the start flag, else now"),
             In("Channel", 60, 4, K::I32), In("Zero", 64, 4, K::I32),
             In("StartTime", 68, 8, K::DateTime, "to the second"), In("SecondValue", 76, 4, K::I32), Number(80),
             Notes(149), Out("TariffValue1", 1178, 4, K::I32), Out("TariffValue2", 1182, 4, K::I32),
             Out("Allowance", 1186, 4, K::I32)}),
        Tar(TR_RATE_SERVICE, "TR_RATE_SERVICE", "rate a service for its duration so far", 1146,
            {In("ServiceId", 48, 4, K::I32), In("Duration", 52, 4, K::I32, "seconds"),
             In("RateTime", 56, 8, K::DateTime, "now to the second"), In("Final", 64, 1, K::Bool),
             In("LastRatedTime", 65, 8, K::DateTime), Notes(73), In("Extra", 1102, 4, K::I32),
             Out("TariffValue1", 1110, 4, K::I32), Out("TariffValue2", 1114, 4, K::I32),
             Out("Allowance", 1118, 4, K::I32), Out("Charge", 1126, 8, K::I64), Out("ChargeState", 1134, 4, K::I32),
             In("Zero", 1138, 4, K::I32)}),
        Tar(TR_CLOSE_SERVICE, "TR_CLOSE_SERVICE", "close a service", 1270,
            {In("ServiceId", 48, 4, K::I32), In("Duration", 52, 4, K::I32),
             In("CloseTime", 56, 8, K::DateTime, "last rated time for the same duration, else now"),
             In("CompletionCode", 64, 4, K::I32, "+501: closed with the offset flag"), In("ThirdValue", 68, 4, K::I32),
             Notes(72), Out("Charge", 1105, 8, K::I64), Out("ChargeState", 1113, 4, K::I32), In("Zero", 1121, 4, K::I32),
             In("CallCounter", 1129, 8, K::I64), In("CallTime", 1137, 8, K::DateTime),
             In("CallValue1", 1145, 4, K::I32), In("ZeroArea", 1149, 16, K::Bytes, "zero")}),
    };
}

}  // namespace

// Returns a newly built table, with the session records first, then lookups, then services; within
// a group the order is that of the lists above.
std::vector<RecordLayout> TariffLayouts() {
    std::vector<RecordLayout> all = SessionRecords();
    // Each part is taken by value so that its layouts, with their field vectors, can be moved into
    // the result; the list's own elements are const and could only be copied.
    for (auto part : {LookupRecords(), ServiceRecords()})
        for (RecordLayout& layout : part) all.push_back(std::move(layout));
    return all;
}

}  // namespace pt::host::layouts
