// Registering the linked-in plug-in as the module does when it is loaded (in_process_plugin.h).
#include "tools/pt-host/scenario/in_process_plugin.h"

#include "src/forms/service_mtf_form.h"
#include "src/platform/paths.h"
#include "src/service/service_mtf.h"
#include "src/support/translation_file.h"
#include "tools/pt-host/host/in_process_entry_points.h"

namespace pt::host {

namespace {

struct LinkedModule {
    LinkedModule() {
        // The plug-in finds its templates and names its log after its own file: linked in,
        // it answers as the module would beside pt-host.
        platform::SetModulePathForTesting(platform::ExtractFilePath(platform::HostExecutablePath()) + "pt_Service.so");
        support::InitializeTranslation();
        service::RegisterServicePlugin(&forms::ServiceMTFFormClass());
    }
    ~LinkedModule() { support::FinalizeTranslation(); }
};

}  // namespace

ModuleEntryPoints InProcessPlugin() {
    static const LinkedModule linked;
    return InProcessEntryPoints();
}

}  // namespace pt::host
