// The way of a host blank message (0x3xxxx) to its blank: the reference names a registered
// blank, or the message is answered with code 4.
#pragma once

#include <cstdint>

#include "include/pt_plugin.h"

namespace pt::plugin {

bool DispatchBlankMessage(pt_handle reference, std::int32_t code, void* record, std::int32_t* result_code);

}  // namespace pt::plugin
