// What loading the module does, in order: the message table gets its built-in texts, then
// the plug-in registers the blank kind it implements, the service blank (its form class is
// still to come, so PT_Initialize creates no shared form yet). Nothing talks to the host here.
// The translation file's path is read here too; unloading closes it and empties the table.
#include "include/pt_plugin.h"
#include "src/service/service_mtf.h"
#include "src/support/translation_file.h"

namespace {

struct tModuleLoad {
    tModuleLoad() {
        pt::support::InitializeTranslation();
        pt::service::RegisterServicePlugin();
    }
    ~tModuleLoad() { pt::support::FinalizeTranslation(); }
};

const tModuleLoad ModuleLoad;

// The exports live in the plug-in library; naming them here links them into the module.
[[gnu::used]] void* const Exports[] = {reinterpret_cast<void*>(&PT_Initialize),
                                       reinterpret_cast<void*>(&PT_ProcessMessage),
                                       reinterpret_cast<void*>(&PT_Finalize)};

}  // namespace
