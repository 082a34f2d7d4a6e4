// HR_GET_NUMBER_CHANNELS: which channels of the exchange can reach a number, asked of an
// operator session.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "include/pt_plugin.h"

namespace pt::plugin {

// Asks with room for `count` channels (and no more than `channels` holds when it is given).
// Answered: count := the channels the host returned (within that room), copied into
// `channels` when given, text := the host's text. Unanswered: count := 0, text := number.
bool RequestNumberChannels(pt_handle session, std::string_view number, std::int32_t mode, std::string& text,
                           std::span<std::int32_t> channels, std::int32_t& count, std::int32_t second);

}  // namespace pt::plugin
