#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "world/NodeEffectorSO.h"

namespace tako {

// Builds the effector of a kind named in an effector file, with the common fields already read and the kind's
// own fields taken from the file's object ("_cameraZoom", "_isEndLevel", "_trigger" as an asset path, ...).
// Null for a kind it does not know; JsonError for a field of the wrong type.
std::unique_ptr<NodeEffectorSO> CreateNodeEffector(const std::string& kind, std::string name, int nodePriority,
                                                   std::vector<PlayerSelection> playerException,
                                                   int ignoreExecutionOnSelectLayers, std::string path,
                                                   const nlohmann::json& doc);

}  // namespace tako
