/*
 * Looks up the animator among the children and the mesh by name, and maps each bend signal to the
 * wall obstacle's full trigger name.
 */
#include "puzzle/CornerBendingWall.h"

#include "platform/anim/Animator.h"
#include "platform/core/SceneObject.h"

namespace tako {

void CornerBendingWall::Created() {
    _anim = GetComponentInChildren<Animator>(true);
    _mesh = GetTransform().Find("Mesh");
}

std::string_view CornerBendingWall::TriggerOf(Signal signal) const {
    switch (signal) {
        case Signal::BendIn: return "WallObstacleBendIn";
        case Signal::BendOut: return "WallObstacleBendOut";
        case Signal::Unbend: return "WallObstacleUnbend";
    }
    return {};
}

}  // namespace tako
