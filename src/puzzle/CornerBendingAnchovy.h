#pragma once

#include "puzzle/CornerBendingPiece.h"

namespace tako {

// Slider-switch blocks: the animator of "Mesh" with the int "State" (1 bent in, 2 bent out, 0 flat), starting
// at the corner the block stands in; tilted as the wall obstacles.
class CornerBendingAnchovy : public CornerBendingPiece {
    TAKO_COMPONENT(CornerBendingAnchovy, CornerBendingPiece)

public:
    // "State" from the corner kind that the carried thing on this object reports.
    void Start() override;

protected:
    Style PieceStyle() const override {
        return {TiltRule::ByConductorAndPiece, false, 0.0f, "Mesh", AnimatorAt::OnMesh, {}};
    }
    void Send(Signal signal) override;
};

}  // namespace tako
