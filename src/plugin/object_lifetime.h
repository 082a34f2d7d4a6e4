// Who may free a registered object, and when.
//
// Only the object manager frees a registered object, and never under an operation that
// still uses it. The host destroys objects when it likes (PM_DESTROY_OBJECT), also from
// inside a request the plug-in is waiting on. The object leaves the registry at once, so a
// message naming it answers 4 from then on; it is marked Destroyed and its memory is kept
// until its BusyCount falls to 0, when the manager frees it.
//
// BusyCount counts the operations on the stack that use the object. An operation is an
// tOperationScope: every host message opens one, a blank message, a new blank's
// announcement and a form event open one for the blank they work on (their subject), and
// every object the registry hands out inside a scope is held by it until it ends. A host
// request holds the object it is about for as long as the host works on it.
//
// An operation whose subject was destroyed under it sends the host nothing more: the
// request channel refuses every request made inside that scope, and every request about a
// destroyed object, with code 4. The blank message that was running answers 4 as well.
//
// A blank changes only through one operation at a time: while one of its operations waits
// for the host (HostWaits above 0), a nested blank message that would change it is refused with
// code 4 (the host may send it again), and so is a command the operator gives in the form
// meanwhile (the host may run its message loop while it works on a request); queries still
// run. Refusing rather than queueing keeps the host's record pointer out of our hands once
// its call has returned, and keeps the parts an operation is using (a tariff service) alive
// until it is done with them.
//
// PT_Finalize from inside an operation (the host calls it from its callback) destroys every
// registered object as above and refuses every message after it; the form, the objects still
// in use and the log are freed when the outermost operation ends. PT_Initialize from inside
// an operation is refused: starting afresh would free what the operation uses.
#pragma once

#include <vector>

#include "src/plugin/internal_class.h"

namespace pt::plugin {

class tObjectManager;

class tOperationScope {
public:
    // `subject`: the object the operation works on, or nil for an operation on none.
    explicit tOperationScope(tInternalClass* subject = nullptr);
    ~tOperationScope();
    tOperationScope(const tOperationScope&) = delete;
    tOperationScope& operator=(const tOperationScope&) = delete;

    // Keeps `object` alive until the scope ends.
    void Hold(tInternalClass* object);
    tInternalClass* Subject() const { return SubjectObject; }
    tOperationScope* Outer() const { return OuterScope; }

private:
    tObjectManager* Manager;
    tOperationScope* OuterScope = nullptr;
    tInternalClass* SubjectObject;
    std::vector<tInternalClass*> Held;
};

// Whether the innermost operation's subject was destroyed under it: such an operation is
// to stop and tell the host nothing more.
bool CurrentOperationGone();

}  // namespace pt::plugin
