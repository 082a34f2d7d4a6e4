// Window messages (0x5xxxx): show, hide and place the shared blank form, and describe a
// stored blank record.
#pragma once

#include <cstdint>

#include "include/pt_plugin.h"

namespace pt::plugin {

bool HandleWindowMessage(pt_handle handle, std::int32_t code, void* record, std::int32_t* result_code);

}  // namespace pt::plugin
