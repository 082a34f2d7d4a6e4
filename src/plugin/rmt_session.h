// The plug-in's stand-in for one operator session of the host. Freeing it tells the host
// that the plug-in has let the session go.
#pragma once

#include <cstdint>

#include "include/pt_plugin.h"
#include "src/plugin/internal_class.h"

namespace pt::plugin {

class tRMTCall;

class tRMTSession : public tInternalClass {
public:
    explicit tRMTSession(pt_handle handle) : tInternalClass(handle) {}
    // Sends HR_SESSION_RELEASE (when the handle is not nil), whatever the host answers.
    ~tRMTSession() override;

    // Proxies of the calls the host names; nil when it does not answer.
    tRMTCall* GetCall();        // HR_SESSION_GET_CALL
    tRMTCall* GetActiveCall();  // HR_SESSION_GET_ACTIVE_CALL
    virtual bool TakeCall(const tRMTCall* call);
    void Begin();        // opens the bracket around blank requests 8 and 11
    void End();          // closes it
    void ToOpenQueue();  // the session returns its blank to the queue of open blanks
    // Attaches the call to the session's blank under letter 'A' or 'B'.
    void AttachCall(const tRMTCall* call, char letter);
};

}  // namespace pt::plugin
