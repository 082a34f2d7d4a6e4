// The plug-in's stand-in for one call of the host. It keeps no state of the call: every
// accessor asks the host and answers a fixed value when the host does not answer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "include/pt_plugin.h"
#include "src/plugin/dial_address.h"
#include "src/plugin/internal_class.h"

namespace pt::plugin {

struct tCallCounters {
    std::int32_t C1 = 0;
    std::int32_t C2 = 0;
    std::int64_t C3 = 0;
    std::int64_t C4 = 0;
};

class tRMTCall : public tInternalClass {
public:
    explicit tRMTCall(pt_handle handle) : tInternalClass(handle) {}

    // Failure values in brackets.
    std::int32_t GetCode();           // HR_CALL_GET_CODE (0)
    std::uint8_t GetState();          // HR_CALL_GET_STATE (0): 2 connected
    std::uint8_t GetKind();           // HR_CALL_GET_KIND (0): 1 lent by the session
    char GetLetter();                 // HR_CALL_GET_LETTER (' ')
    std::int32_t GetValue0B();        // HR_CALL_GET_VALUE_0B (-1)
    double GetTime();                 // HR_CALL_GET_TIME (-1.0)
    std::int32_t GetChannel();        // HR_CALL_GET_CHANNEL (-1)
    std::string GetNumber();          // HR_CALL_GET_NUMBER (empty)
    std::int32_t GetValue13();        // HR_CALL_GET_VALUE_13 (-1)
    void SetValue14(std::int32_t value);
    // The call's entry, kept in DialEntryCache; nil when the host has none.
    const tDialAddress* GetDialEntry();
    // Gives the call an entry (nil clears it). The entry's channel is set from the call
    // first, in the caller's copy too.
    void SetDialEntry(tDialAddress* entry);
    void SetValue18(std::int32_t value);
    bool GetFlag();                   // HR_CALL_GET_FLAG (false): the reply's low byte
    bool NotifyState(std::int32_t value);
    void SetValue1D(std::int32_t value);
    bool Stop();
    bool Release();
    std::string GetText();            // HR_CALL_GET_TEXT (empty)
    std::int32_t GetValue23();        // HR_CALL_GET_VALUE_23 (-1)
    std::string GetCallerNumber();    // HR_CALL_GET_CALLER_NUMBER (empty)
    tCallCounters GetCounters();      // HR_CALL_GET_COUNTERS (all 0)
    // The same, or nothing when the host does not answer (all 0 are counters too).
    std::optional<tCallCounters> TryGetCounters();
    std::string GetInfo();            // HR_CALL_GET_INFO (empty)

    // The last entry read from the host or written to it for this call.
    tDialAddress DialEntryCache;
};

}  // namespace pt::plugin
