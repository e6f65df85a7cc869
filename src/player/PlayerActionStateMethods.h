#pragma once

#include "player/PlayerActionState.h"

namespace tako {

class MechanicManager;

// Enter, per-frame and exit work of each player action state.
class PlayerActionStateMethods {
public:
    static void Enter(PlayerActionState state, MechanicManager& entity);
    static void Update(PlayerActionState state, MechanicManager& entity);
    static void Exit(PlayerActionState state, MechanicManager& entity);
};

}  // namespace tako
