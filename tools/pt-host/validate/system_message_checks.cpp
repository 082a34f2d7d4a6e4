// Checks of the class-level system messages: the payment codes and the macro help written
// only into the room the host gives, and blanks created from nothing, from a valid record
// text and from garbage.
#include <algorithm>
#include <cstring>

#include "tools/pt-host/validate/checks.h"

namespace pt::host {

namespace {

// PM_GET_PAYMENT_CODES
constexpr std::size_t kCodesRoom = 9;
constexpr std::size_t kCodesArray = 13;

// PM_GET_MACRO_HELP
constexpr std::size_t kHelpArgument = 9;
// Used both ways: the host puts the room for characters here and the module answers with the
// text's length.
constexpr std::size_t kHelpCapacity = 13;
constexpr std::size_t kHelpOffset = 17;
constexpr std::size_t kHelpText = 21;
constexpr std::int32_t kAmpleHelp = 1 << 16;
constexpr std::int32_t kSmallHelp = 8;

// PM_GET_PROPERTY, for the tag of a loaded blank
constexpr std::size_t kPropertyId = 9;
constexpr std::size_t kPropertySize = 13;
constexpr std::size_t kPropertyOffset = 17;
constexpr std::size_t kPropertyValue = 21;

// A record text of the base keys every blank kind reads: tag, order number, status, duration.
constexpr std::string_view kValidText = "0=7\r\n1=42\r\n99.-1=2\r\n14=30\r\n";
// Must agree with the "0=" entry of kValidText; the messages of CreateCheck also spell the 7 out.
constexpr std::int32_t kValidTag = 7;

struct CodesAnswer {
    ModuleAnswer answer;
    std::int32_t needed = 0;
    std::vector<std::int32_t> codes;
};

// Sends the room and reads the need from the same field, which the module overwrites. Codes are
// collected only after success and only up to the smaller of room and need, so a need claimed
// beyond the room is not read. With both at 8, the codes at offsets 13 and 17 are taken.
CodesAnswer AskPaymentCodes(CheckContext& context, std::int32_t room) {
    // A room of 0 still takes the minimum record of 14 bytes.
    GuardedRecord record(kCodesArray + std::size_t(room > 0 ? room : 1));
    record.View().SetI32(kCodesRoom, room);
    CodesAnswer result;
    result.answer = context.Send(0, PM_GET_PAYMENT_CODES, record);
    result.needed = record.View().I32(kCodesRoom);
    if (result.answer.done)
        for (std::int32_t at = 0; at + 4 <= std::min(room, result.needed); at += 4)
            result.codes.push_back(record.View().I32(kCodesArray + std::size_t(at)));
    return result;
}

struct HelpAnswer {
    ModuleAnswer answer;
    std::int32_t length = 0;  // what the module wrote back at 13
    std::string text;         // up to the first zero byte within the room
    bool terminated = false;
};

// The record is one byte longer than the capacity because the closing zero is not counted in it:
// for 8 the text area runs from 21 to 28, the zero may stand at 29 and the record has 30 bytes.
HelpAnswer AskMacroHelp(CheckContext& context, std::int32_t capacity) {
    GuardedRecord record(kHelpText + std::size_t(capacity) + 1);
    const base::RecordView view = record.View();
    view.SetI32(kHelpArgument, 0);
    view.SetI32(kHelpCapacity, capacity);
    view.SetI32(kHelpOffset, std::int32_t(kHelpText));
    HelpAnswer result;
    result.answer = context.Send(0, PM_GET_MACRO_HELP, record);
    result.length = view.I32(kHelpCapacity);
    const std::string room = record.Text(kHelpText, std::size_t(capacity) + 1);
    // Without a zero find gives npos, and substr then keeps the whole room; terminated tells the
    // two cases apart.
    const std::size_t zero = room.find('\0');
    result.terminated = zero != std::string::npos;
    result.text = room.substr(0, zero);
    return result;
}

std::string JoinCodes(const std::vector<std::int32_t>& codes) {
    std::string text;
    for (std::int32_t code : codes) text += (text.empty() ? "" : ", ") + std::to_string(code);
    return text;
}

// A fixed stream of bytes of every value, zero bytes, line breaks and '=' included.
std::string Garbage() {
    std::string bytes(512, '\0');
    // A fixed start value makes every run send the same 512 bytes, so a failure can be repeated.
    std::uint32_t state = 0x2545F491u;
    for (char& b : bytes) {
        state = state * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of a linear congruential generator modulo
        // 2^32 repeat after short periods.
        b = char(state >> 24);
    }
    return bytes;
}

// Offers 8 bytes of room although only the first four, at 21 to 24, are read as the tag.
std::int32_t TagOf(CheckContext& context, pt_handle reference) {
    GuardedRecord record(kPropertyValue + 8);
    const base::RecordView view = record.View();
    view.SetI32(kPropertyId, PM_PROP_TAG);
    view.SetI32(kPropertySize, 8);
    view.SetI32(kPropertyOffset, std::int32_t(kPropertyValue));
    context.Expect(context.Send(reference, PM_GET_PROPERTY, record), true, RC_OK, "PM_GET_PROPERTY of the tag");
    return view.I32(kPropertyValue);
}

}  // namespace

// Asks up to three times: with no room to learn the need, with exactly that room, and with 4 bytes
// less. The need must come back the same each time, as a host sizes its second request by the
// first answer.
std::string PaymentCodesCheck(CheckContext& context) {
    context.Start();
    context.Step("PM_GET_PAYMENT_CODES with no room");
    const CodesAnswer none = AskPaymentCodes(context, 0);
    const std::int32_t needed = none.needed;
    context.Require(needed >= 0 && needed % 4 == 0,
                    "the room needed, " + std::to_string(needed) + " bytes, is not a whole number of codes");
    // With no codes to give, a room of 0 is enough, so a refusal is expected only when the need is
    // above 0.
    if (needed > 0) context.Expect(none.answer, false, RC_BAD_RECORD, "PM_GET_PAYMENT_CODES with no room");

    context.Step("PM_GET_PAYMENT_CODES with the room needed");
    const CodesAnswer all = AskPaymentCodes(context, needed);
    context.Expect(all.answer, true, RC_OK, "PM_GET_PAYMENT_CODES with the room it asked for");
    context.Require(all.needed == needed, "with the room it asked for the module says it needs " +
                                              std::to_string(all.needed) + " bytes, before " + std::to_string(needed));
    std::string figure = std::to_string(needed / 4) + " codes: " + JoinCodes(all.codes);
    // Below 8 there is at most one code, and one code less would be the room of 0 already tried. A
    // need of 12 is asked again with 8.
    if (needed >= 8) {
        context.Step("PM_GET_PAYMENT_CODES with room for one code less");
        const CodesAnswer less = AskPaymentCodes(context, needed - 4);
        context.Expect(less.answer, false, RC_BAD_RECORD, "PM_GET_PAYMENT_CODES with room for one code less");
        context.Require(less.needed == needed, "with room for one code less the module says it needs " +
                                                   std::to_string(less.needed) + " bytes");
        figure += "; less room refused with the need";
    }
    context.Stop();
    return figure;
}

std::string MacroHelpCheck(CheckContext& context) {
    context.Start();
    context.Step("PM_GET_MACRO_HELP with ample room");
    const HelpAnswer ample = AskMacroHelp(context, kAmpleHelp);
    context.Expect(ample.answer, true, RC_OK, "PM_GET_MACRO_HELP with ample room");
    context.Require(ample.terminated, "the help text is not zero-terminated within its room");
    // The length must leave the closing zero out, since text ends before it.
    context.Require(ample.length == std::int32_t(ample.text.size()),
                    "the help text has " + std::to_string(ample.text.size()) + " characters, the module says " +
                        std::to_string(ample.length));
    std::string figure = std::to_string(ample.text.size()) + " characters";
    // A help text of 8 characters or fewer would not be cut, so there is nothing to compare.
    if (ample.text.size() > std::size_t(kSmallHelp)) {
        context.Step("PM_GET_MACRO_HELP with room for 8 characters");
        const HelpAnswer small = AskMacroHelp(context, kSmallHelp);
        // Unlike with payment codes, too little room is no refusal here: success with a shortened,
        // terminated text is expected.
        context.Expect(small.answer, true, RC_OK, "PM_GET_MACRO_HELP with room for 8 characters");
        context.Require(small.terminated && small.text == ample.text.substr(0, std::size_t(kSmallHelp)),
                        "in a room of 8 characters the help is not its first 8 characters and a zero");
        figure += "; cut to 8 in a room of 8";
    }
    context.Stop();
    return figure;
}

std::string CreateCheck(CheckContext& context) {
    context.Start();
    context.Step("PM_CREATE_BLANK without stored data");
    context.DestroyBlank(context.CreateBlank());

    context.Step("PM_CREATE_BLANK with a valid record text");
    const pt_handle loaded = context.CreateBlank(kValidText);
    const std::int32_t tag = TagOf(context, loaded);
    context.Require(tag == kValidTag, "the blank made from the text \"0=7...\" has tag " + std::to_string(tag));
    context.DestroyBlank(loaded);

    context.Step("PM_CREATE_BLANK with 512 bytes of garbage");
    pt_handle garbage = 0;
    const ModuleAnswer answer = context.TryCreateBlank(Garbage(), garbage);
    std::string outcome;
    // Either answer passes if it is consistent: success needs RC_OK and a nonzero reference,
    // refusal needs RC_CREATE_FAILED.
    if (answer.done) {
        context.Expect(answer, true, RC_OK, "PM_CREATE_BLANK with garbage");
        context.Require(garbage != 0, "PM_CREATE_BLANK with garbage succeeded without a blank reference");
        context.Step("the blank made from garbage saves and goes");
        // The data itself is dropped, as garbage has no known right result; what counts is that
        // the blank can still be asked for it.
        static_cast<void>(context.BlankData(garbage));
        context.DestroyBlank(garbage);
        outcome = "made a usable blank";
    } else {
        context.Expect(answer, false, RC_CREATE_FAILED, "PM_CREATE_BLANK with garbage");
        outcome = "refused with 201";
    }
    context.Stop();
    return "none: made; valid: tag 7 read back; garbage: " + outcome;
}

}  // namespace pt::host
