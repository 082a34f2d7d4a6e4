// The host's blank messages (0x30001-0x30042): each checks its record, reads its request
// fields, runs one blank operation and writes its answer into the same record.
#include "src/blank/blank_messages.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "src/base/cp1251_literal.h"
#include "src/base/format.h"
#include "src/blank/blank_form_binding.h"
#include "src/blank/rmt_blank.h"
#include "src/plugin/caught_exception.h"
#include "src/plugin/message_record.h"
#include "src/plugin/object_manager.h"
#include "src/plugin/rmt_call.h"
#include "src/platform/clock.h"

namespace pt::blank {

namespace {

using base::RecordView;

// Offset of the first argument in the handlers below and also of the bool and int32 answers, which
// overwrite it. An int32 here ends at 13, hence the 13 in so many rows of FindBlankMessage.
constexpr std::size_t kAt9 = 9;

// Runs the operation of one message on a record already checked against the message's
// minimum size (an empty view for a message that needs none); answers Done.
using tOperation = bool (*)(tRMTBlank& blank, const RecordView& record, std::int32_t* rc);

// What HandleBlankMessage needs to run one code. MinSize covers the fixed fields that Run touches;
// a handler whose record has a part of variable length, such as GetBlankData or IntList, checks
// that part itself.
struct tBlankMessage {
    // A Run that reads or writes the record must not be paired with 0, because it would then be
    // given an empty view.
    std::uint32_t MinSize;  // 0: the message needs no record
    tOperation Run;
    bool Query = false;     // only reads the blank
};

// The answer takes four bytes, even where the question was a single letter at the same offset, so
// the record must reach 13 bytes.
void WriteBool(const RecordView& record, bool value) { record.SetI32(kAt9, value ? 1 : 0); }

char LetterAt(const RecordView& record, std::size_t offset) { return char(record.U8(offset)); }

// The call a message names; a handle that gives no call proxy makes the message fail.
plugin::tRMTCall& CallAt(const RecordView& record, std::size_t offset) {
    // A missing manager, a handle without a proxy and a proxy of another type all end as a null
    // pointer and one exception, which HandleBlankMessage turns into RC_BAD_RECORD. Callers can
    // therefore use the reference without a test.
    plugin::tObjectManager* manager = plugin::GetObjectManager();
    auto* call = manager ? dynamic_cast<plugin::tRMTCall*>(manager->GetCallProxy(record.U32(offset))) : nullptr;
    if (!call) throw std::invalid_argument("the message names no call");
    return *call;
}

// ---- Record text ----

constexpr std::size_t kBlankDataOffset = 13;

// The number at 9 goes both ways: the caller puts the room it has after offset 13 there, and finds
// the value of length after SaveData in its place, also when SaveData returned false.
bool GetBlankData(tRMTBlank& blank, const RecordView& record, std::int32_t* rc) {
    std::int32_t length = record.I32(kAt9);
    // The sign is tested first because a negative length cast to std::size_t would become a huge
    // one. MinSize guarantees just one byte of data, so the stated length has to be checked
    // against the real record.
    if (length < 0 || !record.Contains(kBlankDataOffset, std::size_t(length))) {
        plugin::SetResult(rc, RC_RECORD_TOO_SMALL);
        return false;
    }
    const bool saved = blank.SaveData(record.Bytes(kBlankDataOffset, std::size_t(length)), length, rc);
    record.SetI32(kAt9, length);
    return saved;
}

// ---- Properties ----

bool GetProperty(tRMTBlank& blank, const RecordView& record, std::int32_t* rc) { return blank.GetProperty(record, rc); }
bool SetProperty(tRMTBlank& blank, const RecordView& record, std::int32_t* rc) { return blank.SetProperty(record, rc); }

// ---- Questions answered at 9 ----

template <bool (tRMTBlank::*Ask)()>
bool AnswerBool(tRMTBlank& blank, const RecordView& record, std::int32_t*) {
    // The question is a template argument, so every instance is a plain function that fits the
    // tOperation pointer in the table.
    WriteBool(record, (blank.*Ask)());
    return true;
}

template <std::int32_t (tRMTBlank::*Ask)()>
bool AnswerInt(tRMTBlank& blank, const RecordView& record, std::int32_t*) {
    record.SetI32(kAt9, (blank.*Ask)());
    return true;
}

template <bool (tRMTBlank::*Ask)(char)>
bool AnswerLetterBool(tRMTBlank& blank, const RecordView& record, std::int32_t*) {
    // The letter lies under the answer: it is read, and the question answered, before WriteBool
    // overwrites it.
    WriteBool(record, (blank.*Ask)(LetterAt(record, kAt9)));
    return true;
}

// ---- Operations without a record ----

template <void (tRMTBlank::*Run)()>
bool RunPlain(tRMTBlank& blank, const RecordView&, std::int32_t*) {
    (blank.*Run)();
    // The value does not matter for rows with MinSize 0: HandleBlankMessage ignores it and reports
    // RC_OK unless the operation throws.
    return true;
}

// A blank event that ends in a refresh of the form: what the operator typed goes into the
// blank first, or the refresh would load the controls over it.
template <void (tRMTBlank::*Run)()>
bool RunStoringFirst(tRMTBlank& blank, const RecordView&, std::int32_t*) {
    blank.StoreFormFields();
    (blank.*Run)();
    return true;
}

// ---- Numbers and texts ----

constexpr std::size_t kNumberCapacity = 64;
// Each text takes a length byte and 64 characters, 65 bytes in all: the number to resolve at 9,
// the second result at 9 + 65 = 74, the first at 74 + 65 = 139. The end, 139 + 65 = 204, is the
// MinSize of PM_RESOLVE_NUMBER. Changing the capacity moves all of these.
constexpr std::size_t kResolvedSecondOffset = 74;
constexpr std::size_t kResolvedFirstOffset = 139;

bool ResolveNumber(tRMTBlank& blank, const RecordView& record, std::int32_t*) {
    std::string first;
    std::string second;
    std::string third;
    // The third result is received and dropped; the record is given the first two.
    blank.ResolveNumber(record.ReadLenText(kAt9, kNumberCapacity), first, second, third);
    record.WriteLenText(kResolvedSecondOffset, kNumberCapacity, second);
    record.WriteLenText(kResolvedFirstOffset, kNumberCapacity, first);
    return true;
}

// With its length byte a text takes 101 bytes. At offset 13 it ends at 114, the MinSize of
// PM_GET_TEXT_ITEM; at offset 14 it ends at 115, within the 119 bytes of PM_GET_LETTER_TEXT.
constexpr std::size_t kItemCapacity = 100;
constexpr std::size_t kTextItemOffset = 13;
constexpr std::size_t kLetterTextLetterOffset = 13;
constexpr std::size_t kLetterTextOffset = 14;

bool GetTextItem(tRMTBlank& blank, const RecordView& record, std::int32_t*) {
    record.WriteLenText(kTextItemOffset, kItemCapacity, blank.GetTextItem(record.I32(kAt9)));
    return true;
}

bool GetLetterText(tRMTBlank& blank, const RecordView& record, std::int32_t*) {
    // The letter follows the number in the record but comes first in the call.
    const std::string text = blank.GetLetterText(LetterAt(record, kLetterTextLetterOffset), record.I32(kAt9));
    record.WriteLenText(kLetterTextOffset, kItemCapacity, text);
    return true;
}

// ---- Events with arguments ----

bool Event17(tRMTBlank& blank, const RecordView& record, std::int32_t*) {
    blank.OnBlankEvent17(record.I32(kAt9));
    return true;
}

bool Event26(tRMTBlank& blank, const RecordView& record, std::int32_t*) {
    blank.OnBlankEvent26(record.U8(kAt9));
    return true;
}

constexpr std::size_t kEvent27FlagOffset = 13;

bool Event27(tRMTBlank& blank, const RecordView& record, std::int32_t*) {
    blank.OnBlankEvent27(record.I32(kAt9), record.U8(kEvent27FlagOffset));
    return true;
}

// Layout of the list record: a number at 9, a flag byte at 13, the count at 14 and the int32
// values from 18 on. The MinSize of 22 includes one value, so even an empty list needs a record of
// that size.
constexpr std::size_t kIntListFlagOffset = 13;
constexpr std::size_t kIntListCountOffset = 14;
constexpr std::size_t kIntListValuesOffset = 18;

bool IntList(tRMTBlank& blank, const RecordView& record, std::int32_t* rc) {
    // The room is divided rather than the count multiplied, so that a huge count cannot overflow.
    // The subtraction does not wrap, since the record has at least 22 bytes here. A record of 30
    // bytes has room for (30 - 18) / 4 = 3 values, and a count of 4 is refused.
    const std::int32_t count = record.I32(kIntListCountOffset);
    // The record must hold every value it counts.
    if (count < 0 || (record.Size() - kIntListValuesOffset) / 4 < std::size_t(count)) {
        plugin::SetResult(rc, RC_RECORD_TOO_SMALL);
        return false;
    }
    std::vector<std::int32_t> values(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = record.I32(kIntListValuesOffset + 4 * i);
    // The last argument is the index of the last value, -1 for an empty list.
    blank.OnIntList(record.I32(kAt9), values, record.U8(kIntListFlagOffset), count - 1);
    return true;
}

// ---- Calls ----

std::string AttachLine(plugin::tRMTCall& call) {
    const std::int32_t channel = call.GetChannel();
    const std::string caller = call.GetCallerNumber();
    const std::string info = call.GetInfo();
    // The information part is left out altogether when the call has none, rather than shown empty.
    if (!info.empty())
        return base::Format("Присоединен вызов [Канал=%d,АОН=%s,Инф.=%s]"_w1251, channel, caller, info);
    return base::Format("Присоединен вызов [Канал=%d,АОН=%s]"_w1251, channel, caller);
}

std::string DetachLine(plugin::tRMTCall& call) {
    const std::int32_t channel = call.GetChannel();
    const std::string caller = call.GetCallerNumber();
    return base::Format("Отсоединен вызов [Канал=%d,АОН=%s]"_w1251, channel, caller);
}

bool CallAttached(tRMTBlank& blank, const RecordView& record, std::int32_t*) {
    // Looked up first, since it may throw: a handle without a call then leaves no line in the
    // history.
    plugin::tRMTCall& call = CallAt(record, kAt9);
    // The line is in the history before the blank reacts to the call, and it stays there if
    // OnCallAttached throws.
    blank.History->AddEntry(AttachLine(call), platform::Now());
    blank.OnCallAttached(&call);
    return true;
}

bool CallDetached(tRMTBlank& blank, const RecordView& record, std::int32_t*) {
    plugin::tRMTCall& call = CallAt(record, kAt9);
    // The channel and number are read from the call before OnCallDetached gets to work on it.
    blank.History->AddEntry(DetachLine(call), platform::Now());
    blank.OnCallDetached(&call);
    return true;
}

constexpr std::size_t kCallChangedValueOffset = 13;

bool CallChanged(tRMTBlank& blank, const RecordView& record, std::int32_t*) {
    blank.OnCallChanged(&CallAt(record, kAt9), record.I32(kCallChangedValueOffset));
    return true;
}

template <void (tRMTBlank::*On)(plugin::tRMTCall*)>
bool CallNotice(tRMTBlank& blank, const RecordView& record, std::int32_t*) {
    (blank.*On)(&CallAt(record, kAt9));
    return true;
}

bool CallEvent(tRMTBlank& blank, const RecordView& record, std::int32_t*) {
    // The result is dropped on purpose: this message writes no answer, and the call's handle stays
    // at 9.
    static_cast<void>(blank.OnCallEvent(&CallAt(record, kAt9)));
    return true;
}

template <bool (tRMTBlank::*Ask)(plugin::tRMTCall*)>
bool CallQuestion(tRMTBlank& blank, const RecordView& record, std::int32_t*) {
    // The answer replaces the call's handle at 9, so the call is looked up and asked before
    // anything is written.
    const bool answer = (blank.*Ask)(&CallAt(record, kAt9));
    WriteBool(record, answer);
    return true;
}

// ---- Dial addresses ----

constexpr std::size_t kDialImageOffset = 10;

bool GetDialAddresses(tRMTBlank& blank, const RecordView& record, std::int32_t*) {
    // Written before the list is built, so that the record holds 0 here if GetDialAddressList
    // throws.
    record.SetI32(kDialImageOffset, 0);
    blank.GetDialAddressList(LetterAt(record, kAt9)).WriteImage(record, kDialImageOffset);
    return true;
}

// ---- The form ----

// A form that cannot be shown (its windows cannot be made) answers the form's own failure
// code, as showing a stored record does.
bool ShowBlank(tRMTBlank& blank, const RecordView& record, std::int32_t* rc) {
    // Caught here because HandleBlankMessage would answer RC_BAD_RECORD for the same exception,
    // and the caller could not tell a form that failed to show from a bad record.
    try {
        blank.ShowInForm(record.I32(kAt9));
    } catch (...) {
        plugin::LogCaughtException("blank message", PM_SHOW_BLANK);
        plugin::SetResult(rc, RC_SHOW_FAILED);
        return false;
    }
    // The window handle replaces the number passed to ShowInForm; it is 0 when the blank has no
    // form after the call.
    record.SetU32(kAt9, blank.FormRef ? blank.FormRef->GetWindowHandle() : 0);
    return true;
}

// ---- Status changes: refused ones answer 0 and ask the host nothing ----

bool ArchiveBlank(tRMTBlank& blank, const RecordView& record, std::int32_t*) {
    // The order matters: Archive runs just when CanArchive agrees. A refusal is still a handled
    // message, so the handler returns true and the refusal shows as the 0 at 9.
    WriteBool(record, blank.CanArchive() && blank.Archive(0));
    return true;
}

bool AnnulBlank(tRMTBlank& blank, const RecordView& record, std::int32_t*) {
    // CanAnnul is the same test that PM_CAN_ANNUL answers. It is repeated here, so a caller that
    // did not ask first is refused as well.
    WriteBool(record, blank.CanAnnul() && blank.Annul(0));
    return true;
}

bool DeferBlank(tRMTBlank& blank, const RecordView& record, std::int32_t*) {
    // The answer is 1 when the blank could be deferred and Defer itself reported success; the
    // record does not tell the two kinds of failure apart.
    WriteBool(record, blank.CanDefer() && blank.Defer());
    return true;
}

// The message of a code, or nil for a code without one.
const tBlankMessage* FindBlankMessage(std::int32_t code) {
    // The rows are static, so the returned pointer stays valid after the call, and the braces give
    // each its own scope, so that all can be named m. A new row needs a MinSize that reaches the
    // end of the last fixed field its handler reads or writes, and Query set just when the
    // operation leaves the blank unchanged.
    switch (code) {
    case PM_GET_BLANK_DATA: { static constexpr tBlankMessage m{14, &GetBlankData, true}; return &m; }
    case PM_GET_PROPERTY: { static constexpr tBlankMessage m{tBlankProperty::kMinSize, &GetProperty, true}; return &m; }
    case PM_SET_PROPERTY: { static constexpr tBlankMessage m{tBlankProperty::kMinSize, &SetProperty}; return &m; }
    case PM_IS_AVAILABLE: { static constexpr tBlankMessage m{13, &AnswerBool<&tRMTBlank::IsAvailable>, true}; return &m; }
    case PM_IS_LETTER_ENABLED: { static constexpr tBlankMessage m{13, &AnswerLetterBool<&tRMTBlank::IsLetterEnabled>, true}; return &m; }
    case PM_HAS_CALL: { static constexpr tBlankMessage m{13, &AnswerLetterBool<&tRMTBlank::HasCall>, true}; return &m; }
    case PM_RESOLVE_NUMBER: { static constexpr tBlankMessage m{204, &ResolveNumber, true}; return &m; }
    case PM_REFRESH_STATE: { static constexpr tBlankMessage m{0, &RunPlain<&tRMTBlank::RefreshFormState>}; return &m; }
    case PM_REFRESH_FIELDS: { static constexpr tBlankMessage m{0, &RunPlain<&tRMTBlank::RefreshFormFields>}; return &m; }
    case PM_TICK: { static constexpr tBlankMessage m{0, &RunPlain<&tRMTBlank::OnTick>}; return &m; }
    case PM_EVENT_17: { static constexpr tBlankMessage m{13, &Event17}; return &m; }
    case PM_CALL_ATTACHED: { static constexpr tBlankMessage m{13, &CallAttached}; return &m; }
    case PM_CALL_DETACHED: { static constexpr tBlankMessage m{13, &CallDetached}; return &m; }
    // The handle at 9 and the value at 13 take four bytes each, which gives 17.
    case PM_CALL_CHANGED: { static constexpr tBlankMessage m{17, &CallChanged}; return &m; }
    case PM_CALL_DATA_CHANGED: { static constexpr tBlankMessage m{13, &CallNotice<&tRMTBlank::OnCallDataChanged>}; return &m; }
    case PM_CALL_STATE_CHANGED: { static constexpr tBlankMessage m{13, &CallNotice<&tRMTBlank::OnCallStateChanged>}; return &m; }
    case PM_CALL_EVENT: { static constexpr tBlankMessage m{13, &CallEvent}; return &m; }
    case PM_CALL_CONNECTED: { static constexpr tBlankMessage m{13, &CallQuestion<&tRMTBlank::OnCallConnected>}; return &m; }
    case PM_GET_DIAL_ADDRESSES: { static constexpr tBlankMessage m{4425, &GetDialAddresses, true}; return &m; }
    // Giving an answer does not make a message a query: this one writes a bool at 9 but is not
    // marked as only reading the blank.
    case PM_EVENT_20: { static constexpr tBlankMessage m{13, &AnswerBool<&tRMTBlank::OnBlankEvent20>}; return &m; }
    case PM_EVENT_21: { static constexpr tBlankMessage m{0, &RunPlain<&tRMTBlank::OnBlankEvent21>}; return &m; }
    case PM_TIME_WARNING: { static constexpr tBlankMessage m{13, &AnswerBool<&tRMTBlank::UpdateTimeWarning>}; return &m; }
    case PM_EVENT_23: { static constexpr tBlankMessage m{0, &RunPlain<&tRMTBlank::OnBlankEvent23>}; return &m; }
    case PM_EVENT_24: { static constexpr tBlankMessage m{13, &AnswerBool<&tRMTBlank::OnBlankEvent24>}; return &m; }
    case PM_EVENT_25: { static constexpr tBlankMessage m{0, &RunPlain<&tRMTBlank::OnBlankEvent25>}; return &m; }
    case PM_EVENT_26: { static constexpr tBlankMessage m{13, &Event26}; return &m; }
    case PM_EVENT_27: { static constexpr tBlankMessage m{14, &Event27}; return &m; }
    case PM_SHOW_BLANK: { static constexpr tBlankMessage m{13, &ShowBlank}; return &m; }
    case PM_HIDE_BLANK: { static constexpr tBlankMessage m{0, &RunPlain<&tRMTBlank::RemoveFromForm>}; return &m; }
    case PM_GET_TEXT_ITEM: { static constexpr tBlankMessage m{114, &GetTextItem, true}; return &m; }
    case PM_GET_LETTER_TEXT: { static constexpr tBlankMessage m{119, &GetLetterText, true}; return &m; }
    // The one row that stores the form's fields before its event; the other events without a
    // record run directly.
    case PM_EVENT_2C: { static constexpr tBlankMessage m{0, &RunStoringFirst<&tRMTBlank::OnBlankEvent2C>}; return &m; }
    case PM_CALL_EVENT_2D: { static constexpr tBlankMessage m{13, &CallNotice<&tRMTBlank::OnCallEvent2D>}; return &m; }
    case PM_GET_AUX_VALUE: { static constexpr tBlankMessage m{13, &AnswerInt<&tRMTBlank::GetAuxValue>, true}; return &m; }
    case PM_CAN_ARCHIVE: { static constexpr tBlankMessage m{13, &AnswerBool<&tRMTBlank::CanArchive>, true}; return &m; }
    case PM_CAN_ANNUL: { static constexpr tBlankMessage m{13, &AnswerBool<&tRMTBlank::CanAnnul>, true}; return &m; }
    case PM_CAN_DEFER: { static constexpr tBlankMessage m{13, &AnswerBool<&tRMTBlank::CanDefer>, true}; return &m; }
    case PM_ARCHIVE: { static constexpr tBlankMessage m{13, &ArchiveBlank}; return &m; }
    case PM_ANNUL: { static constexpr tBlankMessage m{13, &AnnulBlank}; return &m; }
    case PM_DEFER: { static constexpr tBlankMessage m{13, &DeferBlank}; return &m; }
    case PM_INT_LIST: { static constexpr tBlankMessage m{22, &IntList}; return &m; }
    case PM_GET_AUX_CODE: { static constexpr tBlankMessage m{13, &AnswerInt<&tRMTBlank::GetAuxCode>, true}; return &m; }
    case PM_CAN_USE_CALL: { static constexpr tBlankMessage m{13, &CallQuestion<&tRMTBlank::CanUseCall>, true}; return &m; }
    default:
        return nullptr;
    }
}

}  // namespace

bool tRMTBlank::IsQuery(std::int32_t code) const {
    // A code without a row counts as no query, the same as one that may change the blank.
    const tBlankMessage* message = FindBlankMessage(code);
    return message && message->Query;
}

bool tRMTBlank::HandleBlankMessage(std::int32_t code, void* record, std::int32_t* rc) {
    // Set before the lookup, so that the early return for an unknown code already carries its
    // result.
    plugin::SetResult(rc, RC_UNKNOWN_CODE);
    const tBlankMessage* message = FindBlankMessage(code);
    if (!message) return false;
    try {
        // The caller's record pointer is not looked at in this branch, so it may be null. RC_OK is
        // set after the operation; if that throws, the handler below sets RC_BAD_RECORD instead.
        if (message->MinSize == 0) {
            message->Run(*this, RecordView(nullptr, 0), rc);
            plugin::SetResult(rc, RC_OK);
            return true;
        }
        if (!plugin::CheckRecord(record, message->MinSize, rc)) return false;
        // Nothing is written to rc after Run, because a handler that returns false may have put
        // its own code there, as ShowBlank does with RC_SHOW_FAILED.
        return message->Run(*this, plugin::RecordOf(record), rc);
    } catch (...) {
        // Nothing is undone: answers already written to the record and lines already added to the
        // history remain. The exception ends here and reaches the caller as false with
        // RC_BAD_RECORD.
        plugin::LogCaughtException("blank message", code);
        plugin::SetResult(rc, RC_BAD_RECORD);
        return false;
    }
}

}  // namespace pt::blank
