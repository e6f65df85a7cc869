/*
 * Gives the level tests their content. Compile turns a level text into a scene with the shipped
 * component table, Install writes that scene into a temp folder with a build list naming it, and
 * Check and Boot then read it by name. SetUp must run first, since it makes the folder and
 * registers the types, the scene source and the rules; TearDown takes these shared settings down
 * again.
 */
#include "LevelFixture.h"

#include <unistd.h>

#include <fstream>

#include "../../tools/contentcheck/PlatformChecks.h"
#include "GameContent.h"
#include "platform/content/JsonSceneSource.h"
#include "platform/content/Prefabs.h"
#include "platform/core/Engine.h"
#include "platform/core/Scenes.h"
#include "platform/io/Files.h"
#include "platform/io/Resources.h"

namespace tako::levelc::test {

const ComponentTable& ShippedTable() {
    static const ComponentTable table = ComponentTable::Parse(
        Files::ReadAllText(std::filesystem::path(TAKO_CONTENT_DIR) / "levels" / "components.json"), "levels/components.json");
    return table;
}

Catalog EverythingCatalog() {
    Catalog c;
    c.HasType = [](const std::string&) { return true; };
    c.HasAsset = [](const std::string&) { return true; };
    c.HasField = [](const std::string&, const std::string&) { return true; };
    return c;
}

CompiledLevel Compile(const std::string& text) {
    RegisterGameTypesForChecks();
    // Built on the first call and kept for later ones, so the registration above has to come
    // before it.
    static const Catalog catalog = RegisteredCatalog();
    return CompileLevelText(text, "test.level", ShippedTable(), catalog);
}

void LevelWorld::SetUp() {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run side by side out of each other's folder.
    root = fs::temp_directory_path() / ("tako-levels-test-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "scenes");
    const fs::path content(TAKO_CONTENT_DIR);
    for (const char* dir : {"prefabs", "anim", "levels", "effectors", "materials", "models"}) {
        fs::copy(content / dir, root / dir, fs::copy_options::recursive);
    }
    RegisterGameTypesForChecks();
    Resources::SetContentRoot(root);
    JsonSceneSource::Install();
    ContentChecker::ClearRules();
    AddPlatformChecks();
    AddGameChecks();
}

void LevelWorld::TearDown() {
    // The engine is reset before the source and the folder its scene came from go away.
    Engine::Instance().Reset();
    Prefabs::Clear();
    Scenes::RemoveSource(JsonSceneSource::Instance());
    ContentChecker::ClearRules();
    Resources::Reset();
    std::filesystem::remove_all(root);
}

std::string LevelWorld::Install(const CompiledLevel& level) { return Install(level.name, level.scene); }

std::string LevelWorld::Install(const std::string& name, const Json& scene) {
    std::ofstream(root / "scenes" / (name + ".json")) << SceneText(scene);
    // Both streams are temporaries, closed at the end of their statement, so the files are
    // complete before anything loads them. The list holds just the latest scene.
    std::ofstream(root / "build.json") << "{\"scenes\": [\"" << name << "\"]}\n";
    Resources::SetContentRoot(root);
    return name;
}

ContentReport LevelWorld::Check(const std::string& name) { return ContentChecker::CheckScene(name); }

bool LevelWorld::Boot(const std::string& name, int frames) {
    if (!Engine::Instance().Boot(name)) return false;
    // The default of 3 frames advances the game by 3/60 = 0.05 seconds.
    for (int i = 0; i < frames; ++i) Engine::Instance().Frame(1.0 / 60.0);
    return true;
}

std::string SmallLevel(const std::string& name) {
    return "name: " + name + R"(
chapter: 1
level: 1
target: 5
note: A test level.
view: {start: 90, range: 0-90, cubelen: 10}
outside:
  y0: |
    ###
  y1: |
    #..
inside:
  y1: |
    .###
elements:
  start: outside (0,1,0) top
  endbutton: inside (3,1,0) floor
)";
}

}  // namespace tako::levelc::test
