/*
 * Fills the engine's global registries for the world module: component and asset types, two
 * execution-order values and the loader for one asset suffix. The work sits in a single function,
 * which has to run before a scene or asset that relies on these entries is loaded.
 */
#include "world/WorldTypes.h"

#include "platform/core/Assets.h"
#include "platform/core/ExecutionOrder.h"
#include "platform/core/TypeInfo.h"
#include "world/Cube.h"
#include "world/CubeManager.h"
#include "world/DrawCallOptimizer.h"
#include "world/LevelAsset.h"
#include "world/Node.h"
#include "world/NodeEffectorAsset.h"
#include "world/NodeLink.h"
#include "world/Obscurable.h"
#include "world/OneMaterialMan.h"
#include "world/QuadShadow.h"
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
    TypeRegistry::Register<CubeManager>();
    TypeRegistry::Register<OneMaterialMan>();
    TypeRegistry::Register<DrawCallOptimizer>();
    TypeRegistry::Register<Obscurable>();
    TypeRegistry::Register<QuadShadow>();
    // Wall pieces settle before the cube managers build their worlds.
    ExecutionOrder::Set("WallLink", -50);
    // The explicit return type turns the pointer from LoadNodeEffectorAsset into a base-class
    // unique_ptr, so the asset's ownership passes to whoever called the loader.
    Assets::SetLoader(".effector.json", [](const std::string& path) -> std::unique_ptr<Asset> {
        return LoadNodeEffectorAsset(path);
    });
    // World set-up and "every marker hidden" come before anything displays nodes.
    ExecutionOrder::Set("CubeManager", -40);
}

}  // namespace tako
