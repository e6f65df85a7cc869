/*
 * Checks what decides how a level is drawn, straight from the scene JSON, the material files and
 * the compiled geometry, without booting the engine. Two tests compile the .level files of the
 * content folder, one reads the slider prefab, and one compiles the small test level with a single
 * type refused. The helpers walk the JSON: they find objects by name, follow "#Name" references
 * into the scene's own prefabs, and end at a material asset whose float values are then read from
 * disk. In the material checks the outside world is 1 and the inside world 2.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "LevelFixture.h"
#include "platform/io/Files.h"

namespace tako::levelc {
namespace {

namespace fs = std::filesystem;

const fs::path Content(TAKO_CONTENT_DIR);

// Looks at direct children only and gives the first match, or null. The pointer leads into `o`, so
// it is good only while that JSON lives unchanged.
const Json* FindChild(const Json& o, const std::string& name) {
    if (!o.contains("children")) return nullptr;
    for (const Json& c : o["children"]) {
        if (c.value("name", "") == name) return &c;
    }
    return nullptr;
}

// Throws instead of returning null, so a scene without the root fails the test at once and callers
// can use the reference unchecked.
const Json& Root(const Json& scene, const std::string& name) {
    for (const Json& o : scene["objects"]) {
        if (o.value("name", "") == name) return o;
    }
    throw std::runtime_error("no root " + name);
}

// The material a prefab instance gives the renderer at a path, or "" when it sets none; an instance of one of
// the scene's own prefabs ("#Name") takes it from that prefab unless it sets its own.
std::string MaterialAt(const Json& scene, const Json& instance, const std::string& path) {
    // The instance's own override is looked at first, so it wins over the prefab's.
    if (instance.contains("overrides")) {
        for (const Json& o : instance["overrides"]) {
            if (o.value("path", "") == path && (o.value("type", "") == "MeshRenderer" || o.value("type", "") == "SkinnedMeshRenderer")) {
                // A matching renderer override has to carry a materials list; the first entry
                // counts.
                return o["fields"]["materials"][0]["asset"].get<std::string>();
            }
        }
    }
    const std::string prefab = instance.value("prefab", "");
    // "#OutsideCubeB" is looked up as "OutsideCubeB" in the scene's prefabs. That prefab may
    // itself name another, so the search repeats until an override matches or the name has no '#'.
    if (prefab.starts_with('#')) return MaterialAt(scene, scene["prefabs"][prefab.substr(1)], path);
    return "";
}

// The children an object has in the scene: its own and, for an instance of a scene prefab, the prefab's.
std::vector<const Json*> Pieces(const Json& scene, const Json& object) {
    std::vector<const Json*> pieces;
    const std::string prefab = object.value("prefab", "");
    // The prefab's pieces come first, then the object's own. The pointers lead into `scene` and
    // `object`, which must outlive the list.
    if (prefab.starts_with('#')) pieces = Pieces(scene, scene["prefabs"][prefab.substr(1)]);
    if (object.contains("children")) {
        for (const Json& c : object["children"]) pieces.push_back(&c);
    }
    return pieces;
}

// The name an object has in the scene (an instance of a scene prefab may leave it to the prefab).
std::string NameOf(const Json& scene, const Json& object) {
    if (object.contains("name")) return object["name"].get<std::string>();
    const std::string prefab = object.value("prefab", "");
    return prefab.starts_with('#') ? NameOf(scene, scene["prefabs"][prefab.substr(1)]) : "";
}

// The material file's float value of a property (0 when it has none).
float MaterialFloat(const std::string& asset, const std::string& property) {
    const Json m = Json::parse(Files::ReadAllText(Content / (asset + ".json")));
    // The 0 for a missing property matters to the callers: a material without _NormalDepth passes
    // where 0 is wanted, while one without _World fails, as the worlds are 1 and 2.
    return m.contains("floats") && m["floats"].contains(property) ? m["floats"][property].get<float>() : 0.0f;
}

std::vector<fs::path> LevelFiles() {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(Content / "levels")) {
        if (e.path().extension() == ".level") files.push_back(e.path());
    }
    // A directory is listed in no fixed order; sorting makes the levels run in the same order
    // everywhere.
    std::sort(files.begin(), files.end());
    return files;
}

// Every piece of each world draws only in its world's part of the screen, and the inside world's characters and
// markers stand in front of the far room faces.
TEST(LevelLook, EachWorldsPiecesCarryThatWorldsMaterials) {
    for (const fs::path& file : LevelFiles()) {
        // The catalog accepts everything, so the result does not depend on which types this build
        // has registered.
        const CompiledLevel level = CompileLevel(ReadLevelDescription(Files::ReadAllText(file), file.filename().string()),
                                                 test::ShippedTable(), test::EverythingCatalog());
        SCOPED_TRACE(level.name);
        for (const auto& [mapName, world] : std::map<std::string, float>{{"OutsideMap", 1.0f}, {"InsideMap", 2.0f}}) {
            const Json* map = FindChild(Root(level.scene, "MapManager"), mapName);
            ASSERT_NE(map, nullptr);
            for (const Json& part : (*map)["children"]) {
                const std::string name = part.value("name", "");
                if (name.find("CubeManager") != std::string::npos) {
                    // value() returns a copy of the children, which the loop keeps alive to its
                    // end, so the pointers from Pieces stay good inside the body. A manager
                    // without children is passed over.
                    for (const Json& cube : part.value("children", Json::array())) {
                        const std::string body = MaterialAt(level.scene, cube, "Body");
                        ASSERT_FALSE(body.empty()) << cube["name"];
                        EXPECT_EQ(MaterialFloat(body, "_World"), world) << cube["name"];
                        for (const Json* piece : Pieces(level.scene, cube)) {
                            // Pieces named "Node_..." are nodes and carry their material on
                            // "Marker"; the rest are taken as walls, with theirs on "P_Plane001".
                            const bool node = NameOf(level.scene, *piece).rfind("Node_", 0) == 0;
                            const std::string m = MaterialAt(level.scene, *piece, node ? "Marker" : "P_Plane001");
                            ASSERT_FALSE(m.empty()) << cube["name"] << "/" << NameOf(level.scene, *piece);
                            EXPECT_EQ(MaterialFloat(m, "_World"), world) << m;
                            if (node) {
                                // Inside nodes (world 2) need 1 here and outside nodes 0.
                                EXPECT_EQ(MaterialFloat(m, "_NormalDepth"), world == 2.0f ? 1.0f : 0.0f) << m;
                            }
                        }
                    }
                } else if (name == "EndButton" || name == "StartPoint" || name.rfind("Exit_", 0) == 0) {
                    // The end button draws with "Mesh", the start point and the exits with "Hole".
                    const std::string m = MaterialAt(level.scene, part, name == "EndButton" ? "Mesh" : "Hole");
                    ASSERT_FALSE(m.empty()) << name;
                    EXPECT_EQ(MaterialFloat(m, "_World"), world) << name;
                }
            }
        }
        for (const auto& [name, world] : std::map<std::string, float>{{"OutsideTako", 1.0f}, {"InsideTako", 2.0f}}) {
            const Json* tako = FindChild(Root(level.scene, "MechanicManager"), name);
            ASSERT_NE(tako, nullptr);
            const std::string m = MaterialAt(level.scene, *tako, "Mesh/BodyPivot/Body");
            EXPECT_EQ(MaterialFloat(m, "_World"), world) << name;
            EXPECT_EQ(MaterialFloat(m, "_NormalDepth"), world == 2.0f ? 1.0f : 0.0f) << name;
        }
    }
}

// The slider's faces mask the worlds: F1 and F3 show the outside, F0 and F2 the inside seen from behind.
TEST(LevelLook, SliderFacesMaskTheirWorlds) {
    const Json prefab = Json::parse(Files::ReadAllText(Content / "prefabs" / "LevelSlider.json"));
    for (const auto& [face, world] : std::map<std::string, float>{{"F0", 2.0f}, {"F1", 1.0f}, {"F2", 2.0f}, {"F3", 1.0f}}) {
        const Json* f = FindChild(prefab, face);
        ASSERT_NE(f, nullptr);
        std::string material;
        for (const Json& c : (*f)["components"]) {
            // A face without a MeshRenderer leaves the name empty, which the assert below catches
            // before a file is read.
            if (c["type"] == "MeshRenderer") material = c["fields"]["materials"][0]["asset"].get<std::string>();
        }
        ASSERT_FALSE(material.empty()) << face;
        EXPECT_EQ(MaterialFloat(material, "_StencilWorld"), world) << face;
        EXPECT_EQ(MaterialFloat(material, "_Backdrop"), 1.0f) << face;
        EXPECT_EQ(MaterialFloat(material, "_ReverseDepth"), world == 2.0f ? 1.0f : 0.0f) << face;
    }
}

// Panels the game's code hides at start are written inactive while that code is missing, and left alone once it
// loads.
TEST(LevelLook, PanelsStartHiddenOnlyWhileTheCodeThatHidesThemIsMissing) {
    struct Case {
        std::string missing;
        std::vector<std::string> hidden;
    };
    // The first case refuses the empty type name, so no real type is missing and nothing may be
    // hidden.
    const std::vector<Case> cases = {
        {"", {}},
        {"Morethancontrol", {"morethanlimit"}},
        {"PauseMenu", {"TLUI", "PauseMenu/LevelSelect", "PauseMenu/Retry", "PauseMenu/Bgm", "PauseMenu/SoundEffects",
                       "PauseMenu/SkipLevel", "PauseMenu/Document", "PauseMenu/CRTFrame"}},
        {"LevelComplete", {"LevelComplete"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        Catalog catalog = test::EverythingCatalog();
        // The old function is copied out first; the new one calls that copy, so it does not call
        // itself.
        const auto all = catalog.HasType;
        catalog.HasType = [all, missing = c.missing](const std::string& t) { return t != missing && all(t); };
        const CompiledLevel level = CompileLevel(ReadLevelDescription(test::SmallLevel(), "t.level"), test::ShippedTable(), catalog);
        std::vector<std::string> hidden;
        // Overrides that set no "active", or set it to true, do not count as hidden.
        for (const Json& o : Root(level.scene, "UIManager")["overrides"]) {
            if (o.contains("active") && !o["active"].get<bool>()) hidden.push_back(o["path"].get<std::string>());
        }
        // Both lists are sorted, so the order in which the compiler writes the overrides does not
        // matter.
        std::sort(hidden.begin(), hidden.end());
        std::vector<std::string> want = c.hidden;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(hidden, want);
        // Hiding a panel must also be recorded, for example as "UIManager/TLUI starts hidden
        // (needs PauseMenu)".
        for (const std::string& p : c.hidden) EXPECT_TRUE(level.omitted.count("UIManager/" + p + " starts hidden (needs " + c.missing + ")")) << p;
    }
}

// Both worlds' cubes lie inside the widest view (size 35, 16:9), centred up and down on the screen.
TEST(LevelLook, TheCameraFramesBothWorldsAtTheWidestZoom) {
    for (const fs::path& file : LevelFiles()) {
        const CompiledLevel level = CompileLevel(ReadLevelDescription(Files::ReadAllText(file), file.filename().string()),
                                                 test::ShippedTable(), test::EverythingCatalog());
        SCOPED_TRACE(level.name);
        const Json& p = (*FindChild(Root(level.scene, "Camera"), "Main"))["transform"]["position"];
        const Vec3 camera{p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
        // The bounds start inside out, so the first corner replaces all four.
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const WorldGeometry* g : {&level.outside, &level.inside}) {
            for (const LevelCube& cube : g->cubes) {
                for (int corner = 0; corner < 8; ++corner) {
                    // The three bits of `corner` choose the side on x, y and z: corner 5 is binary
                    // 101 and gives (+5, -5, +5). A cube reaches 5 from its centre each way,
                    // matching a cube length of 10.
                    const Vec3 c = cube.position + Vec3{corner & 1 ? 5.0f : -5.0f, corner & 2 ? 5.0f : -5.0f, corner & 4 ? 5.0f : -5.0f};
                    const float x = ViewFrame::ScreenX(c) - ViewFrame::ScreenX(camera);
                    const float y = ViewFrame::ScreenY(c) - ViewFrame::ScreenY(camera);
                    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
            }
        }
        // The size is half the view's height, so the half width is 35 * 16 / 9, about 62.2.
        EXPECT_GT(x0, -35.0f * 16.0f / 9.0f);
        EXPECT_LT(x1, 35.0f * 16.0f / 9.0f);
        EXPECT_GT(y0, -35.0f);
        EXPECT_LT(y1, 35.0f);
        // The sum is twice the offset of the middle: bounds of -20 and 20.5 give 0.5 and pass, so
        // the middle may be off by up to half a unit.
        EXPECT_NEAR(y0 + y1, 0.0f, 1.0f);
    }
}

}  // namespace
}  // namespace tako::levelc
