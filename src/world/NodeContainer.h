#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "world/NodeSurface.h"

namespace tako {

class NodeLink;

// One link of a node to a neighbour. The link builder sets only the neighbour; the illusion fields stay empty.
struct NodeContainer {
    Ref<tako::NodeLink> NodeLink;
    Ref<Transform> IllusionNodeLink;
    tako::NodeIllusionPosition NodeIllusionPosition = tako::NodeIllusionPosition::NONE;
};

}  // namespace tako
