/*
 * Applies the shared node, wall and obstacle helpers to the element itself; coverage is measured
 * afresh on each call, not read from _isObstacleOverlap.
 */
#include "puzzle/EndElement.h"

#include "platform/core/Fields.h"
#include "puzzle/OverlapBox.h"

namespace tako {

void EndElement::Fields(FieldList<EndElement>& f) {
    f.Add("_effector", &EndElement::_effector).Enum("_location", &EndElement::_location, PlayerSelectionNames());
}

void EndElement::FindCurrentNode() { PlaceEffectorOnNodeUnder(*this, _effector.Get()); }

void EndElement::FindOverlapWall() { HideWallsUnder(*this); }

bool EndElement::IsCoveredByObstacle() const { return !OverlapUnder(*this, "Obstacle").empty(); }

}  // namespace tako
