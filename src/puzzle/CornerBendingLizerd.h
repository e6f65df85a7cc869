#pragma once

#include "puzzle/CornerBendingPiece.h"

namespace tako {

// Cage lizards: animator among the children, mesh "RootMesh", triggers "LizerdBend...", the sign by the
// conductor only, about local z, handed over after 0.1 s.
class CornerBendingLizerd : public CornerBendingPiece {
    TAKO_COMPONENT(CornerBendingLizerd, CornerBendingPiece)

protected:
    Style PieceStyle() const override {
        return {TiltRule::ByConductor, false, 0.1f, "RootMesh", AnimatorAt::AmongChildren, "Lizerd"};
    }
};

}  // namespace tako
