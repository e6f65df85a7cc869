#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "LevelCompiler.h"
#include "platform/content/ContentChecker.h"

namespace tako::levelc::test {

// The table the shipped levels use (content/levels/components.json).
const ComponentTable& ShippedTable();

// A catalog that can load every type, field and asset: shows the whole tree the compiler would write.
Catalog EverythingCatalog();

// Compiles a level text with the shipped table and what this build can load; the file is named "test.level".
CompiledLevel Compile(const std::string& text);

// A content folder in a temp directory that shares the real prefabs and animations, with the game's types
// registered: compiled levels written into it load, are checked and can be booted as a scene.
class LevelWorld : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the compiled level as scenes/<name>.json (the level's own name) and returns its name.
    std::string Install(const CompiledLevel& level);
    std::string Install(const std::string& name, const Json& scene);
    // The checker's report for that scene, with the platform's and the game's rules.
    ContentReport Check(const std::string& name);
    // Loads the scene as the game does (hooks run) and runs a few frames.
    bool Boot(const std::string& name, int frames = 3);

    std::filesystem::path root;
};

// A small two-world level used by several tests: outside a row with a tower, inside a row of rooms.
std::string SmallLevel(const std::string& name = "Level001");

}  // namespace tako::levelc::test
