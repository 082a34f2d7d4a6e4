// The work behind the three exports: start-up, message entry and shut-down of the plug-in.
// The exports add only the guard that keeps every error inside.
#pragma once

#include <cstdint>

#include "include/pt_plugin.h"

namespace pt::plugin {

bool Initialize(pt_handle app_window, std::int32_t* payment_type, const char** type_name,
                pt_host_callback host_callback, std::int32_t* result_code);
bool ProcessMessage(pt_handle handle, std::int32_t code, void* record, std::int32_t* result_code);
bool Finalize(std::int32_t* result_code);
// The rest of a PT_Finalize that came while an operation was running: called when the
// outermost operation ends (object_lifetime.h).
void FinishFinalize() noexcept;

}  // namespace pt::plugin
