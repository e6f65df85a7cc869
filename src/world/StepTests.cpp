/*
 * Answers yes or no about one step of the path search, by comparing node surfaces or by asking the
 * physics world.
 */
#include "world/StepTests.h"

#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "player/Slider.h"
#include "world/Cube.h"
#include "world/Node.h"

namespace tako::StepTests {

namespace {

bool IsWallOrCorner(NodeSurface s) {
    return s == NodeSurface::CORNER || s == NodeSurface::WALLX || s == NodeSurface::WALLZ;
}

}  // namespace

bool SurfacesJoin(const Node* current, const Node* next) {
    if (current == nullptr || next == nullptr) {
        return false;
    }
    const NodeSurface s = current->NodeSurface();
    const NodeSurface t = next->NodeSurface();
    // Tested before equality, since two OVERLAP nodes would otherwise join through s == t.
    if (t == NodeSurface::OVERLAP) {
        return false;
    }
    return s == t || (IsWallOrCorner(s) && IsWallOrCorner(t));
}

bool ShownSide(const Node* next) {
    if (next == nullptr) {
        return false;
    }
    const Cube* cube = next->ParentCube();
    // The view test needs the cube's location type, so a node without a parent cube counts as not
    // shown.
    return cube != nullptr && Slider::IsVisible(next->GetTransform(), cube->CubeLocationType());
}

bool ObstacleAt(Vec3 from, int obstacleMask) {
    // Reused: the search asks this once per node.
    static std::vector<Collider*> found;
    // An empty result means no obstacle; which colliders were found does not matter here.
    Physics::OverlapSphere(from, kObstacleRadius, obstacleMask, found);
    return !found.empty();
}

bool HitAlongStep(Vec3 from, Vec3 to, int mask) {
    return Physics::Raycast(from, to - from, kStepLength, mask).has_value();
}

}  // namespace tako::StepTests
