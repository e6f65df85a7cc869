#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "LevelFixture.h"
#include "platform/math/Quat.h"

namespace tako::levelc {
namespace {

using test::Compile;
using test::EverythingCatalog;
using test::ShippedTable;

std::string Level(const std::string& outside, const std::string& inside, const std::string& elements,
                  const std::string& extra = "") {
    std::string s = "name: Level001\nchapter: 1\nlevel: 1\ntarget: 4\nnote: n\n" + extra + "outside:\n" + outside;
    if (!inside.empty()) s += "inside:\n" + inside;
    return s + "elements:\n" + elements;
}

const LevelNode* FindNode(const WorldGeometry& g, Cell c, Face f) { return g.Find(c, f); }

TEST(LevelGeometryTest, TheCameraFrameMatchesTheEngineRotation) {
    // The compiler's screen projection must agree with the rotation it writes for the camera.
    const Quat q = Quat::Euler(35.264f, 45.0f, 0.0f);
    const Vec3 f = q * Vec3::Forward();
    const Vec3 r = q * Vec3::Right();
    EXPECT_NEAR(Distance(f, ViewFrame::Forward()), 0.0f, 1e-3f);
    const Vec3 p{12.0f, -3.0f, 4.0f};
    EXPECT_NEAR(Dot(p, r), ViewFrame::ScreenX(p), 1e-2f);
    EXPECT_NEAR(Dot(p, q * Vec3::Up()), ViewFrame::ScreenY(p), 1e-2f);
    // The map offset lies along the view: both worlds coincide on screen.
    EXPECT_NEAR(ViewFrame::ScreenX(ViewFrame::MapOffset()), 0.0f, 1e-4f);
    EXPECT_NEAR(ViewFrame::ScreenY(ViewFrame::MapOffset()), 0.0f, 1e-4f);
}

TEST(LevelGeometryTest, FacesCornersAndBendsFollowTheGrid) {
    // An L of three outside cells: (0,0,0), (1,0,0) and (0,0,1) with the back cell (1,0,1) filled as well.
    const CompiledLevel level = Compile(Level("  y0: |\n    ##\n    ##\n", "  y0: |\n    #\n",
                                              "  start: outside (0,0,0) top\n  endbutton: outside (1,0,1) top\n"));
    const WorldGeometry& o = level.outside;
    ASSERT_NE(FindNode(o, {0, 0, 0}, Face::Corner), nullptr);
    EXPECT_EQ(FindNode(o, {0, 0, 0}, Face::Corner)->cornerType, "BENDOUT");
    EXPECT_EQ(FindNode(o, {0, 0, 0}, Face::Corner)->position, (Vec3{-5, 0, -5}));
    EXPECT_EQ(FindNode(o, {1, 0, 0}, Face::WX), nullptr);  // covered by (0,0,0)
    EXPECT_EQ(FindNode(o, {1, 0, 0}, Face::WZ)->surface, "WALLZ");
    EXPECT_EQ(FindNode(o, {0, 0, 1}, Face::WX)->surface, "WALLX");
    EXPECT_EQ(FindNode(o, {1, 0, 0}, Face::Top)->position, (Vec3{10, 5, 0}));
    // Inside: one room; floor below, walls on +x and +z, the inner corner bends in.
    const WorldGeometry& in = level.inside;
    const Vec3 m = ViewFrame::MapOffset();
    EXPECT_EQ(FindNode(in, {0, 0, 0}, Face::Floor)->position, (m + Vec3{0, -5, 0}));
    EXPECT_EQ(FindNode(in, {0, 0, 0}, Face::WX)->position, (m + Vec3{5, 0, 0}));
    EXPECT_EQ(FindNode(in, {0, 0, 0}, Face::Corner)->cornerType, "BENDIN");
    EXPECT_EQ(FindNode(in, {0, 0, 0}, Face::Corner)->position, (m + Vec3{5, 0, 5}));
    // The partner offset carries an outside corner onto the inside floor of the same cell.
    EXPECT_EQ((FindNode(o, {0, 0, 0}, Face::Corner)->position + Vec3{205, -205, 205}), FindNode(in, {0, 0, 0}, Face::Floor)->position);
}

TEST(LevelGeometryTest, ConcaveOutsideCornersBendInAndCoveredNodesAreDropped) {
    // (1,0,0) and (0,0,1) with the back cell (1,0,1) filled: the concave edge at x = 5, z = 5 joins the -x face
    // of (1,0,0) and the -z face of (0,0,1); the corner belongs to the owner of the -x face, which also has its
    // own convex edge at z = -5. The two corners of one cell have different names.
    const CompiledLevel level = Compile(Level("  y0: |\n    .#\n    ##\n  y1: |\n    .#\n", "",
                                              "  start: outside (0,0,1) top\n  endbutton: outside (1,0,0) incorner\n"));
    const WorldGeometry& o = level.outside;
    const LevelNode* concave = FindNode(o, {1, 0, 0}, Face::InCorner);
    const LevelNode* convex = FindNode(o, {1, 0, 0}, Face::Corner);
    ASSERT_NE(concave, nullptr);
    ASSERT_NE(convex, nullptr);
    EXPECT_EQ(concave->cornerType, "BENDIN");
    EXPECT_EQ(concave->position, (Vec3{5, 0, 5}));
    EXPECT_EQ(convex->cornerType, "BENDOUT");
    EXPECT_EQ(convex->position, (Vec3{5, 0, -5}));
    EXPECT_EQ(concave->Name(), "Node_incorner");
    EXPECT_EQ(convex->Name(), "Node_corner");
    EXPECT_EQ(NodePath({World::Outside, {1, 0, 0}, Face::InCorner, 0}),
              "MapManager/OutsideMap/OutsideCubeManager/Cube_1_0_0/Node_incorner");
    // Inside, mirrored: the room (0,0,1) has its own concave edge and, at the -z end of its +x wall, the convex
    // edge against the +z wall of the room (1,0,0).
    const CompiledLevel rooms = Compile(Level("  y0: |\n    ##\n", "  y0: |\n    ##\n    #.\n",
                                              "  start: outside (0,0,0) top\n  endbutton: inside (0,0,1) outcorner\n"));
    const LevelNode* outward = FindNode(rooms.inside, {0, 0, 1}, Face::OutCorner);
    ASSERT_NE(outward, nullptr);
    EXPECT_EQ(outward->cornerType, "BENDOUT");
    EXPECT_EQ(outward->position, (ViewFrame::MapOffset() + Vec3{5, 0, 5}));
    EXPECT_EQ(FindNode(rooms.inside, {0, 0, 1}, Face::Corner)->cornerType, "BENDIN");
    // The top of (1,0,0) is under (1,1,0): no node at all.
    EXPECT_EQ(FindNode(o, {1, 0, 0}, Face::Top), nullptr);
    // Wall pieces against a neighbour are untagged; the others carry the tags the code re-applies.
    const LevelCube* cube = o.FindCube({1, 0, 1});
    ASSERT_NE(cube, nullptr);
    for (const LevelWallPiece& w : cube->walls) {
        if (w.name == "SideWallZ" || w.name == "SideWallX") {
            EXPECT_TRUE(w.touching) << w.name;  // (1,0,0) before it in z, (0,0,1) before it in x
        } else {
            EXPECT_FALSE(w.touching) << w.name;
        }
    }
}

TEST(LevelGeometryTest, NodesHiddenOnTheSameScreenPointAreNotLive) {
    // (1,0,1) lies one step along the view behind (0,1,0): their tops share a screen point.
    const CompiledLevel level = Compile(Level("  y0: |\n    ..\n    .#\n  y1: |\n    #\n", "",
                                              "  start: outside (0,1,0) top\n  endbutton: outside (0,1,0) wx\n"));
    const LevelNode* front = FindNode(level.outside, {0, 1, 0}, Face::Top);
    const LevelNode* back = FindNode(level.outside, {1, 0, 1}, Face::Top);
    ASSERT_NE(front, nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(front->live);
    EXPECT_FALSE(back->live);
}

struct CompileCase {
    std::string text;
    int line;
    const char* problem;
};

TEST(LevelCompilerTest, LevelsTheGameCannotPlayAreRefusedWithTheirLine) {
    const std::string row = "  y0: |\n    ###\n";
    const std::string ends = "  start: outside (0,0,0) top\n  endbutton: outside (2,0,0) top\n";
    const CompileCase cases[] = {
        {Level(row, "", "  start: outside (5,0,0) top\n  endbutton: outside (2,0,0) top\n"), 10, "empty cell"},
        {Level(row, "", "  start: outside (1,0,0) wx\n  endbutton: outside (2,0,0) top\n"), 10, "is no node"},
        {Level("  y0: |\n    #.\n    .#\n", "", ends), 6, "touch only along an edge"},
        {Level(row, "", ends, "view: {start: 0, range: 0-90}\n"), 11, "does not show the outside world"},
        {Level(row, "", "  start: outside (0,0,0) top\n  endbutton: outside (2,0,0) top\n  link: {from: outside (0,0,0) top, to: outside (2,0,0) top}\n"),
         12, "the link passes node outside (1,0,0) top"},
        {Level(row, "  y0: |\n    #\n", ends, "cells:\n  outside (0,0,0): {movable: 0}\n"), 6, "same in both worlds"},
        {Level(row, "  y0: |\n    ##\n", ends, "cells:\n  outside (0,0,0): {movable: 1}\n  inside (0,0,0): {movable: 1}\n"), 6,
         "without gaps"},
        {Level(row, "", ends, "cells:\n  inside (0,0,0): {nonodes: [wx]}\n"), 7, "empty cell"},
        {Level("  y0: |\n    " + std::string(30, '#') + "\n", "", ends), 6, "does not fit"},
    };
    for (const CompileCase& c : cases) {
        try {
            Compile(c.text);
            ADD_FAILURE() << "no error for:\n" << c.text;
        } catch (const LevelError& e) {
            EXPECT_EQ(e.File(), "test.level");
            EXPECT_EQ(e.Line(), c.line) << e.what();
            EXPECT_NE(e.Problem().find(c.problem), std::string::npos) << e.what();
        }
    }
}

TEST(LevelCompilerTest, NodesOutsideTheirWorldsDepthBandAreRefused) {
    // An inside room far along +x lies deeper than the inside taps reach.
    const std::string text = Level("  y0: |\n    #\n", "  y0: |\n    " + std::string(25, '.') + "#\n",
                                   "  start: outside (0,0,0) top\n  endbutton: outside (0,0,0) wx\n");
    try {
        Compile(text);
        ADD_FAILURE() << "no error";
    } catch (const LevelError& e) {
        EXPECT_NE(e.Problem().find("band"), std::string::npos) << e.what();
    }
}

TEST(LevelCompilerTest, TheTableAndTheCompilerAgreeOnEveryVariable) {
    // With everything loadable nothing is left out, and every "$name" of the table has a value.
    const LevelDescription d = ReadLevelDescription(test::SmallLevel(), "t.level");
    const Catalog all = EverythingCatalog();
    const CompiledLevel level = CompileLevel(d, ShippedTable(), all);
    EXPECT_TRUE(level.omitted.empty());
    const std::string text = SceneText(level.scene);
    EXPECT_EQ(text.find("\"$"), std::string::npos);
    // Spot checks of what the game reads.
    EXPECT_NE(text.find("\"_startRotation\": -90"), std::string::npos);
    EXPECT_NE(text.find("\"_isCanWrapRightToLeft\": false"), std::string::npos);
    EXPECT_NE(text.find("\"_nodeSurface\": \"CORNER\""), std::string::npos);
    EXPECT_NE(text.find("\"asset\": \"effectors/Empty.effector\""), std::string::npos);
}

// Sound components name the audio manager's sounds by name; the level music is the chapter's.
TEST(LevelCompilerTest, SoundsAreReferencedByNameAndTheMusicIsTheChapters) {
    const std::string table = R"({"roles": {
        "audioManager": [{"type": "AudioManager", "fields": {"EditorSounds": [{"name": "music"}, {"name": "swap"}]}}],
        "node": [{"type": "SoundEventDirect", "fields": {"EditorSoundIndexes": ["$sound:swap", "$sound:music"]}}],
        "broken": [{"type": "SoundEvent", "fields": {"soundListIndex": "$sound:nothing"}}]}})";
    const ComponentTable parsed = ComponentTable::Parse(table, "components.json");
    const Catalog all = EverythingCatalog();
    ComponentFiller filler(parsed, all);
    EXPECT_EQ(filler.Components("node", {})[0]["fields"]["EditorSoundIndexes"], Json::array({1, 0}));
    try {
        filler.Components("broken", {});
        ADD_FAILURE() << "an unknown sound name must be refused";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("no sound named \"nothing\""), std::string::npos) << e.what();
    }
    EXPECT_THROW(ComponentTable::Parse(R"({"roles": {"audioManager": [{"type": "AudioManager",
                     "fields": {"EditorSounds": [{"name": "a"}, {"name": "a"}]}}]}})", "components.json"),
                 std::runtime_error);

    std::string chapter2 = test::SmallLevel("Level007");
    chapter2.replace(chapter2.find("chapter: 1"), 10, "chapter: 2");
    const std::string text = SceneText(CompileLevel(ReadLevelDescription(chapter2, "t.level"), ShippedTable(), all).scene);
    EXPECT_NE(text.find("\"asset\": \"audio/music/ch2_inside\""), std::string::npos);
    EXPECT_NE(text.find("\"asset\": \"audio/music/ch2_outside\""), std::string::npos);
}

