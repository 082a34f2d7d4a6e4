// System messages (codes below 0x10000): create and destroy objects, class-level queries of
// the registered blank kind, and macro values of a blank.
#pragma once

#include <cstdint>

#include "include/pt_plugin.h"

namespace pt::plugin {

bool HandleSystemMessage(pt_handle handle, std::int32_t code, void* record, std::int32_t* result_code);

}  // namespace pt::plugin
