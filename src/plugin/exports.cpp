// The three functions the host calls. No error leaves through them.
#include "include/pt_plugin.h"
#include "src/plugin/caught_exception.h"
#include "src/plugin/entry_points.h"
#include "src/plugin/message_record.h"

extern "C" {

// A C++ exception must not unwind into the host through a C interface, hence the catch-all; bool
// becomes exactly 1 or 0.
PT_EXPORT uint8_t PT_CALL PT_Initialize(pt_handle app_window, int32_t* payment_type, const char** type_name,
                                        pt_host_callback host_callback, int32_t* result_code) {
    try {
        return pt::plugin::Initialize(app_window, payment_type, type_name, host_callback, result_code) ? 1 : 0;
    } catch (...) {
        // Must run inside the catch block, and being noexcept it cannot keep the result code below
        // from being set.
        pt::plugin::LogCaughtException("PT_Initialize");
        pt::plugin::SetResult(result_code, RC_ERROR);
        return 0;
    }
}

PT_EXPORT uint8_t PT_CALL PT_ProcessMessage(pt_handle handle, int32_t code, void* record, int32_t* result_code) {
    try {
        return pt::plugin::ProcessMessage(handle, code, record, result_code) ? 1 : 0;
    } catch (...) {
        // An error raised by the message handler is already logged and answered in
        // pt::plugin::ProcessMessage, so it does not arrive here and is not logged twice.
        pt::plugin::LogCaughtException("PT_ProcessMessage", code);
        pt::plugin::SetResult(result_code, RC_ERROR);
        return 0;
    }
}

PT_EXPORT uint8_t PT_CALL PT_Finalize(int32_t* result_code) {
    try {
        return pt::plugin::Finalize(result_code) ? 1 : 0;
    } catch (...) {
        pt::plugin::LogCaughtException("PT_Finalize");
        pt::plugin::SetResult(result_code, RC_ERROR);
        return 0;
    }
}

}  // extern "C"
