// The handle of the module holding this code: the plug-in DLL, or the test program that links
// it. Resources are read from it, never from the host's executable.
#pragma once

#include <windows.h>

namespace pt::platform::win32 {

HMODULE OwnModule();

}  // namespace pt::platform::win32
