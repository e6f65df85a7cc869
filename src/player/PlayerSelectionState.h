#pragma once

#include "player/PlayerSelection.h"

namespace tako {

class MechanicManager;

// Enter, per-frame and exit work of each player selection state.
class PlayerSelectionState {
public:
    static void Enter(PlayerSelection state, MechanicManager& entity);
    static void Update(PlayerSelection state, MechanicManager& entity);
    static void Exit(PlayerSelection state, MechanicManager& entity);
};

}  // namespace tako
