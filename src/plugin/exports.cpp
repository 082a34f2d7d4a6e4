// The three functions the host calls. Nothing leaves through them: a C++ exception is caught,
// a structured exception of the plug-in's own is stopped by the frame around the work, and
// the host's floating-point environment is kept for it while the plug-in runs.
#include "include/pt_plugin.h"
#include "src/platform/fp_boundary.h"
#include "src/platform/structured_exception_guard.h"
#include "src/plugin/caught_exception.h"
#include "src/plugin/entry_points.h"
#include "src/plugin/message_record.h"
#include "src/plugin/object_lifetime.h"
#include "src/plugin/object_manager.h"

namespace {

// The work of one export; `code` the message it serves, if any.
template <class Work>
std::uint8_t Entered(const char* name, const std::int32_t* code, std::int32_t* result_code, Work work) noexcept {
    using namespace pt::plugin;
    pt::platform::FpBoundary fp;
    const tObjectManager* manager = GetObjectManager();
    tOperationScope* const outer = manager ? manager->CurrentScope() : nullptr;
    std::uint8_t answer = 0;
    auto guarded = [&] {
        try {
            answer = work() ? 1 : 0;
        } catch (...) {
            if (code)
                LogCaughtException(name, *code);
            else
                LogCaughtException(name);
            SetResult(result_code, RC_ERROR);
            answer = 0;
        }
    };
    if (const std::uint32_t raised = pt::platform::CallGuarded(guarded)) {
        if (code)
            LogStructuredException(name, *code, raised);
        else
            LogStructuredException(name, raised);
        // Skipped frames may have been the operations of this message.
        if (manager == GetObjectManager()) tOperationScope::Abandon(outer);
        SetResult(result_code, RC_ERROR);
        return 0;
    }
    return answer;
}

}  // namespace

extern "C" {

PT_EXPORT uint8_t PT_CALL PT_Initialize(pt_handle app_window, int32_t* payment_type, const char** type_name,
                                        pt_host_callback host_callback, int32_t* result_code) {
    return Entered("PT_Initialize", nullptr, result_code, [&] {
        return pt::plugin::Initialize(app_window, payment_type, type_name, host_callback, result_code);
    });
}

PT_EXPORT uint8_t PT_CALL PT_ProcessMessage(pt_handle handle, int32_t code, void* record, int32_t* result_code) {
    return Entered("PT_ProcessMessage", &code, result_code,
                   [&] { return pt::plugin::ProcessMessage(handle, code, record, result_code); });
}

PT_EXPORT uint8_t PT_CALL PT_Finalize(int32_t* result_code) {
    return Entered("PT_Finalize", nullptr, result_code, [&] { return pt::plugin::Finalize(result_code); });
}

}  // extern "C"
