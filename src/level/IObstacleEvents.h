#pragma once

#include <string>
#include <vector>

#include "player/PlayerSelection.h"

namespace tako {

class Camera;
class Transform;

// Which node obstacles a scripted move takes: all, or those of one type.
enum class NodeObstacleTypes { ALL = 0, TYPE1 = 1, TYPE2 = 2, TYPE3 = 3 };

inline std::vector<std::string> NodeObstacleTypesNames() { return {"ALL", "TYPE1", "TYPE2", "TYPE3"}; }

// What the scripted events ask of a cage obstacle (the cage implements it).
class IEventCageObstacle {
public:
    virtual ~IEventCageObstacle() = default;
    virtual Transform& CageTransform() = 0;
    // The world the cage is present in now, and the world of this copy.
    virtual PlayerSelection Position() const = 0;
    virtual PlayerSelection Location() const = 0;
    virtual void Move(bool playEnterAnimation, bool playExitAnimation) = 0;
};

// What the scripted events ask of a world's obstacle manager (the obstacle manager implements it; the level
// manager holds one per world).
class IEventObstacleManager {
public:
    virtual ~IEventObstacleManager() = default;
    virtual bool IsMoving() const = 0;
    virtual void SetIsMoving(bool moving) = 0;
    // Moves every node obstacle of the list, in order, that may move for `activationType` under the main
    // camera, together with its counterpart (Move(false), then Other.Move(true)); records and gives how many.
    virtual int MoveValidNodeObstacles(const Camera& mainCamera, NodeObstacleTypes activationType) = 0;
    virtual std::vector<IEventCageObstacle*> CageObstacles() = 0;
};

}  // namespace tako
