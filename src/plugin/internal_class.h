// Base of every object the plug-in registers for a host handle: the proxies of calls,
// connections and sessions, and the blanks.
#pragma once

#include <cstdint>

#include "include/pt_plugin.h"

namespace pt::plugin {

class tInternalClass {
public:
    explicit tInternalClass(pt_handle handle) : Handle(handle) {}
    // Drops the object's own registry entry, if any, so that a registered object freed by
    // any path leaves nothing dangling in the object manager.
    virtual ~tInternalClass();

    tInternalClass(const tInternalClass&) = delete;
    tInternalClass& operator=(const tInternalClass&) = delete;

    void MarkBusy() { ++BusyCount; }
    void UnmarkBusy() {
        if (--BusyCount < 0) BusyCount = 0;
    }

    // The host's handle of the thing this object stands for; 0 for a blank without a host
    // counterpart.
    pt_handle Handle;
    // Host requests about this object in progress; kept by the request channel.
    std::int32_t BusyCount = 0;
};

}  // namespace pt::plugin
