// The one registration record of the library: the blank kind and form it implements, the
// hooks around start-up and shut-down, the message handler, and the state that
// PT_Initialize sets up.
#pragma once

#include <cstdint>
#include <memory>

#include "include/pt_plugin.h"
#include "src/plugin/shared_form.h"

namespace pt::plugin {

class tBlankClass;

using tInitHook = bool (*)(std::int32_t* result_code);
using tFinalizeHook = bool (*)(std::int32_t* result_code);
using tMessageHandler = bool (*)(pt_handle handle, std::int32_t code, void* record,
                                 std::int32_t* result_code);

// Zero at load; a module that registers nothing still has its messages routed.
struct tPluginDescriptor {
    const tBlankClass* BlankClass = nullptr;
    const tFormClass* FormClass = nullptr;
    tInitHook InitHook = nullptr;
    tMessageHandler MessageHandler = nullptr;
    std::unique_ptr<tSharedForm> SharedForm;
    pt_host_callback HostCallback = nullptr;
    tFinalizeHook FinalizeHook = nullptr;
};

extern tPluginDescriptor PluginDescriptor;

// The host's entry for requests; nil before PT_Initialize and after PT_Finalize.
inline pt_host_callback GetHostCallback() { return PluginDescriptor.HostCallback; }

// Stores the five values; a nil message handler means the router. Leaves the host callback
// alone and forgets the shared form.
void RegisterPlugin(const tBlankClass* blank_class, const tFormClass* form_class,
                    tInitHook init_hook, tMessageHandler message_handler,
                    tFinalizeHook finalize_hook);

}  // namespace pt::plugin
