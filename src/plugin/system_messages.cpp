/*
 * Carries out the host's system messages on the plug-in's objects. HandleSystemMessage presets the
 * result code and Dispatch picks a handler by message code. The handlers that take a record check
 * its size first, then read fields at fixed offsets and write their answers into the same record.
 * Class-level queries go through AskBlankClass to the blank kind in PluginDescriptor, while a
 * macro goes to one existing blank found by its reference. Failures return false with a result
 * code, and exceptions stop here.
 */
#include "src/plugin/system_messages.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "src/plugin/blank_class.h"
#include "src/plugin/caught_exception.h"
#include "src/plugin/message_record.h"
#include "src/plugin/object_lifetime.h"
#include "src/plugin/object_manager.h"
#include "src/plugin/plugin_blank.h"
#include "src/plugin/plugin_descriptor.h"

namespace pt::plugin {

namespace {

// PM_CREATE_BLANK
constexpr std::uint32_t kCreateBlankSize = 37;
// The fields are packed without padding, four bytes each. The last one, the reference at 33, is
// the reply and ends at 37, the record size.
constexpr std::size_t kCreateHostHandle = 9;
constexpr std::size_t kCreateSession = 13;
constexpr std::size_t kCreateKeyLow = 17;
constexpr std::size_t kCreateKeyHigh = 21;
constexpr std::size_t kCreateDataLength = 25;
constexpr std::size_t kCreateDataOffset = 29;
constexpr std::size_t kCreateReference = 33;

// PM_EXPAND_MACRO
constexpr std::uint32_t kExpandMacroSize = 66;
constexpr std::size_t kMacroReference = 9;
constexpr std::size_t kMacroName = 13;
// The name ends at 13 + 33 = 46; the eight bytes from there to the value size at 54 are not read
// here.
constexpr std::size_t kMacroNameCapacity = 33;
constexpr std::size_t kMacroValueSize = 54;
constexpr std::size_t kMacroValueOffset = 58;
constexpr std::size_t kMacroArgument = 62;

// PM_GET_PAYMENT_CODES
constexpr std::uint32_t kPaymentCodesSize = 14;
// Counted in bytes, not codes, both for the room offered and for the room reported back.
constexpr std::size_t kPaymentCodesCapacity = 9;
constexpr std::size_t kPaymentCodesArray = 13;

// PM_GET_MACRO_HELP
constexpr std::uint32_t kMacroHelpSize = 21;
constexpr std::size_t kMacroHelpArgument = 9;
constexpr std::size_t kMacroHelpCapacity = 13;
constexpr std::size_t kMacroHelpOffset = 17;

// PM_GET_TYPE_OPTION
constexpr std::uint32_t kTypeOptionSize = 13;
constexpr std::size_t kTypeOption = 9;

// Throws instead of returning null, so a missing manager ends in the nearest catch:
// RC_CREATE_FAILED when creating a blank, RC_BAD_RECORD when destroying an object.
tObjectManager& RequireObjectManager() {
    tObjectManager* manager = GetObjectManager();
    if (!manager) throw std::logic_error("no object manager");
    return *manager;
}

bool DestroyObject(pt_handle handle, std::int32_t* rc) {
    const bool found = RequireObjectManager().RemoveAndFree(handle);
    // RC_OK is set whether or not the handle named an object; only the return value tells the two
    // apart.
    SetResult(rc, RC_OK);
    return found;
}

// Creates a blank from the record and answers with its reference. Stored data is optional: an
// absent area gives the blank an empty span, while one outside the record is refused before
// anything is created.
bool CreateBlank(void* record, std::int32_t* rc) {
    if (!CheckRecord(record, kCreateBlankSize, rc)) return false;
    const base::RecordView view = RecordOf(record);
    const std::int32_t length = view.I32(kCreateDataLength);
    const std::int32_t offset = view.I32(kCreateDataOffset);
    std::span<const std::uint8_t> data;
    switch (CheckDataArea(view, length, offset)) {
    case DataArea::kOutside:
        SetResult(rc, RC_RECORD_TOO_SMALL);
        return false;
    case DataArea::kInside:
        // The span points into the host's record and owns nothing, so it is good only while that
        // record exists.
        data = view.Bytes(std::size_t(offset), std::size_t(length));
        break;
    case DataArea::kAbsent:
        break;
    }
    tPluginBlank* blank = nullptr;
    try {
        const tBlankClass* blank_class = PluginDescriptor.BlankClass;
        // Thrown inside the try, so a missing blank kind is logged and answered like a failed
        // construction.
        if (!blank_class) throw std::logic_error("no blank class");
        blank = RequireObjectManager().CreateBlank(
            *blank_class, view.U32(kCreateHostHandle), view.U32(kCreateSession), view.I32(kCreateKeyLow),
            view.I32(kCreateKeyHigh), data);
    } catch (...) {
        LogCaughtException("creating a blank", PM_CREATE_BLANK);
        SetResult(rc, RC_CREATE_FAILED);
        return false;
    }
    // A null blank writes 0 over whatever the field held; after an exception the field is not
    // touched at all.
    view.SetU32(kCreateReference, blank ? blank->Reference() : 0);
    if (blank) return true;
    SetResult(rc, RC_CREATE_FAILED);
    return false;
}

// Null when there is no manager or when the object is not a blank. Unlike RequireObjectManager it
// does not throw, so ExpandMacro answers both cases with RC_NO_OBJECT.
tPluginBlank* FindBlank(pt_handle reference) {
    tObjectManager* manager = GetObjectManager();
    if (!manager) return nullptr;
    return dynamic_cast<tPluginBlank*>(manager->Peek(reference));
}

bool ExpandMacro(void* record, std::int32_t* rc) {
    if (!CheckRecord(record, kExpandMacroSize, rc)) return false;
    const base::RecordView view = RecordOf(record);
    tPluginBlank* blank = FindBlank(view.U32(kMacroReference));
    if (!blank) {
        SetResult(rc, RC_NO_OBJECT);
        return false;
    }
    const std::int32_t size = view.I32(kMacroValueSize);
    const std::int32_t offset = view.I32(kMacroValueOffset);
    // An absent area is refused here, unlike in CreateBlank, because the macro's value needs
    // somewhere to go.
    if (CheckDataArea(view, size, offset) != DataArea::kInside) {
        SetResult(rc, RC_RECORD_TOO_SMALL);
        return false;
    }
    // A view of just the value area in the host's record. The expansion writes through it, so no
    // copy back follows.
    const base::RecordView value = view.Sub(std::size_t(offset), std::size_t(size));
    // The scope lasts until the function returns, so it covers the Destroyed check below as well
    // as the expansion itself.
    tOperationScope operation(blank);
    try {
        // Only the typed value goes back to the host; the display text is dropped.
        static_cast<void>(blank->ExpandMacro(view.I32(kMacroArgument), view.ReadChars(kMacroName, kMacroNameCapacity),
                                             &value, {}));
    } catch (...) {
        LogCaughtException("macro expansion", PM_EXPAND_MACRO);
        SetResult(rc, RC_NO_OBJECT);
        return false;
    }
    // The blank can be destroyed while its own macro runs. That counts as failure, even if the
    // value area has already been filled.
    if (!blank->Destroyed()) return true;
    SetResult(rc, RC_NO_OBJECT);
    return false;
}

bool GetPaymentCodes(const tBlankClass& blank_class, void* record, std::int32_t* rc) {
    if (!CheckRecord(record, kPaymentCodesSize, rc)) return false;
    const base::RecordView view = RecordOf(record);
    // Rounds down to whole codes and turns a negative capacity into none: 10 bytes give room for 2
    // codes, -8 bytes for 0.
    const std::int32_t room = std::max(view.I32(kPaymentCodesCapacity) / 4, 0);
    const std::size_t bytes = std::size_t(room) * 4;
    if (!view.Contains(kPaymentCodesArray, bytes)) {
        SetResult(rc, RC_RECORD_TOO_SMALL);
        return false;
    }
    // The array starts at offset 13, which is not a multiple of four, so the class works on an
    // aligned copy. Loading the host's values first means that slots the class leaves alone go
    // back unchanged.
    std::vector<std::int32_t> codes(std::size_t(room), 0);
    for (std::size_t i = 0; i < codes.size(); ++i) codes[i] = view.I32(kPaymentCodesArray + 4 * i);
    // Goes in as the room in codes and comes back as the number needed. With room for 3 and 5
    // needed, the host reads 20 bytes in the capacity field and gets RC_BAD_RECORD.
    std::int32_t count = room;
    const bool fitted = blank_class.GetPaymentCodes(codes, count);
    for (std::size_t i = 0; i < codes.size(); ++i) view.SetI32(kPaymentCodesArray + 4 * i, codes[i]);
    // The room needed goes back also on failure, so the host can ask again with more.
    view.SetI32(kPaymentCodesCapacity, std::int32_t(std::int64_t(count) * 4));
    if (fitted) return true;
    SetResult(rc, RC_BAD_RECORD);
    return false;
}

bool GetMacroHelp(const tBlankClass& blank_class, void* record, std::int32_t* rc) {
    if (!CheckRecord(record, kMacroHelpSize, rc)) return false;
    const base::RecordView view = RecordOf(record);
    const std::int32_t capacity = view.I32(kMacroHelpCapacity);
    const std::int32_t offset = view.I32(kMacroHelpOffset);
    // The host gives room for the capacity and a terminating zero.
    if (capacity < 0 || offset <= 0 || !view.Contains(std::size_t(offset), std::size_t(capacity) + 1)) {
        SetResult(rc, RC_RECORD_TOO_SMALL);
        return false;
    }
    try {
        const std::string text = blank_class.GetMacroHelp(view.I32(kMacroHelpArgument));
        // The text is cut to the capacity, and the extra byte in the write is for the terminating
        // zero. With a capacity of 10, a 4-character text takes 5 bytes and the field becomes 4; a
        // text of 10 or more characters leaves the field at 10.
        const std::size_t copied = std::min(text.size(), std::size_t(capacity));
        view.WriteChars(std::size_t(offset), copied + 1, text);
        if (text.size() < std::size_t(capacity)) view.SetI32(kMacroHelpCapacity, std::int32_t(text.size()));
    } catch (...) {
        LogCaughtException("macro help", PM_GET_MACRO_HELP);
        SetResult(rc, RC_BAD_RECORD);
        return false;
    }
    return true;
}

bool GetTypeOption(const tBlankClass& blank_class, void* record, std::int32_t* rc) {
    if (!CheckRecord(record, kTypeOptionSize, rc)) return false;
    try {
        // If the class throws, SetI32 is never reached and the field stays as the host sent it.
        RecordOf(record).SetI32(kTypeOption, blank_class.GetTypeOption());
    } catch (...) {
        LogCaughtException("type option", PM_GET_TYPE_OPTION);
        SetResult(rc, RC_BAD_RECORD);
        return false;
    }
    return true;
}

using tClassQuery = bool (*)(const tBlankClass&, void*, std::int32_t*);

// The class-level queries need a registered blank kind.
bool AskBlankClass(tClassQuery query, void* record, std::int32_t* rc) {
    const tBlankClass* blank_class = PluginDescriptor.BlankClass;
    // Decided before the query checks the record, so without a blank kind even a malformed record
    // is answered with RC_NO_OBJECT.
    if (!blank_class) {
        SetResult(rc, RC_NO_OBJECT);
        return false;
    }
    return query(*blank_class, record, rc);
}

bool Dispatch(pt_handle handle, std::int32_t code, void* record, std::int32_t* rc) {
    switch (code) {
    case PM_DESTROY_OBJECT:
        return DestroyObject(handle, rc);
    case PM_CREATE_BLANK:
        return CreateBlank(record, rc);
    case PM_EXPAND_MACRO:
        return ExpandMacro(record, rc);
    case PM_GET_PAYMENT_CODES:
        return AskBlankClass(&GetPaymentCodes, record, rc);
    case PM_GET_MACRO_HELP:
        return AskBlankClass(&GetMacroHelp, record, rc);
    case PM_GET_TYPE_OPTION:
        return AskBlankClass(&GetTypeOption, record, rc);
    // The result code stays at the RC_UNKNOWN_CODE that HandleSystemMessage preset.
    default:
        return false;
    }
}

}  // namespace

bool HandleSystemMessage(pt_handle handle, std::int32_t code, void* record, std::int32_t* result_code) {
    SetResult(result_code, RC_UNKNOWN_CODE);
    try {
        // Catches what the handlers let through, such as an exception from the payment code query,
        // which has no try of its own.
        return Dispatch(handle, code, record, result_code);
    } catch (...) {
        LogCaughtException("system message", code);
        SetResult(result_code, RC_BAD_RECORD);
        return false;
    }
}

}  // namespace pt::plugin
