#pragma once

#include "world/NodeSurface.h"

namespace tako {

class SceneObject;
class Transform;

// The corner two wall pieces around a node form: BENDIN when their tops meet, BENDOUT when their bottoms meet,
// NONE otherwise (pieces are 10 units high; "meet" is within 0.1).
NodeCornerType CornerOfWallPieces(const Transform& a, const Transform& b);

// A wall piece counts for corner queries while its plane or wall shows.
bool HasActivePlane(const SceneObject& piece);

}  // namespace tako
