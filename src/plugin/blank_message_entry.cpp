#include "src/plugin/blank_message_entry.h"

#include "src/plugin/caught_exception.h"
#include "src/plugin/message_record.h"
#include "src/plugin/object_lifetime.h"
#include "src/plugin/object_manager.h"
#include "src/plugin/plugin_blank.h"
#include "src/plugin/plugin_descriptor.h"

namespace pt::plugin {

namespace {

// PM_HIDE_BLANK without a reference still hides the shared form; it answers 4 all the same.
void HideSharedForm() noexcept {
    try {
        if (PluginDescriptor.SharedForm) PluginDescriptor.SharedForm->Hide();
    } catch (...) {
        LogCaughtException("hiding the form", PM_HIDE_BLANK);
    }
}

// Only a blank answers blank messages: a reference that names a proxy is no blank.
tPluginBlank* FindBlank(pt_handle reference) {
    tObjectManager* manager = GetObjectManager();
    if (!manager) return nullptr;
    return dynamic_cast<tPluginBlank*>(manager->Peek(reference));
}

// A blank changes through one operation at a time (object_lifetime.h).
bool RefusedWhileWaiting(const tPluginBlank& blank, std::int32_t code) {
    return blank.HostWaits > 0 && !blank.IsQuery(code);
}

}  // namespace

bool DispatchBlankMessage(pt_handle reference, std::int32_t code, void* record, std::int32_t* result_code) {
    SetResult(result_code, RC_NO_OBJECT);
    if (reference == 0) {
        if (code == PM_HIDE_BLANK) HideSharedForm();
        return false;
    }
    tPluginBlank* blank = FindBlank(reference);
    if (!blank || RefusedWhileWaiting(*blank, code)) return false;
    tOperationScope operation(blank);
    bool done = false;
    try {
        done = blank->HandleBlankMessage(code, record, result_code);
    } catch (...) {
        LogCaughtException("blank message", code);
        SetResult(result_code, RC_BAD_RECORD);
        done = false;
    }
    // Destroyed under its own message: what it did is of no use to the host any more.
    if (!blank->Destroyed()) return done;
    SetResult(result_code, RC_NO_OBJECT);
    return false;
}

}  // namespace pt::plugin
