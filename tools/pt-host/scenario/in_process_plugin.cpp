// Registering the linked-in plug-in as the module does when it is loaded (in_process_plugin.h).
#include "tools/pt-host/scenario/in_process_plugin.h"

#include "src/forms/service_mtf_form.h"
#include "src/platform/paths.h"
#include "src/service/service_mtf.h"
#include "src/support/translation_file.h"
#include "tools/pt-host/host/in_process_entry_points.h"
#ifdef _WIN32
#include "src/ui/win32/win32_backend.h"
#else
#include "src/ui/headless_backend.h"
#endif

namespace pt::host {

namespace {

// As the module's own: on Windows the forms are the system's windows, elsewhere headless.
// A scenario moves the frozen clock itself, so a loop with nothing to do moves it on to its
// deadline instead of waiting in real time, as the headless backend does by default. Popup
// menus are loops on both, as the system's are, so that a scenario gives them queued input
// and a menu nothing closes fails its step the same way on both.
#ifdef _WIN32
constexpr const char* kModuleFileName = "pt_Service.dll";
std::unique_ptr<ui::Backend> MakeBackend() {
    return std::make_unique<ui::win32::Win32Backend>(ui::win32::Win32Backend::WaitMode::AdvanceTestClock);
}
#else
constexpr const char* kModuleFileName = "pt_Service.so";
std::unique_ptr<ui::Backend> MakeBackend() {
    return std::make_unique<ui::HeadlessBackend>(ui::HeadlessBackend::WaitMode::AdvanceTestClock,
                                                 ui::HeadlessBackend::MenuMode::Loop);
}
#endif
const forms::tMTFFormClass<forms::TfmServiceMTF> LinkedFormClass{&MakeBackend};
const plugin::tFormClass& FormClass() { return LinkedFormClass; }

struct LinkedModule {
    LinkedModule() {
        // The plug-in finds its templates and names its log after its own file: linked in,
        // it answers as the module would beside pt-host.
        platform::SetModulePathForTesting(platform::ExtractFilePath(platform::HostExecutablePath()) + kModuleFileName);
        support::InitializeTranslation();
        service::RegisterServicePlugin(&FormClass());
    }
    ~LinkedModule() { support::FinalizeTranslation(); }
};

}  // namespace

ModuleEntryPoints InProcessPlugin() {
    static const LinkedModule linked;
    return InProcessEntryPoints();
}

}  // namespace pt::host
