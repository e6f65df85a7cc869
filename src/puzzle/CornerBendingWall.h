#pragma once

#include "puzzle/CornerBendingPiece.h"

namespace tako {

// Wall obstacles: animator among the children, mesh "Mesh", triggers "WallObstacleBend...", the sign by the
// conductor and the piece's orientation, about local z, handed over at once.
class CornerBendingWall : public CornerBendingPiece {
    TAKO_COMPONENT(CornerBendingWall, CornerBendingPiece)

protected:
    Style PieceStyle() const override {
        return {TiltRule::ByConductorAndPiece, false, 0.0f, "Mesh", AnimatorAt::AmongChildren, "WallObstacle"};
    }
};

}  // namespace tako
