#pragma once

#include <memory>

#include "platform/render/Mesh.h"

namespace tako::models {

// The character: a soft octopus body with a skirt of eight short arms, two eyes and a smile, facing +z, its
// feet at y = 0 and about 3.3 units tall. Submeshes: 0 the body (tinted by the world's colour), 1 the eye
// whites, 2 the pupils and the mouth. Blend shapes: "Blink" (the eyes close to a line), "LookLeft",
// "LookRight" and "LookDown" (the pupils move inside the eyes).
std::unique_ptr<Mesh> Character();

// A soft contact shadow: a disc of diameter 1 in xz facing +y whose vertex alpha falls from 1 at the centre
// to 0 at the rim.
std::unique_ptr<Mesh> ContactShadow();

// Node markers, diameter 2.4, facing +y: a bright ring round a softer disc. The corner markers are folded
// along their local z axis (the vertical edge once placed) so that each half lies on one of the two faces
// that meet there: bent back for an outer edge (bendIn false), forward for an inner one.
std::unique_ptr<Mesh> GroundMarker();
std::unique_ptr<Mesh> CornerMarker(bool bendIn);

}  // namespace tako::models
