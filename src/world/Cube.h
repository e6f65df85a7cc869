#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Vec3.h"
#include "player/PlayerSelection.h"
#include "world/StepGraph.h"

namespace tako {

// One cube of a world: its node objects, its wall pieces and the world it belongs to. A child of its world's
// cube manager, tagged "Cube".
class Cube : public Component {
    TAKO_COMPONENT(Cube, Component)

public:
    // The cube's object identity, set by its cube manager when created (authored name "Id"; EngineObject::Id()
    // already names the component's own identity).
    int CubeId = 0;

    std::vector<Ref<SceneObject>>& NodeObjects() { return _nodeObjects; }
    const std::vector<Ref<SceneObject>>& NodeObjects() const { return _nodeObjects; }
    // Walk-side pieces are not re-cast after a move; the pieces in Walls() are.
    std::vector<Ref<SceneObject>>& SideWalls() { return _sideWalls; }
    const std::vector<Ref<SceneObject>>& SideWalls() const { return _sideWalls; }
    std::vector<Ref<SceneObject>>& Walls() { return _walls; }
    const std::vector<Ref<SceneObject>>& Walls() const { return _walls; }

    PlayerSelection CubeLocationType() const { return _cubeLocationType; }
    void SetCubeLocationType(PlayerSelection location) {
        _cubeLocationType = location;
        StepGraph::Invalidate();
    }

    Vec3 PreviousPosition() const { return _previousPosition; }
    Vec3 CurrentPosition() const { return _currentPosition; }

    // Translates by normalised direction x speed x frame time; returns that displacement.
    virtual Vec3 Move(Vec3 direction, float speed);
    // One interpolation step from the current position toward end by frame time x speed (clamped to [0, 1]);
    // returns end - start.
    virtual Vec3 Move(Vec3 start, Vec3 end, float speed);
    virtual void TeleportToPoint(Vec3 newPosition);

    static void Fields(FieldList<Cube>& f);

private:
    std::vector<Ref<SceneObject>> _nodeObjects;
    std::vector<Ref<SceneObject>> _sideWalls;
    std::vector<Ref<SceneObject>> _walls;
    PlayerSelection _cubeLocationType = PlayerSelection::INSIDE_PLUM;
    Vec3 _previousPosition{};
    Vec3 _currentPosition{};
};

}  // namespace tako
