#include "src/plugin/request_channel.h"

#include <stdexcept>

#include "src/plugin/blank_class.h"
#include "src/plugin/caught_exception.h"
#include "src/plugin/message_record.h"
#include "src/plugin/object_manager.h"
#include "src/plugin/plugin_descriptor.h"

namespace pt::plugin {

namespace {

// For the length of one request: holds the registered object of the handle (the host may
// destroy it while it works on the request) and counts the request as a host wait of the
// operation's subject, which keeps nested changes of that object out meanwhile.
class tRequestMark {
public:
    explicit tRequestMark(pt_handle handle) : manager_(GetObjectManager()) {
        if (!manager_) return;
        about_ = manager_->Peek(handle);
        if (about_) manager_->Retain(about_);
        if (const tOperationScope* scope = manager_->CurrentScope()) waiter_ = scope->Subject();
        if (waiter_) {
            manager_->Retain(waiter_);
            ++waiter_->HostWaits;
        }
    }
    ~tRequestMark() {
        // A host that finalized the plug-in underneath has freed both.
        if (!manager_ || manager_ != GetObjectManager()) return;
        if (waiter_) {
            --waiter_->HostWaits;
            manager_->Release(waiter_);
        }
        if (about_) manager_->Release(about_);
    }
    tRequestMark(const tRequestMark&) = delete;
    tRequestMark& operator=(const tRequestMark&) = delete;

private:
    tObjectManager* manager_;
    tInternalClass* about_ = nullptr;
    tInternalClass* waiter_ = nullptr;
};

std::int32_t RequestPaymentType() {
    if (!PluginDescriptor.BlankClass) throw std::logic_error("no blank class is registered");
    return PluginDescriptor.BlankClass->GetPaymentTypeId();
}

}  // namespace

bool IsAboutABlank(std::int32_t code) {
    return (std::uint32_t(code) & 0xFFFF0000u) == 0x30000u || code == HR_BLANK_PAYMENT_CODE || code == HR_BLANK_VALUE;
}

bool SendRequest(pt_handle handle, std::int32_t code, void* record, std::int32_t* result_code) {
    SetResult(result_code, RC_NO_HOST);
    pt_host_callback callback = GetHostCallback();
    if (!callback) return false;
    // A blank without a host handle (the form's view-only copy, the blank that describes
    // stored data) is none of the host's: a request about it would name no blank.
    if (handle == 0 && IsAboutABlank(code)) {
        SetResult(result_code, RC_NO_OBJECT);
        return false;
    }
    // Nothing more goes to the host about a destroyed object or for an operation whose
    // subject was destroyed under it.
    if (const tObjectManager* manager = GetObjectManager(); manager && manager->RefusesRequest(handle)) {
        SetResult(result_code, RC_NO_OBJECT);
        return false;
    }
    try {
        tRequestMark mark(handle);
        return callback(RequestPaymentType(), handle, code, record, result_code) != 0;
    } catch (...) {
        LogCaughtException("host request", code);
        SetResult(result_code, RC_ERROR);
        return false;
    }
}

}  // namespace pt::plugin
