// The plug-in's one log and its entry point. Safe to call from any thread.
#pragma once

#include <string_view>

namespace pt::support {

// Writes a time-stamped line. False when there is no log or the write raised; callers
// need not look at the result.
bool Log(std::string_view text);

// Creates the log beside the host executable (or connects to the log server that the host's
// ini file names for this module); beside the module, saying so in its first line, when the
// host's path is unknown; no log when neither is. Does nothing when the log exists. A
// failure leaves no log.
void CreateLog();

// Closes the log; later lines go nowhere until the next CreateLog.
void FreeLog();

}  // namespace pt::support
