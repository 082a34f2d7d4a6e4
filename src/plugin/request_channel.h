// The one way from the plug-in to the host: every request goes through SendRequest, which
// calls the host callback PT_Initialize received.
#pragma once

#include <cstdint>

#include "include/pt_plugin.h"

namespace pt::plugin {

// Sends request `code` about `handle` (nil when about no object) with `record` (nil for a
// request without data). The code pointer gets 10 when no host callback is installed,
// 1 when the host raised, 4 when the request is about a destroyed object, made by an
// operation whose subject was destroyed, or about a blank without a host handle (the host
// is not called), otherwise what the host
// stored. While the host works on the request, the registered object of `handle` is held
// and the request counts as a host wait of the operation's subject. Never raises.
// Blank requests, and the two system requests that carry a blank's host handle.
bool IsAboutABlank(std::int32_t code);

bool SendRequest(pt_handle handle, std::int32_t code, void* record, std::int32_t* result_code);

}  // namespace pt::plugin
