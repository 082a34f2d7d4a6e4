// Checks of the answers to what a host should not send: codes no handler knows (3), nil and
// short records (2 and 7, the record left as it was), and blank references that name
// nothing (4).
#include <iterator>

#include "tools/pt-host/validate/checks.h"

namespace pt::host {

namespace {

// Sends messages that a module must not carry out and compares the flag and code of each answer
// with those expected. Each check starts the module, makes one blank, walks a table of cases and
// stops the module; the tables say what to send, and HandleFor turns a Target into a handle. The
// short-record check also fills the payload with a pattern beforehand and looks for it afterwards.
// Step comes ahead of the sends, so a case is named before the module runs it.
constexpr std::size_t kRoomyRecord = 64;
// Nonzero, because a new GuardedRecord is all zero behind its Size field: clearing the payload
// shows up as well as writing to it.
constexpr std::uint8_t kPayloadByte = 0x5A;

enum class Target { System, Blank };

struct UnknownCode {
    std::int32_t code;
    Target target;
};

// Codes of every range the router sorts by, none of them handled.
constexpr UnknownCode kUnknownCodes[] = {
    {0, Target::System},
    {7, Target::System},
    {0xFFFF, Target::System},
    {0x10001, Target::System},
    {0x20005, Target::System},
    {0x40002, Target::System},
    {0x60000, Target::System},
    {0x7FFF0001, Target::System},
    {std::int32_t(0x80000001u), Target::System},
    {-1, Target::System},
    {0x30000, Target::Blank},
    {0x30004, Target::Blank},
    {0x30013, Target::Blank},
    {0x30043, Target::Blank},
    {0x3FFFF, Target::Blank},
    {0x50000, Target::System},
    {0x50005, Target::System},
};

// min_size counts the whole record, header included; the check sends min_size - 1, so the 37 of
// PM_CREATE_BLANK becomes a record of 36 bytes.
struct SizedMessage {
    std::int32_t code;
    std::size_t min_size;
    Target target;
};

// Messages that need a record, with the smallest Size each accepts.
constexpr SizedMessage kSizedMessages[] = {
    {PM_CREATE_BLANK, 37, Target::System},
    {PM_EXPAND_MACRO, 66, Target::System},
    {PM_GET_PAYMENT_CODES, 14, Target::System},
    {PM_GET_MACRO_HELP, 21, Target::System},
    {PM_GET_TYPE_OPTION, 13, Target::System},
    {PM_GET_BLANK_DATA, 14, Target::Blank},
    {PM_GET_PROPERTY, 21, Target::Blank},
    {PM_SET_PROPERTY, 21, Target::Blank},
    {PM_IS_AVAILABLE, 13, Target::Blank},
    {PM_RESOLVE_NUMBER, 204, Target::Blank},
    {PM_GET_DIAL_ADDRESSES, 4425, Target::Blank},
    {PM_GET_TEXT_ITEM, 114, Target::Blank},
    {PM_INT_LIST, 22, Target::Blank},
    {PM_CAN_ARCHIVE, 13, Target::Blank},
    {PM_SHOW_BLANK_RECORD, 21, Target::System},
    {PM_GET_FORM_ORIGIN, 17, Target::System},
    {PM_DESCRIBE_BLANK_DATA, 1046, Target::System},
};

// Blank messages sent to references that name nothing; 0: without a record.
struct BlankMessage {
    std::int32_t code;
    std::size_t size;
};

constexpr BlankMessage kBlankMessages[] = {
    {PM_GET_BLANK_DATA, 14}, {PM_GET_PROPERTY, 29}, {PM_IS_AVAILABLE, 13},
    {PM_CAN_ARCHIVE, 13},    {PM_TICK, 0},          {PM_HIDE_BLANK, 0},
};

// PM_EXPAND_MACRO
constexpr std::size_t kMacroReference = 9;
constexpr std::size_t kMacroName = 13;
constexpr std::size_t kMacroValueSize = 54;
constexpr std::size_t kMacroValueOffset = 58;
// Length of the fixed fields and at the same time the offset of the value area, which with its 64
// bytes makes a record of 130.
constexpr std::size_t kMacroSize = 66;
constexpr std::int32_t kMacroRoom = 64;

pt_handle HandleFor(Target target, pt_handle blank) { return target == Target::Blank ? blank : 0; }

// A record of `size` bytes holding a pattern from `from` on, to see that a refusal leaves it.
GuardedRecord PatternRecord(std::size_t size, std::size_t from = 9) {
    GuardedRecord record(size);
    // A record no longer than from has no payload to fill; without the test size - from would
    // wrap.
    if (size > from) record.View().Fill(from, size - from, kPayloadByte);
    return record;
}

// Starts at 9 by default because bytes 0 to 8 hold Size, the error code and the done byte, which
// are left out of the comparison. A 12-byte record is thus compared at 9, 10 and 11.
bool PayloadKept(const GuardedRecord& record, std::size_t from = 9) {
    for (std::size_t at = from; at < record.Size(); ++at)
        if (record.View().U8(at) != kPayloadByte) return false;
    return true;
}

// The message itself goes to handle 0 and the reference travels inside the record, so this tests a
// reference the module reads from a field instead of from the handle.
ModuleAnswer ExpandMacroOf(CheckContext& context, pt_handle reference) {
    GuardedRecord record(kMacroSize + std::size_t(kMacroRoom));
    const base::RecordView view = record.View();
    view.SetU32(kMacroReference, reference);
    view.WriteChars(kMacroName, 33, "DATE");
    view.SetI32(kMacroValueSize, kMacroRoom);
    view.SetI32(kMacroValueOffset, std::int32_t(kMacroSize));
    return context.Send(0, PM_EXPAND_MACRO, record);
}

}  // namespace

std::string UnknownCodesCheck(CheckContext& context) {
    context.Start();
    const pt_handle blank = context.CreateBlank();
    for (const UnknownCode& unknown : kUnknownCodes) {
        const std::string what = "code " + CodeText(unknown.code);
        context.Step(what);
        // Room enough that a refusal should be about the code; a new record per code keeps one
        // answer from reaching the next.
        GuardedRecord record(kRoomyRecord);
        context.Expect(context.Send(HandleFor(unknown.target, blank), unknown.code, record), false, RC_UNKNOWN_CODE,
                       what);
    }
    context.Stop();
    return std::to_string(std::size(kUnknownCodes)) + " codes of every range answered 3";
}

std::string NilShortCheck(CheckContext& context) {
    context.Start();
    const pt_handle blank = context.CreateBlank();
    for (const SizedMessage& message : kSizedMessages) {
        const std::string what = CodeText(message.code);
        const pt_handle handle = HandleFor(message.target, blank);
        context.Step(what + " without a record");
        context.Expect(context.SendWithoutRecord(handle, message.code), false, RC_BAD_RECORD, what + " without a record");
        context.Step(what + " one byte short");
        GuardedRecord short_record = PatternRecord(message.min_size - 1);
        context.Expect(context.Send(handle, message.code, short_record), false, RC_RECORD_TOO_SMALL,
                       what + " one byte short");
        context.Require(PayloadKept(short_record), what + " one byte short: the payload was written");
    }
    context.Step("a record of 8 bytes, shorter than the header");
    // Only bytes 4 to 7 follow Size here, so the pattern covers them: with Size 8 even the error
    // code field must stay as it was, and the done byte would lie behind the record.
    GuardedRecord headless = PatternRecord(8, 4);
    context.Expect(context.Send(blank, PM_GET_BLANK_DATA, headless), false, RC_RECORD_TOO_SMALL,
                   "a record of 8 bytes");
    context.Require(PayloadKept(headless, 4), "a record of 8 bytes was written into");
    context.Stop();
    return std::to_string(std::size(kSizedMessages)) + " messages: nil answered 2, one byte short 7, untouched";
}

std::string ReferencesCheck(CheckContext& context) {
    context.Start();
    const pt_handle blank = context.CreateBlank();
    // A reference the module never gave, whatever numbering it uses.
    const pt_handle stranger = blank ^ 0x00FF0F0Fu;
    // Flipping fixed bits makes stranger differ from blank whatever its value: 1 would become
    // 0x00FF0F0E.
    for (const pt_handle reference : {pt_handle(0), stranger}) {
        const std::string whom = reference == 0 ? "the nil reference" : "a reference never given";
        for (const BlankMessage& message : kBlankMessages) {
            const std::string what = CodeText(message.code) + " to " + whom;
            context.Step(what);
            if (message.size == 0) {
                context.Expect(context.SendWithoutRecord(reference, message.code), false, RC_NO_OBJECT, what);
                continue;
            }
            GuardedRecord record(message.size);
            context.Expect(context.Send(reference, message.code, record), false, RC_NO_OBJECT, what);
        }
        context.Step("PM_EXPAND_MACRO naming " + whom);
        context.Expect(ExpandMacroOf(context, reference), false, RC_NO_OBJECT, "PM_EXPAND_MACRO naming " + whom);
    }
    context.Step("PM_DESTROY_OBJECT of a reference never given");
    // Destroying nothing is the exception: the flag is still false but the code is RC_OK, not
    // RC_NO_OBJECT.
    context.Expect(context.SendWithoutRecord(stranger, PM_DESTROY_OBJECT), false, RC_OK,
                   "PM_DESTROY_OBJECT of a reference never given");
    context.Stop();
    // Six blank messages and one macro for each of two references make 14; the destroy is not
    // counted.
    return std::to_string(2 * (std::size(kBlankMessages) + 1)) + " messages to nil and unknown references answered 4";
}

}  // namespace pt::host
