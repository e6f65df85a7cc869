#pragma once

#include "puzzle/CornerBendingPiece.h"

namespace tako {

// Teleport friends: the animator set in the scene, mesh "RootMesh", triggers "TeleporterBend...", the sign by
// the conductor only, about local x, handed over after 0.1 s.
class CornerBendingTeleporter : public CornerBendingPiece {
    TAKO_COMPONENT(CornerBendingTeleporter, CornerBendingPiece)

protected:
    Style PieceStyle() const override {
        return {TiltRule::ByConductor, true, 0.1f, "RootMesh", AnimatorAt::Authored, "Teleporter"};
    }
};

}  // namespace tako
