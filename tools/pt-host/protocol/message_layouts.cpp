// The messages a host sends to a payment-type module (PT_ProcessMessage codes): system,
// blank and window messages with the record each one takes. Sizes are what a host gives:
// the minimum the module accepts, plus the room a reply needs where the host provides it.
#include "tools/pt-host/protocol/layout_builders.h"

namespace pt::host::layouts {
namespace {

using K = FieldKind;

// Builds the table rows for the messages, in three groups that MessageLayouts joins. Msg makes
// each row and puts the 9-byte message header in front of the payload, so the offsets written here
// count from the start of the record and payloads begin at 9. The small helpers around it cover
// shapes that several messages share. Fields may overlap where a reply is written over an input,
// and data areas describe variable data whose length stands in a field.
RecordLayout Msg(std::int32_t code, std::string_view name, std::string_view summary, std::size_t size,
                 std::initializer_list<FieldLayout> payload, std::vector<DataAreaLayout> areas = {}) {
    // Size 0 means no record, so even the header fields are left out. FieldsFor then falls back to
    // the header list if bytes are decoded under such a code.
    return {Direction::Message, code, name, summary, size, size ? WithMessageHeader(payload) : std::vector<FieldLayout>{},
            std::move(areas)};
}

// A message that needs no record; the handle names the blank (or the object).
RecordLayout Bare(std::int32_t code, std::string_view name, std::string_view summary) {
    return Msg(code, name, summary, 0, {});
}

// The size is the 9 header bytes plus a 4-byte answer. The field is of kind Bool but four bytes
// wide, unlike the one-byte Done, so code that handles Bool has to go by the field's width.
RecordLayout Answer(std::int32_t code, std::string_view name, std::string_view summary) {
    return Msg(code, name, summary, 13, {Out("Answer", 9, 4, K::Bool, "int32 0/1")});
}

// The payload carries the handle alone; the only fields for a reply are ErrorCode and Done in the
// header.
RecordLayout CallNotice(std::int32_t code, std::string_view name, std::string_view summary) {
    return Msg(code, name, summary, 13, {In("Call", 9, 4, K::Handle, "host handle of the call")});
}

// Both fields stand at offset 9, so the answer replaces the handle. A sender that still needs the
// handle must keep its own copy, and a record decoded after the reply shows the answer's bytes
// under Call as well.
RecordLayout CallQuestion(std::int32_t code, std::string_view name, std::string_view summary) {
    return Msg(code, name, summary, 13,
               {In("Call", 9, 4, K::Handle, "host handle of the call"),
                Out("Answer", 9, 4, K::Bool, "int32 0/1, written over the call handle")});
}

// The letter takes one byte but the answer four, from 9 to 12. The record must therefore have 13
// bytes even though its input ends at 10. As with CallQuestion, the input is gone after the reply.
RecordLayout LetterQuestion(std::int32_t code, std::string_view name, std::string_view summary) {
    return Msg(code, name, summary, 13,
               {In("Letter", 9, 1, K::Char, "'A' or 'B'"), Out("Answer", 9, 4, K::Bool, "int32 0/1, written over the letter")});
}

// The same 13-byte shape as Answer, with the four bytes at 9 read as a signed number instead of a
// yes or no.
RecordLayout IntAnswer(std::int32_t code, std::string_view name, std::string_view summary) {
    return Msg(code, name, summary, 13, {Out("Value", 9, 4, K::I32)});
}

// The size is 21 bytes up to the value area plus 256 for the area. Value is listed as Bytes, but
// IsPropertyValue picks it out by its name and the message code, and decoding then types it by
// PropertyId; renaming either field would bring back the raw bytes. Value has a fixed place at 21,
// so the ValueOffset preset has to agree with it. The flag chooses the role and the notes; the
// offsets are the same for both messages.
RecordLayout Property(std::int32_t code, std::string_view name, std::string_view summary, bool get) {
    return Msg(code, name, summary, 277,
               {In("PropertyId", 9, 4, K::I32, "PM_PROP_*"),
                InOut("ValueSize", 13, 4, K::I32,
                      get ? "room in the value area; out: bytes the value needs (texts without the zero)"
                          : "bytes of the value",
                      "256"),
                In("ValueOffset", 17, 4, K::I32, "offset of the value area", "21"),
                {"Value", 21, 256, K::Bytes, get ? "out" : "in",
                 "typed by the property id: int32, date-time (2, 16), double (13), text (7, 11, 12), "
                 "int32 and letter (17, 18)",
                 {}}});
}

// Each size here is the end of the last field, so a changed width must be carried into the size:
// PM_EXPAND_MACRO ends at 69 + 256 = 325. Its ValueAreaSize preset 259 covers the kind byte, the
// 2-byte room and 256 data bytes, starting at offset 66. Bytes 46 to 53, after MacroName, have no
// field.
std::vector<RecordLayout> SystemMessages() {
    // In PM_GET_PAYMENT_CODES the capacity preset 8 is room for two 4-byte codes. In
    // PM_GET_MACRO_HELP the capacity counts 1024 characters while Text is 1025 wide, which leaves
    // the byte for the zero. The stored data of PM_CREATE_BLANK is an area outside the fixed
    // fields, found through DataLength and DataOffset.
    return {
        Bare(PM_DESTROY_OBJECT, "PM_DESTROY_OBJECT",
             "forget a call, connection or session handle, or free a blank (handle argument); Done: it was known"),
        Msg(PM_CREATE_BLANK, "PM_CREATE_BLANK", "create a blank, empty or from stored data; answers its reference", 37,
            {In("HostBlank", 9, 4, K::Handle, "the host's handle of the blank"),
             In("Session", 13, 4, K::Handle, "operator session"),
             In("TariffKeyLow", 17, 4, K::I32, "TariffKey bits 0-31; -1 with high -1: ask the host"),
             In("TariffKeyHigh", 21, 4, K::I32, "TariffKey bits 32-63"),
             In("DataLength", 25, 4, K::I32, "stored data length; 0: a new empty blank"),
             In("DataOffset", 29, 4, K::I32, "stored data offset"),
             Out("BlankReference", 33, 4, K::Handle, "the module's reference, nil on failure (code 201)")},
            {{"Data", "DataLength", "DataOffset", 0, K::Chars, "in", "stored blank record text"}}),
        Msg(PM_EXPAND_MACRO, "PM_EXPAND_MACRO", "the typed value of a named macro of a blank", 325,
            {In("BlankReference", 9, 4, K::Handle),
             In("MacroName", 13, 33, K::Chars, "char[33]"),
             In("ValueAreaSize", 54, 4, K::I32, "bytes of the value area", "259"),
             In("ValueAreaOffset", 58, 4, K::I32, "offset of the value area", "66"),
             In("Argument", 62, 4, K::I32),
             Out("ValueKind", 66, 1, K::U8, "1 text, 2 int32, 5 date-time"),
             InOut("ValueRoom", 67, 2, K::U16, "room in ValueData; out: bytes written", "256"),
             Out("ValueData", 69, 256, K::Chars, "the value: text bytes, or an int32 / date-time by ValueKind")}),
        Msg(PM_GET_PAYMENT_CODES, "PM_GET_PAYMENT_CODES", "the payment codes of the blank kind", 21,
            {InOut("Capacity", 9, 4, K::I32, "room in bytes; out: bytes needed (count x 4)", "8"),
             Out("Code0", 13, 4, K::I32), Out("Code1", 17, 4, K::I32)}),
        Msg(PM_GET_MACRO_HELP, "PM_GET_MACRO_HELP", "the help text of the blank kind's macros", 1046,
            {In("Argument", 9, 4, K::I32),
             InOut("Capacity", 13, 4, K::I32, "room in characters (+1 for the zero); out: text length when shorter",
                   "1024"),
             In("TextOffset", 17, 4, K::I32, "offset of the text", "21"),
             Out("Text", 21, 1025, K::Chars, "zero-terminated")}),
        Msg(PM_GET_TYPE_OPTION, "PM_GET_TYPE_OPTION", "the blank kind's type option (-1 for the service blank)", 13,
            {Out("Option", 9, 4, K::I32)}),
    };
}

// Sizes mostly follow the last field, as in PM_GET_DIAL_ADDRESSES: 14 + 11 x 401 = 4425. Two
// records are longer than their fields: PM_EVENT_26 has 13 bytes though its value ends at 10, and
// PM_GET_LETTER_TEXT has 119 though its text ends at 115. So do not work out a size from the
// fields alone. In PM_RESOLVE_NUMBER the second form stands before the first, and each 65-byte
// text is a length byte and 64 characters.
std::vector<RecordLayout> BlankMessages() {
    // PM_INT_LIST has no offset field; its values start at the fixed offset 18. The size 22 has
    // room for the one value that the Count preset 1 announces, so a longer list needs a longer
    // record: three values take 18 + 12 = 30 bytes. PM_SHOW_BLANK returns the window over Mode,
    // both at offset 9.
    return {
        Msg(PM_GET_BLANK_DATA, "PM_GET_BLANK_DATA", "the blank's record text to store; too little room: Done 0", 8205,
            {InOut("Length", 9, 4, K::I32, "room at 13; out: length of the record text", "8192"),
             Out("RecordText", 13, 8192, K::Chars, "not zero-terminated; Length bytes")}),
        Property(PM_GET_PROPERTY, "PM_GET_PROPERTY", "read a blank property", true),
        Property(PM_SET_PROPERTY, "PM_SET_PROPERTY", "change a blank property (ids 4, 8, 9, 10, 17)", false),
        Answer(PM_IS_AVAILABLE, "PM_IS_AVAILABLE", "is the blank available"),
        LetterQuestion(PM_IS_LETTER_ENABLED, "PM_IS_LETTER_ENABLED", "may a call be attached under the letter"),
        LetterQuestion(PM_HAS_CALL, "PM_HAS_CALL", "has the blank a call under the letter"),
        Msg(PM_RESOLVE_NUMBER, "PM_RESOLVE_NUMBER", "the forms of a dialled number", 204,
            {In("Number", 9, 65, K::LenText, "lentext[64]"),
             Out("SecondForm", 74, 65, K::LenText, "lentext[64]"),
             Out("FirstForm", 139, 65, K::LenText, "lentext[64]")}),
        Bare(PM_REFRESH_STATE, "PM_REFRESH_STATE", "refresh the form's state"),
        Bare(PM_REFRESH_FIELDS, "PM_REFRESH_FIELDS", "refresh the form's fields"),
        Bare(PM_TICK, "PM_TICK", "one second passed"),
        Msg(PM_EVENT_17, "PM_EVENT_17", "blank event 0x17", 13, {In("Value", 9, 4, K::I32)}),
        CallNotice(PM_CALL_ATTACHED, "PM_CALL_ATTACHED", "a call was attached to the blank"),
        CallNotice(PM_CALL_DETACHED, "PM_CALL_DETACHED", "a call was detached from the blank"),
        Msg(PM_CALL_CHANGED, "PM_CALL_CHANGED", "a call of the blank changed", 17,
            {In("Call", 9, 4, K::Handle), In("Value", 13, 4, K::I32)}),
        CallNotice(PM_CALL_DATA_CHANGED, "PM_CALL_DATA_CHANGED", "a call's data (counters) changed"),
        CallNotice(PM_CALL_STATE_CHANGED, "PM_CALL_STATE_CHANGED", "a call's state changed"),
        CallNotice(PM_CALL_EVENT, "PM_CALL_EVENT", "an event of a call"),
        CallQuestion(PM_CALL_CONNECTED, "PM_CALL_CONNECTED", "a call was connected"),
        Msg(PM_GET_DIAL_ADDRESSES, "PM_GET_DIAL_ADDRESSES", "the dial address list of a letter", 4425,
            {In("Letter", 9, 1, K::Char, "'A' or 'B'"),
             Out("Count", 10, 4, K::I32, "entries in the list"),
             Out("Entries", 14, 4411, K::Bytes, "11 entries of 401 bytes")}),
        Answer(PM_EVENT_20, "PM_EVENT_20", "blank event 0x20"),
        Bare(PM_EVENT_21, "PM_EVENT_21", "blank event 0x21: the calls' values are set, sides opened"),
        Answer(PM_TIME_WARNING, "PM_TIME_WARNING", "update the connection's time warning"),
        Bare(PM_EVENT_23, "PM_EVENT_23", "blank event 0x23"),
        Answer(PM_EVENT_24, "PM_EVENT_24", "blank event 0x24"),
        Bare(PM_EVENT_25, "PM_EVENT_25", "blank event 0x25: execution tariffing"),
        Msg(PM_EVENT_26, "PM_EVENT_26", "blank event 0x26 (1: rate now)", 13, {In("Value", 9, 1, K::U8)}),
        Msg(PM_EVENT_27, "PM_EVENT_27", "blank event 0x27: connection state", 14,
            {In("State", 9, 4, K::I32), In("Flag", 13, 1, K::U8)}),
        Msg(PM_SHOW_BLANK, "PM_SHOW_BLANK", "show the blank in the form", 13,
            {In("Mode", 9, 4, K::I32), Out("Window", 9, 4, K::Handle, "the form's window, 0 without one")}),
        Bare(PM_HIDE_BLANK, "PM_HIDE_BLANK", "take the blank out of the form"),
        Msg(PM_GET_TEXT_ITEM, "PM_GET_TEXT_ITEM", "a text item of the blank (0: its type name)", 114,
            {In("Index", 9, 4, K::I32), Out("Text", 13, 101, K::LenText, "lentext[100]")}),
        Msg(PM_GET_LETTER_TEXT, "PM_GET_LETTER_TEXT", "a text about the call of a letter", 119,
            {In("Kind", 9, 4, K::I32, "0 call, 1 number, 2 name"), In("Letter", 13, 1, K::Char),
             Out("Text", 14, 101, K::LenText, "lentext[100]")}),
        Bare(PM_EVENT_2C, "PM_EVENT_2C", "blank event 0x2C"),
        CallNotice(PM_CALL_EVENT_2D, "PM_CALL_EVENT_2D", "call event 0x2D"),
        IntAnswer(PM_GET_AUX_VALUE, "PM_GET_AUX_VALUE", "an auxiliary value of the blank"),
        Answer(PM_CAN_ARCHIVE, "PM_CAN_ARCHIVE", "may the blank be archived"),
        Answer(PM_CAN_ANNUL, "PM_CAN_ANNUL", "may the blank be annulled"),
        Answer(PM_CAN_DEFER, "PM_CAN_DEFER", "may the blank be deferred"),
        Answer(PM_ARCHIVE, "PM_ARCHIVE", "archive the blank (0 when refused)"),
        Answer(PM_ANNUL, "PM_ANNUL", "annul the blank (0 when refused)"),
        Answer(PM_DEFER, "PM_DEFER", "defer the blank (0 when refused)"),
        Msg(PM_INT_LIST, "PM_INT_LIST", "a list of integers for the blank", 22,
            {In("Value", 9, 4, K::I32), In("Flag", 13, 1, K::U8),
             In("Count", 14, 4, K::I32, "number of int32 values from 18", "1")},
            {{"Values", "Count", {}, 18, K::I32, "in", "Count int32 values"}}),
        IntAnswer(PM_GET_AUX_CODE, "PM_GET_AUX_CODE", "an auxiliary code of the blank"),
        CallQuestion(PM_CAN_USE_CALL, "PM_CAN_USE_CALL", "may the blank use the call"),
    };
}

// The texts of PM_SHOW_BLANK_RECORD and PM_DESCRIBE_BLANK_DATA are areas placed by an offset
// field, so the fixed offset 0 in their rows is not used. In PM_DESCRIBE_BLANK_DATA the
// description ends at 1034 and DataLength starts at 1038; the four bytes between have no field.
std::vector<RecordLayout> WindowMessages() {
    return {
        Msg(PM_SHOW_BLANK_RECORD, "PM_SHOW_BLANK_RECORD", "show the shared form with a record text, or empty", 21,
            {Out("Window", 9, 4, K::Handle, "the form's window"),
             In("TextLength", 13, 4, K::I32, "above 0 with an offset not 0: a text is given"),
             In("TextOffset", 17, 4, K::I32)},
            {{"RecordText", "TextLength", "TextOffset", 0, K::Chars, "in", "blank record text, read to its zero"}}),
        Bare(PM_HIDE_FORM, "PM_HIDE_FORM", "hide the shared form"),
        Msg(PM_GET_FORM_ORIGIN, "PM_GET_FORM_ORIGIN", "the screen position of the form's content", 17,
            {Out("X", 9, 4, K::I32), Out("Y", 13, 4, K::I32)}),
        Msg(PM_DESCRIBE_BLANK_DATA, "PM_DESCRIBE_BLANK_DATA", "a one-line description of stored blank data", 1046,
            {Out("Description", 9, 1025, K::Chars, "char[1025]"),
             In("DataLength", 1038, 4, K::I32), In("DataOffset", 1042, 4, K::I32)},
            {{"Data", "DataLength", "DataOffset", 0, K::Chars, "in", "stored blank record text"}}),
    };
}

}  // namespace

// The order of the groups, and of the rows in them, is kept by AllLayouts and is the order in
// which the printed reference lists the messages.
std::vector<RecordLayout> MessageLayouts() {
    std::vector<RecordLayout> all = SystemMessages();
    // The loop variable is a copy, because initializer list elements are const; its rows can then
    // be moved instead of copied again.
    for (auto part : {BlankMessages(), WindowMessages()})
        for (RecordLayout& layout : part) all.push_back(std::move(layout));
    return all;
}

}  // namespace pt::host::layouts
