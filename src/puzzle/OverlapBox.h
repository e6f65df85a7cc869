#pragma once

#include <string_view>
#include <vector>

namespace tako {

class Collider;
class Component;
class Node;
class NodeEffectorSO;

// What lies under a level-end element: one box overlap on a single named layer, centred on the object's
// position plus its box collider's local centre (unrotated, unscaled), with the collider's full size as the
// half-extents and no rotation. Empty when the object has no box collider.
std::vector<Collider*> OverlapUnder(const Component& element, std::string_view layerName);

// Places `effector` on the first node under the element, marked as placed by hand; nothing when none is there.
void PlaceEffectorOnNodeUnder(const Component& element, NodeEffectorSO* effector);

// Switches off the plane's renderer of every wall piece under the element.
void HideWallsUnder(const Component& element);

}  // namespace tako
