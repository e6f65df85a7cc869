/*
 * Adds Component and then Transform to the type registry.
 */
#include "platform/core/CoreTypes.h"

#include "platform/core/Transform.h"

namespace tako {

void RegisterCoreTypes() {
    TypeRegistry::Register<Component>();
    TypeRegistry::Register<Transform>();
}

}  // namespace tako
