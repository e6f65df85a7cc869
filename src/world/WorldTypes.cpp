#include "world/WorldTypes.h"

#include "platform/core/ExecutionOrder.h"
#include "platform/core/TypeInfo.h"
#include "world/Cube.h"
#include "world/LevelAsset.h"
#include "world/Node.h"
#include "world/NodeLink.h"
#include "world/Wall.h"
#include "world/WallLink.h"

namespace tako {

void RegisterWorldTypes() {
    TypeRegistry::Register<Cube>();
    TypeRegistry::Register<Node>();
    TypeRegistry::Register<NodeLink>();
    TypeRegistry::Register<Wall>();
    TypeRegistry::Register<WallLink>();
    TypeRegistry::Register<LevelAsset>();
    // Wall pieces settle before the cube managers build their worlds.
    ExecutionOrder::Set("WallLink", -50);
}

}  // namespace tako
