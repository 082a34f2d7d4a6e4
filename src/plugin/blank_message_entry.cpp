#include "src/plugin/blank_message_entry.h"

#include "src/plugin/message_record.h"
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
    }
}

// Only a blank answers blank messages: a reference that names a proxy is no blank.
tPluginBlank* FindBlank(pt_handle reference) {
    tObjectManager* manager = GetObjectManager();
    if (!manager) return nullptr;
    return dynamic_cast<tPluginBlank*>(manager->FindObject(reference));
}

}  // namespace

bool DispatchBlankMessage(pt_handle reference, std::int32_t code, void* record, std::int32_t* result_code) {
    SetResult(result_code, RC_NO_OBJECT);
    if (reference == 0) {
        if (code == PM_HIDE_BLANK) HideSharedForm();
        return false;
    }
    tPluginBlank* blank = FindBlank(reference);
    if (!blank) return false;
    try {
        return blank->HandleBlankMessage(code, record, result_code);
    } catch (...) {
        SetResult(result_code, RC_BAD_RECORD);
        return false;
    }
}

}  // namespace pt::plugin
