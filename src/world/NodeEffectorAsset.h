#pragma once

#include <memory>
#include <string>

#include "world/NodeEffectorSO.h"

namespace tako {

// Reads an effector asset file ("effectors/Empty.effector.json"):
//   {"kind": "EmptyNodeEffector", "name": "Empty", "_nodePriority": 0, "_playerException": ["INSIDE_PLUM"],
//    "_ignoreExecutionOnSelectLayers": ["Obstacle"]}
// "name" defaults to the file name without ".effector.json". Null (error logged) for a missing or bad file or a
// kind that is not built. RegisterWorldTypes() installs it as the ".effector.json" asset loader.
std::unique_ptr<NodeEffectorSO> LoadNodeEffectorAsset(const std::string& path);

}  // namespace tako
