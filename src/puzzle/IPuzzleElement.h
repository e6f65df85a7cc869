#pragma once

#include "player/PlayerSelection.h"

namespace tako {

// A puzzle element standing in one of the two worlds (INSIDE_PLUM or OUTSIDE_PLUM).
class IPuzzleElement {
public:
    virtual ~IPuzzleElement() = default;
    virtual PlayerSelection Location() const = 0;
    virtual void SetLocation(PlayerSelection location) = 0;
};

}  // namespace tako