TEST(LevelCompilerTest, PiecesTheGameCannotLoadAreLeftOutAndListed) {
    Catalog none;
    none.HasType = [](const std::string& t) { return t == "Node"; };
    none.HasAsset = [](const std::string&) { return false; };
    none.HasField = [](const std::string&, const std::string& f) { return f != "_isManualLockTap"; };
    const CompiledLevel level = CompileLevel(ReadLevelDescription(test::SmallLevel(), "t.level"), ShippedTable(), none);
    EXPECT_TRUE(level.omitted.count("Slider"));
    EXPECT_TRUE(level.omitted.count("asset effectors/Empty.effector"));
    EXPECT_TRUE(level.omitted.count("Node._isManualLockTap"));
    const std::string text = SceneText(level.scene);
    EXPECT_NE(text.find("\"type\": \"Node\""), std::string::npos);
    EXPECT_EQ(text.find("\"type\": \"Slider\""), std::string::npos);
    EXPECT_EQ(text.find("_isManualLockTap"), std::string::npos);
    EXPECT_EQ(text.find("effectors/Empty"), std::string::npos);
}

TEST(LevelCompilerTest, BuildIndicesFollowTheChapterLayout) {
    EXPECT_EQ(LevelBuildIndex(1, 1), 2);
    EXPECT_EQ(LevelBuildIndex(1, 6), 7);
    EXPECT_EQ(LevelBuildIndex(2, 1), 10);
    EXPECT_EQ(LevelBuildIndex(6, 6), 47);
    const CompiledLevel first = Compile(test::SmallLevel());
    EXPECT_EQ(first.nextBuildIndex, 3);
    std::string last = test::SmallLevel("Level036");
    last.replace(last.find("chapter: 1"), 10, "chapter: 6");
    last.replace(last.find("level: 1"), 8, "level: 6");
    EXPECT_EQ(Compile(last).nextBuildIndex, 50);
}

TEST(LevelCompilerTest, CompilingIsDeterministic) {
    EXPECT_EQ(SceneText(Compile(test::SmallLevel()).scene), SceneText(Compile(test::SmallLevel()).scene));
}

}  // namespace
}  // namespace tako::levelc
