#pragma once

#include <set>
#include <string>

#include "ComponentTable.h"
#include "LevelDescription.h"
#include "LevelGeometry.h"

namespace tako::levelc {

struct CompiledLevel {
    std::string name;
    int buildIndex = 0;             // from chapter and level
    int nextBuildIndex = 0;         // the "PlayerData" key of the step target
    int target = 0;                 // step target
    Json scene;                     // the scene file
    std::set<std::string> omitted;  // game pieces left out because the game cannot load them yet
    WorldGeometry outside, inside;
    LevelDescription description;   // what it was compiled from
};

// Build index of chapter c (1..6), level l (1..6): 8 (c - 1) + 1 + l.
int LevelBuildIndex(int chapter, int level);
// Scene path of a node ("MapManager/OutsideMap/OutsideCubeManager/Cube_1_0_2/Node_top").
std::string NodePath(const NodeAddress& address);

// Scene path of a popup ("MapManager/OutsideMap/Popups/Popup_hello").
std::string PopupPath(const PopupElement& popup);

// Builds the level scene and checks it against what the game needs. Throws LevelError naming the file and
// line of the first problem.
CompiledLevel CompileLevel(const LevelDescription& level, const ComponentTable& table, const Catalog& catalog);

// A level file's text to its scene (read, then compile).
CompiledLevel CompileLevelText(const std::string& text, const std::string& file, const ComponentTable& table,
                               const Catalog& catalog);

// The scene as written to disk (stable formatting, ends with a line break).
std::string SceneText(const Json& scene);

}  // namespace tako::levelc
