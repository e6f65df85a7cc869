// The level manager's members and the content checker read the same table: a compiled level carries every
// member (booting it logs none of their errors), and a level that lacks one fails the checker, which names the
// member's path.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "LevelFixture.h"
#include "level/LevelMembers.h"
#include "platform/core/TypeInfo.h"
#include "platform/io/Log.h"

namespace tako::levelc {
namespace {

using test::Compile;

// Broken levels log errors by design: they are read from captures, not printed.
class LevelMembersCheck : public test::LevelWorld {
protected:
    void SetUp() override {
        LevelWorld::SetUp();
        Log::SetConsoleEnabled(false);
    }
    void TearDown() override {
        Log::SetConsoleEnabled(true);
        LevelWorld::TearDown();
    }
};

std::string Issues(const ContentReport& report) {
    std::string text;
    for (const ContentIssue& i : report.Issues()) text += i.Text + "\n";
    return text;
}

// The object at `path` (names from the roots down) and the list it stands in, or null.
Json* Find(Json& scene, const std::string& path, Json** list) {
    Json* in = &scene["objects"];
    Json* found = nullptr;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        found = nullptr;
        for (Json& o : *in) {
            if (o.value("name", "") == name) found = &o;
        }
        if (found == nullptr || slash == std::string::npos) break;
        in = &(*found)["children"];
        start = slash + 1;
    }
    *list = in;
    return found;
}

void Remove(Json& list, const Json* item) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (&list[i] == item) {
            list.erase(i);
            return;
        }
    }
}

TEST_F(LevelMembersCheck, ACompiledLevelHasEveryLevelManagerMember) {
    const CompiledLevel level = Compile(test::SmallLevel());
    Install(level);
    LogCapture capture;
    ASSERT_TRUE(Boot(level.name));
    for (const LevelMember& member : LevelMembers::All) {
        // A class that is not part of the game yet is truly missing, and reported so, until it is built.
        if (TypeRegistry::Find(member.component) == nullptr) continue;
        EXPECT_FALSE(capture.Contains(LogLevel::Error, member.missing)) << member.path;
    }
}

// The obstacle managers' class is not part of the game yet: their objects are still required.
TEST_F(LevelMembersCheck, EachWorldsObstacleManagerIsFoundAndAMissingOneIsReported) {
    const CompiledLevel level = Compile(test::SmallLevel());
    ASSERT_NE(TypeRegistry::Find(LevelMembers::InsideObstacleManager.component), nullptr);
    {
        Install(level.name, level.scene);
        LogCapture capture;
        ASSERT_TRUE(Boot(level.name));
        EXPECT_FALSE(capture.Contains(LogLevel::Error, LevelMembers::InsideObstacleManager.missing));
        EXPECT_FALSE(capture.Contains(LogLevel::Error, LevelMembers::OutsideObstacleManager.missing));
    }
    Json scene = level.scene;
    for (const LevelMember& member : {LevelMembers::InsideObstacleManager, LevelMembers::OutsideObstacleManager}) {
        Json* list = nullptr;
        const Json* object = Find(scene, std::string(member.RootPath()), &list);
        ASSERT_NE(object, nullptr) << member.path;
        Remove(*list, object);
    }
    Install(level.name, scene);
    LogCapture capture;
    ASSERT_TRUE(Boot(level.name));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, LevelMembers::InsideObstacleManager.missing));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, LevelMembers::OutsideObstacleManager.missing));
}

TEST_F(LevelMembersCheck, TheCheckerNamesEachMissingLevelManagerMember) {
    const CompiledLevel level = Compile(test::SmallLevel());
    for (const LevelMember& member : LevelMembers::All) {
        const std::string path(member.RootPath());
        {
            Json scene = level.scene;
            Json* list = nullptr;
            const Json* object = Find(scene, path, &list);
            ASSERT_NE(object, nullptr) << path;
            Remove(*list, object);
            Install(level.name, scene);
            const std::string issues = Issues(Check(level.name));
            EXPECT_NE(issues.find("the level needs the object \"" + path + "\""), std::string::npos)
                << path << ":\n" << issues;
        }
        if (member.component.empty() || TypeRegistry::Find(member.component) == nullptr) continue;
        Json scene = level.scene;
        Json* list = nullptr;
        Json& components = (*Find(scene, path, &list))["components"];
        const Json* component = nullptr;
        for (const Json& c : components) {
            if (c.value("type", "") == member.component) component = &c;
        }
        ASSERT_NE(component, nullptr) << path << " has no " << member.component;
        Remove(components, component);
        Install(level.name, scene);
        const std::string issues = Issues(Check(level.name));
        // Reported as missing, or as a reference to it that cannot be resolved.
        EXPECT_NE(issues.find("\"" + path + "\""), std::string::npos) << path << ":\n" << issues;
    }
}

}  // namespace
}  // namespace tako::levelc
