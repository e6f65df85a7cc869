#pragma once

#include "platform/core/Component.h"

namespace tako {

// A trigger volume below the level: a character's pivot that leaves it kills the player.
class DeathPlane : public Component {
    TAKO_COMPONENT(DeathPlane, Component)

public:
    // A "PlayerPivot" collider leaving: the mechanic manager two levels above it turns to DEAD.
    void TriggerExit(Collider& other) override;
};

}  // namespace tako
