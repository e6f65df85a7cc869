#pragma once

namespace tako {

// Registers the collider types (SphereCollider, BoxCollider) by name and adds the contact system to the
// engine. Called once at start-up, before scenes load; calling it again does nothing more.
void RegisterPhysicsTypes();

}  // namespace tako
