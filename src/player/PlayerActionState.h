#pragma once

#include <string>
#include <vector>

namespace tako {

// States of the player action state machine.
enum class PlayerActionState {
    WALK = 0,
    IDLE = 1,
    FALL = 2,
    DEAD = 3,
};

inline std::vector<std::string> PlayerActionStateNames() { return {"WALK", "IDLE", "FALL", "DEAD"}; }

}  // namespace tako
