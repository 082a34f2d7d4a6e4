/*
 * Hands a host message to the handler of its code range, once any record it carries has passed the
 * size check. No exception leaves Router: whatever a handler throws becomes RC_BAD_RECORD and
 * false.
 */
#include "src/plugin/router.h"

#include "src/plugin/blank_message_entry.h"
#include "src/plugin/caught_exception.h"
#include "src/plugin/message_record.h"
#include "src/plugin/system_messages.h"
#include "src/plugin/window_messages.h"

namespace pt::plugin {

namespace {

bool Dispatch(pt_handle handle, std::int32_t code, void* record, std::int32_t* result_code) {
    switch (std::uint32_t(code) & PM_RANGE_MASK) {
    case PM_RANGE_SYSTEM:
        return HandleSystemMessage(handle, code, record, result_code);
    case PM_RANGE_BLANK:
        return DispatchBlankMessage(handle, code, record, result_code);
    case PM_RANGE_WINDOW:
        return HandleWindowMessage(handle, code, record, result_code);
    default:
        return false;
    }
}

}  // namespace

bool Router(pt_handle handle, std::int32_t code, void* record, std::int32_t* result_code) {
    std::int32_t rc = RC_OK;
    // A null record is let through, since a message such as PM_DESTROY_OBJECT needs only the
    // handle.
    if (record && !CheckRecord(record, tMsgHeader::kSize, &rc)) {
        SetResult(result_code, rc);
        return false;
    }
    bool result = false;
    try {
        // Set before dispatch, because a code outside the three ranges returns false without
        // touching rc.
        rc = RC_UNKNOWN_CODE;
        result = Dispatch(handle, code, record, &rc);
        if (record) WriteOutcome(RecordOf(record), rc, result);
    } catch (...) {
        LogCaughtException("message", code);
        rc = RC_BAD_RECORD;
        result = false;
    }
    SetResult(result_code, rc);
    return result;
}

}  // namespace pt::plugin
