/*
 * Unregisters a dying object, provided an object manager still exists.
 */
#include "src/plugin/internal_class.h"

#include "src/plugin/object_manager.h"

namespace pt::plugin {

tInternalClass::~tInternalClass() {
    if (tObjectManager* manager = GetObjectManager()) manager->Forget(this);
}

}  // namespace pt::plugin
