// The requests a payment-type module sends to its host through the host callback: system,
// session, call, blank, connection and tariff-channel requests, with the record the module
// builds for each (its Size as the module gives it).
#include "tools/pt-host/protocol/layout_builders.h"

namespace pt::host::layouts {
namespace {

using K = FieldKind;

// Common base of the builders here. Offsets in payload count from the start of the record, so the
// first free one is 9, behind the header. The size is stated by hand and not derived from the
// fields: whoever moves or widens a field must adjust it too. The names and notes are string views
// that stay in the table, so pass string literals, not temporary strings.
RecordLayout Req(std::int32_t code, std::string_view name, std::string_view summary, std::size_t size,
                 std::initializer_list<FieldLayout> payload, std::vector<DataAreaLayout> areas = {}) {
    // With size 0 even the header fields are left out, because there is no record to hold them.
    return {Direction::Request, code, name, summary, size, size ? WithMessageHeader(payload) : std::vector<FieldLayout>{},
            std::move(areas)};
}

// Size 0 marks a request that travels with a nil record; Pack then succeeds only with an empty
// value map and yields an empty record.
RecordLayout Bare(std::int32_t code, std::string_view name, std::string_view summary) {
    return Req(code, name, summary, 0, {});
}

// A single int32 reply right behind the header: 9 + 4 = 13. The field name is what Pack and Decode
// use, so a more telling one can replace "Value".
RecordLayout IntOut(std::int32_t code, std::string_view name, std::string_view summary, std::string_view field = "Value") {
    return Req(code, name, summary, 13, {Out(field, 9, 4, K::I32)});
}

// The record is as long as for an int32, but only the byte at 9 is declared. Bytes 10 to 12 are
// not part of the value and are not decoded.
RecordLayout ByteOut(std::int32_t code, std::string_view name, std::string_view summary) {
    return Req(code, name, summary, 13, {Out("Value", 9, 1, K::U8)});
}

// A date-time is an 8-byte double, hence 9 + 8 = 17.
RecordLayout TimeOut(std::int32_t code, std::string_view name, std::string_view summary) {
    return Req(code, name, summary, 17, {Out("Time", 9, 8, K::DateTime)});
}

// Same size and place as the int32 reply, but the kind Handle marks the value as opaque, not as a
// number to calculate with. The field name has no default, so each request says which object it
// returns.
RecordLayout HandleOut(std::int32_t code, std::string_view name, std::string_view summary, std::string_view field) {
    return Req(code, name, summary, 13, {Out(field, 9, 4, K::Handle)});
}

// Mirrors the int32 reply with the role turned round: the module fills the value before the call.
RecordLayout IntIn(std::int32_t code, std::string_view name, std::string_view summary) {
    return Req(code, name, summary, 13, {In("Value", 9, 4, K::I32)});
}

// The text area is one byte wider than the capacity sent: 128 characters and a zero fill the 129
// bytes from 13 to 141, the terminator follows at 142, and 142 + 4 gives the size of 146.
RecordLayout TextOut(std::int32_t code, std::string_view name, std::string_view summary) {
    // Capacity carries a preset, so a packed request announces 128 unless told otherwise.
    // Terminator needs none, since Pack zero-fills the record.
    return Req(code, name, summary, 146,
               {In("Capacity", 9, 4, K::I32, "room for the text", "128"), Out("Text", 13, 129, K::Chars, "char[129]"),
                In("Terminator", 142, 4, K::I32, "0: the text ends inside the record")});
}

// The 401-byte dial address entry at offset 10 of the dial entry requests.
RecordLayout DialEntry(std::int32_t code, std::string_view name, std::string_view summary, bool read) {
    // Reading and writing share one layout and differ only in who fills the entry, so a change of
    // offset here alters both requests.
    const std::string_view role = read ? "out" : "in";
    // Size is 10 + 401 = 411. Positions inside the entry are the offsets less 10: Entry.Byte147
    // stands at 157. A length-prefixed text needs one byte more than its characters, so
    // lentext[32] is 33 wide and ends at 55, where NumberMark starts. Bytes 158 to 207 and those
    // from 260 on have no field, so Decode does not show them and Pack leaves them zero.
    return Req(code, name, summary, 411,
               {{"NoEntry", 9, 1, K::U8, read ? "out" : "in",
                 read ? "0 when the call has an entry" : "1: clear the call's entry", {}},
                {"Entry.Channel", 10, 4, K::I32, role, "channel the number goes out on, -1 none", {}},
                {"Entry.Value4", 14, 4, K::I32, role, {}, {}},
                {"Entry.Value8", 18, 4, K::I32, role, {}, {}},
                {"Entry.Number", 22, 33, K::LenText, role, "lentext[32]", {}},
                {"Entry.NumberMark", 55, 1, K::U8, role, "set: the destination phone is dialled", {}},
                {"Entry.Address", 56, 101, K::LenText, role, "lentext[100]", {}},
                {"Entry.Byte147", 157, 1, K::U8, role, {}, {}},
                {"Entry.ShortAddress", 208, 51, K::LenText, role, "lentext[50]", {}},
                {"Entry.Byte249", 259, 1, K::U8, role, {}, {}}});
}

// Requests about the form, the channels and host settings, and two that carry values of a blank.
// The handle is not part of the record; where a host blank is expected as handle, the summary says
// so.
std::vector<RecordLayout> SystemRequests() {
    // Fields are packed without alignment: in HR_FORWARD_KEY the 2-byte key at 9 puts Shift at the
    // odd offset 11 and Handled at 15, for a size of 16. In HR_GET_CHANNEL_INFO the text takes
    // 32768 characters and a zero, 21 + 32769 = 32790, where the 4-byte terminator brings the size
    // to 32794.
    return {
        Req(HR_FORWARD_KEY, "HR_FORWARD_KEY", "the form passes a key to the host", 16,
            {InOut("Key", 9, 2, K::U16, "virtual key code"),
             In("Shift", 11, 4, K::I32, "HR_SHIFT_* bits"),
             Out("Handled", 15, 1, K::Bool)}),
        IntOut(HR_GET_RAISE_LOCK, "HR_GET_RAISE_LOCK", "non-zero: the form does not raise itself", "Lock"),
        HandleOut(HR_GET_CURRENT_SESSION, "HR_GET_CURRENT_SESSION", "the operator's current session", "Session"),
        Req(HR_GET_CHANNEL_INFO, "HR_GET_CHANNEL_INFO", "a text about a channel (name, line type, direction)", 32794,
            {In("Channel", 9, 4, K::I32), In("InfoKind", 13, 4, K::I32, "1 name, 2 line type, 3 direction"),
             In("Capacity", 17, 4, K::I32, "room for the text", "32768"),
             Out("Text", 21, 32769, K::Chars, "zero-terminated"),
             In("Terminator", 32790, 4, K::I32, "set to 0 by the module after the reply")}),
        Req(HR_GET_HOST_VALUE, "HR_GET_HOST_VALUE", "one numeric setting of the host (HR_HOST_VALUE_*)", 21,
            {In("ValueId", 9, 4, K::I32), In("ValueSize", 13, 4, K::I32, "always 4", "4"), Out("Value", 17, 4, K::I32)}),
        Bare(HR_FORM_SHOWN, "HR_FORM_SHOWN", "the form was shown"),
        Bare(HR_FORM_HIDDEN, "HR_FORM_HIDDEN", "the form was hidden"),
        Req(HR_BLANK_PAYMENT_CODE, "HR_BLANK_PAYMENT_CODE", "the blank's payment code (handle: host blank)", 17,
            {In("BlankReference", 9, 4, K::Handle), In("PaymentCode", 13, 4, K::I32)}),
        Req(HR_BLANK_VALUE, "HR_BLANK_VALUE", "a value of the blank (handle: host blank)", 17,
            {In("BlankReference", 9, 4, K::Handle), In("Argument", 13, 4, K::I32)}),
    };
}

// Requests about a session. HR_SESSION_BEGIN and HR_SESSION_END form a pair around certain blank
// requests and carry no record, so their order is the only thing that links them; the table does
// not check it.
std::vector<RecordLayout> SessionRequests() {
    // HR_GET_NUMBER_CHANNELS has a variable array behind 155 fixed bytes: 155 + 4 x 1025 = 4255.
    // Count, ArrayOffset and the size must agree, so a new capacity means changing the Count
    // preset and the size together. Count is the capacity on the way in and the number of channels
    // on the way out, so its meaning depends on when the record is decoded.
    return {
        Bare(HR_SESSION_RELEASE, "HR_SESSION_RELEASE", "the module lets the session go"),
        HandleOut(HR_SESSION_GET_CALL, "HR_SESSION_GET_CALL", "the session's call", "Call"),
        Req(HR_SESSION_TAKE_CALL, "HR_SESSION_TAKE_CALL", "the session takes a call", 13, {In("Call", 9, 4, K::Handle)}),
        Bare(HR_SESSION_BEGIN, "HR_SESSION_BEGIN", "opens the bracket around blank requests 8 and 11"),
        Bare(HR_SESSION_END, "HR_SESSION_END", "closes that bracket"),
        Bare(HR_SESSION_TO_OPEN_QUEUE, "HR_SESSION_TO_OPEN_QUEUE", "the session's blank goes to the open queue"),
        Req(HR_SESSION_ATTACH_CALL, "HR_SESSION_ATTACH_CALL", "attach a call to the session's blank", 14,
            {In("Letter", 9, 1, K::Char), In("Call", 10, 4, K::Handle)}),
        Req(HR_GET_NUMBER_CHANNELS, "HR_GET_NUMBER_CHANNELS", "the channels a number can go out on", 4255,
            {In("Number", 9, 65, K::LenText, "lentext[64]"),
             In("Mode", 74, 4, K::I32, "the form sends -2", "-2"),
             In("Second", 78, 4, K::I32),
             InOut("Count", 82, 4, K::I32, "capacity in, channels out; Size = 155 + 4 x capacity", "1025"),
             In("ArrayOffset", 86, 4, K::I32, "offset of the channel array", "155"),
             Out("Text", 90, 65, K::Chars, "char[65]")},
            {{"Channels", "Count", "ArrayOffset", 0, K::I32, "out", "channel numbers"}}),
        HandleOut(HR_SESSION_GET_ACTIVE_CALL, "HR_SESSION_GET_ACTIVE_CALL", "the session's active call", "Call"),
    };
}

// Requests about a single call, mostly one value each, so the short builders cover them. Swapping
// ByteOut for IntOut would keep the size at 13 but take three undeclared bytes into the value.
std::vector<RecordLayout> CallRequests() {
    // HR_CALL_GET_INFO differs from the rest: its Size is 14, yet the text starts at 13 and runs
    // on beyond it, with Length telling the room. A 14-byte record with the preset 32782 therefore
    // decodes without Text, since 13 + 32782 passes its end. In HR_CALL_GET_COUNTERS two int32 and
    // two int64 values give 9 + 8 + 16 = 33.
    return {
        IntOut(HR_CALL_GET_CODE, "HR_CALL_GET_CODE", "the call's code (0, 11, 12: no channel of its own)"),
        ByteOut(HR_CALL_GET_STATE, "HR_CALL_GET_STATE", "the call's state (2 connected, 0 not)"),
        ByteOut(HR_CALL_GET_KIND, "HR_CALL_GET_KIND", "the call's kind (1 lent by the session)"),
        Req(HR_CALL_GET_LETTER, "HR_CALL_GET_LETTER", "the call's letter", 13, {Out("Letter", 9, 1, K::Char)}),
        IntOut(HR_CALL_GET_VALUE_0B, "HR_CALL_GET_VALUE_0B", "value 0x0B of the call, for identification"),
        TimeOut(HR_CALL_GET_TIME, "HR_CALL_GET_TIME", "the call's date-time"),
        IntOut(HR_CALL_GET_CHANNEL, "HR_CALL_GET_CHANNEL", "the call's channel", "Channel"),
        TextOut(HR_CALL_GET_NUMBER, "HR_CALL_GET_NUMBER", "the call's number"),
        IntOut(HR_CALL_GET_VALUE_13, "HR_CALL_GET_VALUE_13", "value 0x13 of the call"),
        IntIn(HR_CALL_SET_VALUE_14, "HR_CALL_SET_VALUE_14", "set value 0x14 of the call"),
        DialEntry(HR_CALL_GET_DIAL_ENTRY, "HR_CALL_GET_DIAL_ENTRY", "the call's dial address entry", true),
        DialEntry(HR_CALL_SET_DIAL_ENTRY, "HR_CALL_SET_DIAL_ENTRY", "set or clear the call's dial address entry", false),
        IntIn(HR_CALL_SET_VALUE_18, "HR_CALL_SET_VALUE_18", "set value 0x18 of the call"),
        IntOut(HR_CALL_GET_FLAG, "HR_CALL_GET_FLAG", "the call's flag (low byte non-zero: set)", "Flag"),
        IntIn(HR_CALL_NOTIFY_STATE, "HR_CALL_NOTIFY_STATE", "tell the call a state"),
        IntIn(HR_CALL_SET_VALUE_1D, "HR_CALL_SET_VALUE_1D", "set value 0x1D of the call"),
        Bare(HR_CALL_STOP, "HR_CALL_STOP", "stop the call"),
        Bare(HR_CALL_RELEASE, "HR_CALL_RELEASE", "release the call"),
        TextOut(HR_CALL_GET_TEXT, "HR_CALL_GET_TEXT", "a text of the call, for identification"),
        IntOut(HR_CALL_GET_VALUE_23, "HR_CALL_GET_VALUE_23", "value 0x23 of the call, for identification"),
        TextOut(HR_CALL_GET_CALLER_NUMBER, "HR_CALL_GET_CALLER_NUMBER", "the caller's number as the exchange identified it"),
        Req(HR_CALL_GET_COUNTERS, "HR_CALL_GET_COUNTERS", "the call's counters", 33,
            {Out("Counter1", 9, 4, K::I32), Out("Counter2", 13, 4, K::I32), Out("Counter3", 17, 8, K::I64),
             Out("Counter4", 25, 8, K::I64)}),
        Req(HR_CALL_GET_INFO, "HR_CALL_GET_INFO", "the call's information text (room beyond Size: a 32782-byte block)",
            14, {InOut("Length", 9, 4, K::I32, "the block's length in; the text's length out", "32782")},
            {{"Text", "Length", {}, 13, K::Chars, "out", "Length bytes, cut at a zero"}}),
    };
}

// Requests about a blank. Those that only trigger an action are bare; those that return a new or
// related object use a handle reply.
std::vector<RecordLayout> BlankRequests() {
    // Several sizes reach past the last field, so they cannot be worked out from the fields:
    // HR_GET_LOCAL_NUMBER ends its text at 13 + 65 = 78 but has size 82, and HR_GET_TARIFF_KEY
    // ends its key at 21 with size 25. In HR_SET_DISPLAY_TEXT the length counts the closing zero,
    // so the limit of 256 leaves 255 characters.
    return {
        IntOut(HR_GET_ORDER_NUMBER, "HR_GET_ORDER_NUMBER", "the blank's order number", "OrderNumber"),
        TimeOut(HR_GET_ORDER_TIME, "HR_GET_ORDER_TIME", "the blank's order time"),
        Bare(HR_SAVE_BLANK, "HR_SAVE_BLANK", "the host stores the blank (asks PM_GET_BLANK_DATA)"),
        Req(HR_GET_BLANK_DATA, "HR_GET_BLANK_DATA", "the blank's stored record text, to reload", 8206,
            {InOut("Count", 9, 4, K::I32, "2 in; bytes of the data out", "2"),
             Out("Data", 13, 8192, K::Chars, "Count bytes of record text")}),
        Req(HR_SET_DISPLAY_TEXT, "HR_SET_DISPLAY_TEXT", "the blank's display text (account panel HTML)", 274,
            {In("Length", 9, 4, K::I32, "text length + 1, at most 256"), In("Text", 13, 257, K::Chars, "char[257]"),
             In("Terminator", 270, 4, K::I32)}),
        Req(HR_GET_BLANK_CALL, "HR_GET_BLANK_CALL", "the blank's call under a letter", 14,
            {In("Letter", 9, 1, K::Char), InOut("Call", 10, 4, K::Handle, "nil in")}),
        HandleOut(HR_GET_BLANK_CONN, "HR_GET_BLANK_CONN", "the blank's connection", "Connection"),
        Bare(HR_ARCHIVE_BLANK, "HR_ARCHIVE_BLANK", "archive the blank"),
        Bare(HR_ANNUL_BLANK, "HR_ANNUL_BLANK", "annul the blank"),
        Bare(HR_DEFER_BLANK, "HR_DEFER_BLANK", "defer the blank"),
        HandleOut(HR_DUPLICATE_BLANK, "HR_DUPLICATE_BLANK", "duplicate the blank; the new blank's reference", "NewBlank"),
        Bare(HR_EXECUTE_BLANK, "HR_EXECUTE_BLANK", "execute the blank"),
        IntOut(HR_GET_TARIFF_ERROR, "HR_GET_TARIFF_ERROR", "the blank's current tariff error code", "TariffError"),
        IntOut(HR_GET_INPUT_ZONE_ID, "HR_GET_INPUT_ZONE_ID", "the blank's input zone", "ZoneId"),
        Req(HR_GET_LOCAL_NUMBER, "HR_GET_LOCAL_NUMBER", "the number of the blank's local side", 82,
            {In("Room", 9, 4, K::I32, "room for the text", "64"), Out("Number", 13, 65, K::Chars, "char[65]")}),
        TimeOut(HR_GET_BLANK_STAMP, "HR_GET_BLANK_STAMP", "the blank's stamp"),
        Req(HR_GET_TARIFF_KEY, "HR_GET_TARIFF_KEY", "the blank's TariffKey", 25,
            {In("KeySize", 9, 4, K::I32, "size of the key", "8"), InOut("TariffKey", 13, 8, K::I64, "-1 in", "-1")}),
    };
}

// Holds the connection requests and the channel for tariff records, whose inner layouts have the
// direction Tariff and their own codes.
std::vector<RecordLayout> ConnectionAndTariffRequests() {
    // The 62 bytes of HR_TARIFF_REQUEST are the case of a bare 48-byte tariff header: 48 + 14. A
    // longer inner record makes the request longer, so the size here is a minimum, and the record
    // inside starts at 13, right behind TariffLength.
    return {
        IntOut(HR_CONN_GET_STATE, "HR_CONN_GET_STATE", "the connection's state (0, 1 talking)", "State"),
        IntIn(HR_CONN_SET_TIME_WARNING, "HR_CONN_SET_TIME_WARNING", "1: less than the warning time is left"),
        Bare(HR_CONN_RELEASE, "HR_CONN_RELEASE", "release the connection"),
        Req(HR_TARIFF_REQUEST, "HR_TARIFF_REQUEST",
            "one tariff record for the tariff subsystem; Size = tariff Size + 14", 62,
            {InOut("TariffLength", 9, 4, K::I32, "bytes of the tariff record; out: bytes of the reply", "48")},
            {{"TariffRecord", "TariffLength", {}, 13, K::Bytes, "in/out", "the tariff record, byte for byte"}}),
        Req(HR_GET_TARIFF_ERROR_TEXT, "HR_GET_TARIFF_ERROR_TEXT", "the host's text for a tariff error code", 1046,
            {In("BaseIndex", 9, 4, K::I32), In("TariffError", 13, 4, K::I32), Out("Text", 17, 1025, K::Chars),
             In("Tail", 1042, 4, K::I32)}),
    };
}

}  // namespace

// Builds a fresh table on each call, in the order system, session, call, blank, connection and
// tariff.
std::vector<RecordLayout> RequestLayouts() {
    std::vector<RecordLayout> all = SystemRequests();
    // The loop variable is a copy on purpose: elements of an initializer list are const, so only a
    // copy lets the inner loop move the layouts out. With a const reference the moves would
    // silently become copies.
    for (auto part : {SessionRequests(), CallRequests(), BlankRequests(), ConnectionAndTariffRequests()})
        for (RecordLayout& layout : part) all.push_back(std::move(layout));
    return all;
}

}  // namespace pt::host::layouts
