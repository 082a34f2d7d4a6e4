#include "src/plugin/entry_points.h"

#include <exception>
#include <string>

#include "src/base/cp1251_literal.h"
#include "src/base/format.h"
#include "src/plugin/application_window.h"
#include "src/plugin/blank_class.h"
#include "src/plugin/caught_exception.h"
#include "src/plugin/message_record.h"
#include "src/plugin/object_lifetime.h"
#include "src/plugin/object_manager.h"
#include "src/plugin/plugin_descriptor.h"
#include "src/plugin/router.h"
#include "src/support/log.h"

namespace pt::plugin {

namespace {

// The application window that was in place before the host's, given back at shut-down.
pt_handle SavedApplicationWindow = 0;

// The steps of start-up that may fail; what they raise is reported by Initialize.
bool StartUp(pt_handle app_window, std::int32_t* payment_type, const char** type_name,
             pt_host_callback host_callback, std::int32_t* result_code) {
    tPluginDescriptor& d = PluginDescriptor;
    SavedApplicationWindow = GetApplicationWindow();
    SetApplicationWindow(app_window);
    const std::int32_t type = d.BlankClass->GetPaymentTypeId();
    if (payment_type) *payment_type = type;
    const char* name = d.BlankClass->GetTypeName();
    if (type_name) *type_name = name;
    d.HostCallback = host_callback;
    if (d.FormClass) {
        d.SharedForm = d.FormClass->Create();
        if (!d.SharedForm) throw std::runtime_error("the blank form was not created");
        d.SharedForm->Hide();
    }
    if (d.InitHook) return d.InitHook(result_code);
    SetResult(result_code, RC_OK);
    return true;
}

void FreeSharedForm() noexcept {
    try {
        PluginDescriptor.SharedForm.reset();
    } catch (...) {
        LogCaughtException("freeing the form");
    }
}

// Writes the objects the host left behind to the log.
void LogLeftObjects(const tObjectManager& manager) {
    if (manager.Count() > 0) support::Log(base::Format("Зависших объектов: %d"_w1251, manager.Count()));
}

// Frees what the host left behind, saying how much it was.
void FreeObjects() noexcept {
    try {
        PluginDescriptor.HostCallback = nullptr;
        if (const tObjectManager* manager = GetObjectManager()) LogLeftObjects(*manager);
        FreeObjectManager();
    } catch (...) {
        LogCaughtException("freeing the objects");
    }
}

bool RunFinalizeHook(std::int32_t* result_code) noexcept {
    try {
        if (PluginDescriptor.FinalizeHook) return PluginDescriptor.FinalizeHook(result_code);
        SetResult(result_code, RC_OK);
        return true;
    } catch (...) {
        LogCaughtException("finalize hook");
        SetResult(result_code, RC_ERROR);
        return false;
    }
}

// Whether an operation of the running plug-in is on the stack: the host is calling from
// inside its callback.
bool InsideOperation() {
    const tObjectManager* manager = GetObjectManager();
    return manager && manager->CurrentScope();
}

}  // namespace

bool Initialize(pt_handle app_window, std::int32_t* payment_type, const char** type_name, pt_host_callback host_callback,
                std::int32_t* result_code) {
    // Starting afresh would free what the running operations use.
    if (InsideOperation()) {
        support::Log("PT_Initialize -> FAIL Message:called from inside a running operation");
        SetResult(result_code, RC_ERROR);
        return false;
    }
    support::CreateLog();
    // Started again without a shut-down: what the last start left is freed as PT_Finalize
    // frees it, without asking the host, whose answer could re-enter the plug-in meanwhile.
    PluginDescriptor.HostCallback = nullptr;
    FreeSharedForm();
    CreateObjectManager();
    SetResult(result_code, RC_BAD_RECORD);
    if (!PluginDescriptor.BlankClass) return false;
    std::string message;
    try {
        // A PT_Finalize the host sends from inside a start-up request waits for it.
        tOperationScope startup;
        return StartUp(app_window, payment_type, type_name, host_callback, result_code);
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
    }
    SetResult(result_code, RC_ERROR);
    support::Log("PT_Initialize -> FAIL Message:" + message);
    return false;
}

bool ProcessMessage(pt_handle handle, std::int32_t code, void* record, std::int32_t* result_code) {
    // Finalized from inside an operation that has not ended yet: nothing is served any more.
    if (const tObjectManager* manager = GetObjectManager(); manager && manager->Closing()) {
        SetResult(result_code, RC_ERROR);
        return false;
    }
    const tMessageHandler handler = PluginDescriptor.MessageHandler ? PluginDescriptor.MessageHandler : &Router;
    try {
        // Whatever the message finds in the registry lives until it is answered.
        tOperationScope message;
        return handler(handle, code, record, result_code);
    } catch (...) {
        LogCaughtException("PT_ProcessMessage", code);
        SetResult(result_code, RC_ERROR);
        return false;
    }
}

bool Finalize(std::int32_t* result_code) {
    tObjectManager* manager = GetObjectManager();
    if (manager && manager->Closing()) {
        SetResult(result_code, RC_OK);
        return true;
    }
    SetApplicationWindow(SavedApplicationWindow);
    PluginDescriptor.HostCallback = nullptr;
    const bool result = RunFinalizeHook(result_code);
    if (InsideOperation()) {
        // The host calls from inside its callback: the operations on the stack still use the
        // form, their objects and the log. Every object is destroyed now, so those operations
        // stop and tell the host nothing more; the memory goes when the outermost one ends.
        LogLeftObjects(*manager);
        manager->Close();
        return result;
    }
    FinishFinalize();
    return result;
}

void FinishFinalize() noexcept {
    FreeSharedForm();
    FreeObjects();
    support::FreeLog();
}

}  // namespace pt::plugin
