#include "src/plugin/object_lifetime.h"

#include <algorithm>

#include "src/plugin/entry_points.h"
#include "src/plugin/object_manager.h"

namespace pt::plugin {

tOperationScope::tOperationScope(tInternalClass* subject) : Manager(GetObjectManager()), SubjectObject(subject) {
    if (!Manager) return;
    OuterScope = Manager->Innermost;
    Manager->Innermost = this;
    Hold(subject);
}

tOperationScope::~tOperationScope() {
    // A host that finalized the plug-in underneath has freed everything already.
    if (!Manager || Manager != GetObjectManager()) return;
    Manager->Innermost = OuterScope;
    // Released last first: what the operation took last may hold on to what it took first.
    for (auto object = Held.rbegin(); object != Held.rend(); ++object) Manager->Release(*object);
    if (!OuterScope && Manager->EndClosing()) FinishFinalize();
}

void tOperationScope::Hold(tInternalClass* object) {
    if (!Manager || !object || std::find(Held.begin(), Held.end(), object) != Held.end()) return;
    Held.push_back(object);
    Manager->Retain(object);
}

bool CurrentOperationGone() {
    const tObjectManager* manager = GetObjectManager();
    const tOperationScope* scope = manager ? manager->CurrentScope() : nullptr;
    return scope && scope->Subject() && scope->Subject()->Destroyed();
}

}  // namespace pt::plugin
