#include "src/plugin/request_channel.h"

#include <stdexcept>

#include "src/plugin/blank_class.h"
#include "src/plugin/message_record.h"
#include "src/plugin/object_manager.h"
#include "src/plugin/plugin_descriptor.h"

namespace pt::plugin {

namespace {

// Marks the registered object of a handle busy for the length of one request. The host may
// destroy the object while it works on the request, so the mark is taken back only from
// the object that is still registered under the handle.
class tBusyMark {
public:
    explicit tBusyMark(pt_handle handle) : handle_(handle) {
        if (tObjectManager* manager = GetObjectManager()) object_ = manager->FindObject(handle);
        if (object_) object_->MarkBusy();
    }
    ~tBusyMark() {
        if (!object_) return;
        tObjectManager* manager = GetObjectManager();
        if (manager && manager->FindObject(handle_) == object_) object_->UnmarkBusy();
    }
    tBusyMark(const tBusyMark&) = delete;
    tBusyMark& operator=(const tBusyMark&) = delete;

private:
    pt_handle handle_;
    tInternalClass* object_ = nullptr;
};

std::int32_t RequestPaymentType() {
    if (!PluginDescriptor.BlankClass) throw std::logic_error("no blank class is registered");
    return PluginDescriptor.BlankClass->GetPaymentTypeId();
}

}  // namespace

bool SendRequest(pt_handle handle, std::int32_t code, void* record, std::int32_t* result_code) {
    SetResult(result_code, RC_NO_HOST);
    pt_host_callback callback = GetHostCallback();
    if (!callback) return false;
    try {
        tBusyMark mark(handle);
        return callback(RequestPaymentType(), handle, code, record, result_code) != 0;
    } catch (...) {
        SetResult(result_code, RC_ERROR);
        return false;
    }
}

}  // namespace pt::plugin
