// What loading the module does, in order: the message table gets its built-in texts, then
// the plug-in registers the blank kind it implements, the service blank, with its form class
// (PT_Initialize makes the one shared form from it). Nothing talks to the host here, and no
// window is made: the form's windows come with the form. On Windows they are the system's
// windows; elsewhere the form is headless.
// The translation file's path is read here too; unloading closes it and empties the table.
#include "include/pt_plugin.h"
#include "src/forms/service_mtf_form.h"
#include "src/service/service_mtf.h"
#include "src/support/translation_file.h"
#ifdef _WIN32
#include "src/ui/win32/win32_backend.h"
#endif

namespace {

#ifdef _WIN32
std::unique_ptr<pt::ui::Backend> MakeSystemWindows() { return std::make_unique<pt::ui::win32::Win32Backend>(); }
const pt::forms::tMTFFormClass<pt::forms::TfmServiceMTF> ModuleFormClass{&MakeSystemWindows};
#else
const pt::forms::tMTFFormClass<pt::forms::TfmServiceMTF> ModuleFormClass;
#endif

struct tModuleLoad {
    tModuleLoad() {
        pt::support::InitializeTranslation();
        pt::service::RegisterServicePlugin(&ModuleFormClass);
    }
    ~tModuleLoad() { pt::support::FinalizeTranslation(); }
};

const tModuleLoad ModuleLoad;

// The exports live in the plug-in library; naming them here links them into the module.
[[gnu::used]] void* const Exports[] = {reinterpret_cast<void*>(&PT_Initialize),
                                       reinterpret_cast<void*>(&PT_ProcessMessage),
                                       reinterpret_cast<void*>(&PT_Finalize)};

}  // namespace
