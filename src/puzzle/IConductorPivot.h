#pragma once

#include "platform/math/Vec3.h"

namespace tako {

class Transform;

// What a lifted thing asks of the conductor that lifts it (the conductor friend implements it on its scene
// object): the transform that turns, and for a thing with a copy in the other world, the mirror transform that
// turns that copy the same way.
class IConductorPivot {
public:
    virtual ~IConductorPivot() = default;
    virtual Transform& ThisTransform() = 0;
    // Places the mirror pivot so that `other` stands to it as the lifted thing stands to the conductor
    // (`offset` = conductor position - lifted thing's position) and gives the transform to parent `other` to.
    virtual Transform& GetOtherTransform(Transform& other, Vec3 offset) = 0;
};

}  // namespace tako
