// The exports of the plug-in linked into the program itself. Header-only on purpose: only a
// program that includes it and links the plug-in's libraries (pt_all) takes the symbols, so
// the host library stays free of the plug-in.
#pragma once

#include "tools/pt-host/host/module_entry_points.h"

namespace pt::host {

inline ModuleEntryPoints InProcessEntryPoints() { return {&PT_Initialize, &PT_ProcessMessage, &PT_Finalize}; }

}  // namespace pt::host
