/*
 * Holds the library's registration record and overwrites its classes, hooks and handler as a set,
 * so a later registration replaces an earlier one.
 */
#include "src/plugin/plugin_descriptor.h"

#include "src/plugin/blank_class.h"
#include "src/plugin/router.h"

namespace pt::plugin {

tPluginDescriptor PluginDescriptor;

void RegisterPlugin(const tBlankClass* blank_class, const tFormClass* form_class, tInitHook init_hook,
                    tMessageHandler message_handler, tFinalizeHook finalize_hook) {
    PluginDescriptor.BlankClass = blank_class;
    PluginDescriptor.FormClass = form_class;
    PluginDescriptor.InitHook = init_hook;
    PluginDescriptor.MessageHandler = message_handler ? message_handler : &Router;
    PluginDescriptor.FinalizeHook = finalize_hook;
    // A form left from an earlier registration is destroyed here, not merely detached.
    PluginDescriptor.SharedForm.reset();
}

}  // namespace pt::plugin
