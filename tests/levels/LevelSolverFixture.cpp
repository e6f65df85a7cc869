/*
 * Points the engine's resources at the real content folder, not a copy, and loads its build list
 * before the scene source goes in; teardown removes the source, then resets the resources.
 */
#include "LevelSolverFixture.h"

#include <filesystem>

#include "GameContent.h"
#include "platform/content/JsonSceneSource.h"
#include "platform/core/Scenes.h"
#include "platform/io/Resources.h"

namespace tako::levelc::test {

void SolverContent::SetUp() {
    RegisterGameTypesForChecks();
    Resources::SetContentRoot(TAKO_CONTENT_DIR);
    ASSERT_TRUE(Scenes::LoadBuildList(std::filesystem::path(TAKO_CONTENT_DIR) / "build.json"));
    JsonSceneSource::Install();
}

void SolverContent::TearDown() {
    Scenes::RemoveSource(JsonSceneSource::Instance());
    Resources::Reset();
}

}  // namespace tako::levelc::test
