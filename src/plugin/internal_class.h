// Base of every object the plug-in registers for a host handle: the proxies of calls,
// connections and sessions, and the blanks. How long one lives is object_lifetime.h.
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

    // The host destroyed the object while an operation still used it: it is out of the
    // registry and waits to be freed.
    bool Destroyed() const { return DestroyedByHost; }
    // Called once, when the host destroys the object, before anything frees it: lets go of
    // what outside the registry still points at it.
    virtual void OnHostDestroyed() noexcept {}

    // The host's handle of the thing this object stands for; 0 for a blank without a host
    // counterpart.
    pt_handle Handle;
    // Operations in progress that use this object; it is not freed while above 0.
    std::int32_t BusyCount = 0;
    // Host requests of this object's own operations in progress.
    std::int32_t HostWaits = 0;

private:
    friend class tObjectManager;
    bool DestroyedByHost = false;
};

}  // namespace pt::plugin
