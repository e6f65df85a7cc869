#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Color.h"
#include "platform/physics/RaycastHit.h"

namespace tako {

// What a link ray hands its subscribers: every hit of its last cast, in the order the cast returned them.
struct CustomPhysicsRaycast3DArgs {
    std::vector<RaycastHit> Hits;
};

// A ray between two scene objects against a layer mask. Cast() stores every hit and then raises RayHit, also
// when nothing was hit. Used for node links and for the wall pieces' normal rays.
class CustomPhysicsRaycast3D {
public:
    using HitEvent = Event<CustomPhysicsRaycast3D&, CustomPhysicsRaycast3DArgs&>;

    std::string Name;
    int LayerMask = 0;
    Color DebugColor{0.0f, 0.0f, 0.0f, 1.0f};
    // Set: the cast starts at the origin's world position, points along the target's local position and is
    // as long as the distance from the origin's local position to the target's world position.
    bool IsLocalPosition = false;
    Ref<SceneObject> RayOrigin;
    Ref<SceneObject> RayTarget;
    HitEvent RayHit;

    CustomPhysicsRaycast3D() = default;
    CustomPhysicsRaycast3D(std::string name, SceneObject* origin, SceneObject* target, int layerMask)
        : Name(std::move(name)), LayerMask(layerMask), RayOrigin(origin), RayTarget(target) {}

    // A fresh argument record.
    void Initialize();
    // Casts, stores the hits, raises RayHit. A ray without both ends casts nothing and raises nothing; one
    // never initialised gets its record first.
    void Cast();

    // The hits of the last cast (empty before the first).
    const std::vector<RaycastHit>& Hits() const;
    CustomPhysicsRaycast3DArgs* Args() const { return _args.get(); }

    static void Fields(FieldList<CustomPhysicsRaycast3D>& f);

private:
    std::shared_ptr<CustomPhysicsRaycast3DArgs> _args;
};

}  // namespace tako
