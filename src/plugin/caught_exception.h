// The trace of an error caught at a boundary (an export, the router, a message handler, a
// request): the boundary turns it into a result code, and this writes the one log line that
// lets an operator's failed order be explained afterwards. The boundary that catches an
// error logs it; one that only passes it on does not, so each error is logged once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pt::plugin {

// "<boundary>: <kind>: <text>" for the exception being handled: its type ("unknown" for one
// that is no std::exception and whose type cannot be told) and what() when it has one.
// Only inside a catch block; outside one it describes nothing.
std::string DescribeCaughtException(std::string_view boundary);

// Writes DescribeCaughtException(boundary) to the plug-in's log. Never raises.
void LogCaughtException(std::string_view boundary) noexcept;
// The same for a boundary that serves a message or request code, named after it
// ("<boundary> 0x00030025").
void LogCaughtException(std::string_view boundary, std::int32_t code) noexcept;

}  // namespace pt::plugin
