#pragma once

#include "world/NodeSurface.h"

namespace tako {

class SceneObject;
class Transform;

// Something a conductor friend lifts onto its turntable and sets down again after the turn.
class IConductorFriendEffectee {
public:
    virtual ~IConductorFriendEffectee() = default;

    // The surface the thing stands on now.
    virtual NodeSurface SurfaceType() const = 0;
    // The parent it returns to when dropped.
    virtual Transform* OriginalParentTransform() const = 0;
    virtual void SetOriginalParentTransform(Transform* parent) = 0;
    // Records the present parent and goes under the conductor's turning transform, keeping the world pose;
    // `nodeSurface` is the conductor's surface.
    virtual void OnLift(SceneObject& conductor, NodeSurface nodeSurface) = 0;
    // Returns under the recorded parent, keeping the world pose.
    virtual void OnDrop(SceneObject& conductor, NodeSurface nodeSurface) = 0;
};

}  // namespace tako
