#pragma once

#include "world/NodeSurface.h"

namespace tako {

class Transform;

// A carried thing that bends its mesh when a conductor's turn takes it onto or off a corner. The conductor
// calls RotateMeshOverDuration, then PlayBendingAnimation, only when the thing's surface before and after the
// turn differ and neither is OVERLAP.
class CornerBending {
public:
    virtual ~CornerBending() = default;

    // Into a corner: the bend-in or bend-out animation by the corner's kind (none for NONE); out of a corner:
    // the unbend animation; any other pair: nothing.
    virtual void PlayBendingAnimation(NodeSurface currentSurfaceType, NodeSurface nextSurfaceType,
                                      NodeCornerType nextCornerType) = 0;
    // Tilts the mesh by 45 degrees over `duration` (in ten steps), then hands the tilt to the thing itself.
    virtual void RotateMeshOverDuration(Transform& conductor, NodeSurface currentSurfaceType,
                                        NodeSurface nextSurfaceType, float duration) = 0;
};

}  // namespace tako
