/*
 * Registers the collider types on every call, but adds the contact system to the engine only on
 * the first, since a static flag remembers that it was added.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeInfo.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ContactSystem.h"
#include "platform/physics/SphereCollider.h"

namespace tako {

void RegisterPhysicsTypes() {
    TypeRegistry::Register<Collider>();
    TypeRegistry::Register<SphereCollider>();
    TypeRegistry::Register<BoxCollider>();
    static bool added = false;
    if (!added) {
        Engine::Instance().AddSystem(ContactSystem::Instance());
        added = true;
    }
}

}  // namespace tako
