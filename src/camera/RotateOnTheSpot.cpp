/*
 * Turns the object by a fixed angle per update, so its speed follows the frame rate.
 */
#include "camera/RotateOnTheSpot.h"

#include "platform/core/Transform.h"

namespace tako {

void RotateOnTheSpot::Update() { GetTransform().Rotate(Vec3::Up(), kDegreesPerFrame, Space::Self); }

}  // namespace tako
