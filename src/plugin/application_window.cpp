/*
 * Holds one window handle for the whole module, 0 until the setter runs.
 */
#include "src/plugin/application_window.h"

namespace pt::plugin {

namespace {
pt_handle CurrentWindow = 0;
}  // namespace

pt_handle GetApplicationWindow() { return CurrentWindow; }

void SetApplicationWindow(pt_handle window) { CurrentWindow = window; }

}  // namespace pt::plugin
