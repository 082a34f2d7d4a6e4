// The plug-in linked into pt-host, made ready as loading the module makes it: its texts
// and its service blank kind with the service form registered, once per process.
#pragma once

#include "tools/pt-host/host/module_entry_points.h"

namespace pt::host {

ModuleEntryPoints InProcessPlugin();

}  // namespace pt::host
