// The record shapes of the proxies' requests: each builds its record, sends it with the
// proxy's handle and reads the reply only when the host answered true.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "include/pt_plugin.h"

namespace pt::plugin {

// "int out": 9: int32 reply.
std::optional<std::int32_t> AskInt(pt_handle handle, std::int32_t code);
// "byte out": 9: byte reply.
std::optional<std::uint8_t> AskByte(pt_handle handle, std::int32_t code);
// "time out": 9: date-time reply.
std::optional<double> AskTime(pt_handle handle, std::int32_t code);
// "handle out": 9: 32-bit host handle reply.
std::optional<pt_handle> AskHandle(pt_handle handle, std::int32_t code);
// "text out": 9: capacity 128; 13: char[129] reply; 142: int32 0. Empty when unanswered.
std::string AskText(pt_handle handle, std::int32_t code);
// "int in": 9: int32 value.
bool TellInt(pt_handle handle, std::int32_t code, std::int32_t value);
// No record.
bool Tell(pt_handle handle, std::int32_t code);

}  // namespace pt::plugin
