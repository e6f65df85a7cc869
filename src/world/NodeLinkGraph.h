#pragma once

#include <stack>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace tako {

class NodeLink;

// The path of a search: the start on top, then each next node, the destination at the bottom. Empty: no path.
using NodePathStack = std::stack<Ref<SceneObject>, std::vector<Ref<SceneObject>>>;

// Reachable sets and paths over the node links, with the step tests that decide at the moment of asking
// whether a step is allowed (surfaces, the shown side of the view, obstacles, the seam between the views).
class NodeLinkGraph {
public:
    // Depth first, pre-order: appends every node reachable from nodeLink that is not yet in links, is on layer
    // "Node" and (unless isIgnoreObstacles) passes IsValidPath. Returns links.
    static std::vector<Ref<NodeLink>>& DFS(NodeLink& nodeLink, std::vector<Ref<NodeLink>>& links,
                                           bool isIgnoreObstacles);

    // Cheapest path over nodelinks from current to destination; a step costs the left node's effector
    // priority, plus 10 when it fails IsValidPath. A cheapest path with an invalid or view-crossing step is
    // thrown away whole (empty stack). Only the nodes of nodelinks are entered: a linked neighbour outside them
    // is passed over, and a destination outside them has no path.
    static NodePathStack Dijkstra(const std::vector<Ref<NodeLink>>& nodelinks, SceneObject& destination,
                                  SceneObject& current);

    static bool IsValidPath(SceneObject& current, SceneObject& next);
    static bool IsTraversableSurface(SceneObject& current, SceneObject& next);
    static bool IsVisible(SceneObject& next);
    static bool IsNextNodeWithinCamera(SceneObject& next);
    static bool IsHitObstacle(SceneObject& current, SceneObject& next);
    static bool IsTransit(SceneObject& current, SceneObject& next);
    static int ModifyPriorityCost(SceneObject& current, SceneObject& next);
    static void ResetTravelledNodes(const std::vector<Ref<NodeLink>>& list);
};

}  // namespace tako
