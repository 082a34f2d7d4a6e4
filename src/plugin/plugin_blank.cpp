/*
 * The default handler looks at neither code nor record, so it refuses every message alike.
 */
#include "src/plugin/plugin_blank.h"

#include "src/plugin/message_record.h"

namespace pt::plugin {

bool tPluginBlank::HandleBlankMessage(std::int32_t, void*, std::int32_t* result_code) {
    SetResult(result_code, RC_UNKNOWN_CODE);
    return false;
}

}  // namespace pt::plugin
