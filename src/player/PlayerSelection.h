#pragma once

#include <string>
#include <vector>

namespace tako {

// One bit per value. Names both the character the player controls and a world: the location of a cube, node,
// character, slider plane or puzzle element is INSIDE_PLUM or OUTSIDE_PLUM.
enum class PlayerSelection {
    NO_SELECTION = 1,
    INSIDE_PLUM = 2,
    OUTSIDE_PLUM = 4,
    HERMIT = 8,
    CONDUCTOR = 16,
};

// Value names for authored enum fields (index = value; the gaps are unnamed).
inline std::vector<std::string> PlayerSelectionNames() {
    std::vector<std::string> names(17);
    names[1] = "NO_SELECTION";
    names[2] = "INSIDE_PLUM";
    names[4] = "OUTSIDE_PLUM";
    names[8] = "HERMIT";
    names[16] = "CONDUCTOR";
    return names;
}

// The two worlds of a level.
inline bool IsWorldLocation(PlayerSelection location) {
    return location == PlayerSelection::INSIDE_PLUM || location == PlayerSelection::OUTSIDE_PLUM;
}

}  // namespace tako
