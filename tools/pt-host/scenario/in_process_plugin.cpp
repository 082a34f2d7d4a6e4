// Registering the linked-in plug-in as the module does when it is loaded (in_process_plugin.h).
#include "tools/pt-host/scenario/in_process_plugin.h"

#include "src/forms/service_mtf_form.h"
#include "src/platform/paths.h"
#include "src/plugin/plugin_descriptor.h"
#include "src/service/service_mtf.h"
#include "src/support/translation_file.h"
#include "tools/pt-host/host/in_process_entry_points.h"
#include "src/ui/headless_backend.h"
#ifdef _WIN32
#include "src/ui/win32/win32_backend.h"
#endif

namespace pt::host {

namespace {

// As the module's own: on Windows the forms are the system's windows, elsewhere headless.
// A scenario moves the frozen clock itself, so a loop with nothing to do moves it on to its
// deadline instead of waiting in real time, as the headless backend does by default. Popup
// menus are loops on both, as the system's are, so that a scenario gives them queued input
// and a menu nothing closes fails its step the same way on both. The headless twin, chosen
// on Windows to compare the two, is made the same way.
#ifdef _WIN32
constexpr const char* kModuleFileName = "pt_Service.dll";
std::unique_ptr<ui::Backend> MakeSystemWindows() {
    return std::make_unique<ui::win32::Win32Backend>(ui::win32::Win32Backend::WaitMode::AdvanceTestClock);
}
const forms::tMTFFormClass<forms::TfmServiceMTF> SystemWindowsFormClass{&MakeSystemWindows};
#else
constexpr const char* kModuleFileName = "pt_Service.so";
#endif
std::unique_ptr<ui::Backend> MakeHeadless() {
    return std::make_unique<ui::HeadlessBackend>(ui::HeadlessBackend::WaitMode::AdvanceTestClock,
                                                 ui::HeadlessBackend::MenuMode::Loop);
}
const forms::tMTFFormClass<forms::TfmServiceMTF> HeadlessFormClass{&MakeHeadless};

struct LinkedModule {
    LinkedModule() {
        // The plug-in finds its templates and names its log after its own file: linked in,
        // it answers as the module would beside pt-host.
        platform::SetModulePathForTesting(platform::ExtractFilePath(platform::HostExecutablePath()) + kModuleFileName);
        support::InitializeTranslation();
    }
    ~LinkedModule() { support::FinalizeTranslation(); }
};

}  // namespace

const plugin::tFormClass& InProcessFormClass([[maybe_unused]] FormWindows windows) {
#ifdef _WIN32
    if (windows == FormWindows::AsTheModule) return SystemWindowsFormClass;
#endif
    return HeadlessFormClass;
}

ModuleEntryPoints InProcessPlugin(FormWindows windows) {
    static const LinkedModule linked;
    // Registering again would drop a running plug-in's form: only the first call or a change
    // of windows registers.
    if (const plugin::tFormClass* wanted = &InProcessFormClass(windows); plugin::PluginDescriptor.FormClass != wanted)
        service::RegisterServicePlugin(wanted);
    return InProcessEntryPoints();
}

}  // namespace pt::host
