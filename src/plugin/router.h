// The default message handler: checks the record header, sorts a host message by the range
// of its code (system, blank, window) and writes the outcome into the record header.
#pragma once

#include <cstdint>

#include "include/pt_plugin.h"

namespace pt::plugin {

bool Router(pt_handle handle, std::int32_t code, void* record, std::int32_t* result_code);

}  // namespace pt::plugin
