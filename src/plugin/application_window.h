// The window the plug-in's own windows belong to. Between PT_Initialize and PT_Finalize it is
// the host's main window, so the forms act as windows of the host application; the forms
// layer reads it when it makes a window.
#pragma once

#include "include/pt_plugin.h"

namespace pt::plugin {

pt_handle GetApplicationWindow();
void SetApplicationWindow(pt_handle window);

}  // namespace pt::plugin
