/*
 * Takes the small test level through the real content folder setup: compiled, installed as a scene
 * file, then checked or booted. The first two tests expect the untouched level to pass the rules
 * and to give live objects at known paths. The last one breaks a copy of the scene JSON in one way
 * at a time and expects the checker's report to contain a given text, so the wording of the rules
 * and the layout the compiler writes are both relied on here.
 */
#include <gtest/gtest.h>

#include <functional>

#include "LevelFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/io/Log.h"
#include "player/Tako.h"
#include "world/Node.h"

namespace tako::levelc {
namespace {

using test::Compile;
using test::LevelWorld;

// One issue to a line; it serves as the failure message and as the text the mutation test
// searches.
std::string Issues(const ContentReport& report) {
    std::string text;
    for (const ContentIssue& i : report.Issues()) text += i.Text + "\n";
    return text;
}

TEST_F(LevelWorld, ACompiledLevelStringLoadsAndPassesTheContentRules) {
    const std::string name = Install(Compile(test::SmallLevel()));
    const ContentReport report = Check(name);
    EXPECT_TRUE(report.Ok()) << Issues(report);
}

TEST_F(LevelWorld, ACompiledLevelBootsAsAScene) {
    const CompiledLevel level = Compile(test::SmallLevel());
    Install(level);
    LogCapture capture;
    ASSERT_TRUE(Boot(level.name));
    // The level starts at "outside (0,1,0) top", which becomes Node_top of Cube_0_1_0, the tower's
    // upper cube.
    SceneObject* node = SceneObject::Find("MapManager/OutsideMap/OutsideCubeManager/Cube_0_1_0/Node_top");
    ASSERT_NE(node, nullptr);
    EXPECT_NE(node->GetComponent<Node>(), nullptr);
    SceneObject* tako = SceneObject::Find("MechanicManager/OutsideTako");
    ASSERT_NE(tako, nullptr);
    EXPECT_NE(tako->GetComponent<Tako>(), nullptr);
    // The outside Tako must stand exactly on its start node after the frames have run.
    EXPECT_EQ(tako->GetTransform().Position(), node->GetTransform().Position());
    // The end button's place, "inside (3,1,0) floor", has its node in the inside map.
    EXPECT_NE(SceneObject::Find("MapManager/InsideMap/InsideCubeManager/Cube_3_1_0/Node_floor"), nullptr);
    EXPECT_NE(SceneObject::Find("UIManager/ScreenFader/LoadingFill"), nullptr);
}

// Each mutation breaks one thing the code relies on; the rules must name it.
struct Mutation {
    // `what` labels a failure, `apply` edits a copy of the scene in place, and `problem` is a
    // piece of the message the checker must give.
    const char* what;
    std::function<void(Json& scene)> apply;
    const char* problem;
};

// The pointer leads into the list, so adding to or erasing from that list can make it stale.
Json* FindObject(Json& list, const std::string& name) {
    for (Json& o : list) {
        if (o.value("name", "") == name) return &o;
    }
    return nullptr;
}

// The result is used unchecked, here and in the helpers below: the named object must be in the
// scene.
Json& Root(Json& scene, const std::string& name) { return *FindObject(scene["objects"], name); }

Json& OutsideMap(Json& scene) { return *FindObject(Root(scene, "MapManager")["children"], "OutsideMap"); }

Json& OutsideCube(Json& scene, const std::string& name) {
    return *FindObject((*FindObject(OutsideMap(scene)["children"], "OutsideCubeManager"))["children"], name);
}

// The instance of the scene prefab `prefab` among the cube's children (nodes are written as those instances).
Json& PieceOf(Json& cube, const std::string& prefab) {
    for (Json& c : cube["children"]) {
        if (c.value("prefab", "") == "#" + prefab) return c;
    }
    throw std::runtime_error("no instance of " + prefab);
}

TEST_F(LevelWorld, TheRulesNameWhatABrokenLevelLacks) {
    // Erasing the last root relies on StepLimit being written last. Further down, "start point
    // moved" shifts the marker alone, so Tako no longer matches it; "tako off its node" shifts
    // both to (3,3,3), so they agree and the rule about nodes has to speak.
    const Mutation mutations[] = {
        {"no step limit", [](Json& s) { s["objects"].erase(s["objects"].size() - 1); }, "needs the object \"StepLimit\""},
        {"tako renamed",
         [](Json& s) { (*FindObject(Root(s, "MechanicManager")["children"], "InsideTako"))["name"] = "Inside"; },
         "\"MechanicManager/InsideTako\""},
        {"start point moved",
         [](Json& s) { (*FindObject(OutsideMap(s)["children"], "StartPoint"))["transform"]["position"] = {50, 0, 0}; },
         "does not stand on the StartPoint"},
        {"tako off its node",
         [](Json& s) {
             (*FindObject(OutsideMap(s)["children"], "StartPoint"))["transform"]["position"] = {3, 3, 3};
             (*FindObject(Root(s, "MechanicManager")["children"], "OutsideTako"))["transform"]["position"] = {3, 3, 3};
         },
         "stands on no node of its world"},
        {"start view turned away",
         [](Json& s) {
             // The level text asks for a start view of 90; zero rotation turns the slider away
             // from it.
             Json& slider = *FindObject(Root(s, "InputManager")["children"], "Slider");
             slider["transform"]["rotation"] = Json::array({0, 0, 0});
         },
         "does not show the starting Tako"},
        {"no end", [](Json& s) { (*FindObject(Root(s, "MapManager")["children"], "InsideMap"))["children"].erase(3); },
         "no EndButton and no exit"},
        {"cube untagged",
         [](Json& s) { (*FindObject(OutsideMap(s)["children"], "OutsideCubeManager"))["children"][0]["tag"] = "Untagged"; },
         "must be tagged \"Cube\""},
        {"pivot untagged",
         [](Json& s) {
             Json& tako = *FindObject(Root(s, "MechanicManager")["children"], "OutsideTako");
             // Added as an override on this instance, so the prefab file itself stays as it is.
             tako["overrides"].push_back(Json{{"path", "PivotPoint"}, {"tag", "Untagged"}});
         },
         "tagged \"PlayerPivot\""},
        {"node on the wrong layer",
         [](Json& s) { PieceOf(OutsideCube(s, "Cube_0_1_0"), "OutsideNode_top")["layer"] = "Default"; },
         "must be on layer \"Node\""},
        {"no Empty effector",
         [](Json& s) {
             Json& glm = Root(s, "GameLevelManager");
             for (Json& c : glm["components"]) {
                 // The field stays but its list is empty, so a lookup by name finds nothing.
                 if (c["type"] == "LevelAsset") c["fields"]["_nodeEffectors"] = Json::array();
             }
         },
         "no effector named \"Empty\""},
        {"node without effector",
         [](Json& s) {
             // This edits the scene's prefab, not one instance, so the nodes made from it lose the
             // effector together.
             for (Json& comp : s["prefabs"]["OutsideNode_top"]["components"]) {
                 if (comp["type"] == "Node") comp["fields"].erase("_effectorSO");
             }
         },
         "has no effector"},
        {"marker without its parameters",
         [](Json& s) {
             PieceOf(OutsideCube(s, "Cube_0_1_0"), "OutsideNode_top")["overrides"].push_back(
                 Json{{"path", "Marker"}, {"type", "Animator"}, {"fields", Json{{"Controller", "anim/level/Hole"}}}});
         },
         "has no parameter \"isNodeVisible\""},
        {"wall lists swapped",
         [](Json& s) {
             for (Json& comp : s["prefabs"]["OutsideCubeB"]["components"]) {
                 // Both lists keep their entries and only trade places, so the rule must notice
                 // the wrong list, not a missing wall.
                 if (comp["type"] == "Cube") std::swap(comp["fields"]["_walls"], comp["fields"]["_sideWalls"]);
             }
         },
         "must be listed in its cube's _sideWalls"},
    };
    const CompiledLevel level = Compile(test::SmallLevel());
    for (const Mutation& m : mutations) {
        // A fresh copy for each mutation keeps one break from hiding or causing another. Install
        // then writes over the same scene file.
        Json scene = level.scene;
        m.apply(scene);
        Install(level.name, scene);
        const std::string issues = Issues(Check(level.name));
        // Other issues may be reported too; only the expected text has to be among them.
        EXPECT_NE(issues.find(m.problem), std::string::npos) << m.what << ":\n" << issues;
    }
}

}  // namespace
}  // namespace tako::levelc
