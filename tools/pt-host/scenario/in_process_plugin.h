// The plug-in linked into pt-host, made ready as loading the module makes it: its texts
// and its service blank kind with the service form registered, once per process (again when
// the form is asked for in other windows).
#pragma once

#include "src/plugin/shared_form.h"
#include "tools/pt-host/host/module_entry_points.h"

namespace pt::host {

// The windows the linked-in plug-in's form lives in.
enum class FormWindows {
    AsTheModule,  // the module's own: the system's on Windows, the headless twin elsewhere
    Headless,     // the headless twin everywhere, to compare the two on Windows
};

// The form's windows are chosen before the plug-in starts (PT_Initialize makes the form);
// asking for other windows while it runs is not allowed.
ModuleEntryPoints InProcessPlugin(FormWindows windows = FormWindows::AsTheModule);

// The form class the linked-in plug-in registers for those windows, for a host of its own.
const plugin::tFormClass& InProcessFormClass(FormWindows windows);

}  // namespace pt::host
