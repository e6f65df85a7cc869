#pragma once

// Builds small cube worlds in code, laid out the way the level compiler lays them out: 10-unit cubes, nodes on
// the walkable faces, walk-side wall pieces with two half-face colliders, North/South pieces, normal-ray ends,
// link-ray markers, the inside world at the map offset, the isometric main camera, a slider face per world in
// front of everything, the level manager, the mechanic manager with both characters and the input.
//
// A world is drawn as layers of rows: Grid({{"##", ".#"}}) is one layer (y = 0) with rows z = 0 ("##") and
// z = 1 (".#"); character i of a row is x = i; '#' is a cube. Node names say the kind and the cell:
// "Top(1,0,0)", "WallX(0,0,0)", "WallZ(0,0,1)", "Corner(0,0,0)" outside; "Floor(..)", "WallX(..)", "WallZ(..)",
// "Corner(..)" inside.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "level/GameLevelManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Vec3.h"
#include "platform/render/Camera.h"
#include "player/MechanicManager.h"
#include "player/PlayerInput.h"
#include "player/PlayerSelection.h"
#include "player/Slider.h"
#include "player/Tako.h"
#include "world/Cube.h"
#include "world/EmptyNodeEffector.h"
#include "world/LevelAsset.h"
#include "world/Node.h"
#include "world/NodeLink.h"
#include "world/WallLink.h"

namespace tako::test {

// Layers of rows of cells; see the file comment.
struct WorldGrid {
    std::vector<std::vector<std::string>> layers;

    bool Has(int x, int y, int z) const;
};

inline WorldGrid Grid(std::vector<std::vector<std::string>> layers) { return WorldGrid{std::move(layers)}; }

// One built world: the object that would carry its cube manager, its cubes and nodes.
struct BuiltWorld {
    PlayerSelection location = PlayerSelection::OUTSIDE_PLUM;
    Ref<SceneObject> managerObject;  // "OutsideCubeManager" / "InsideCubeManager"; cubes are its children
    std::vector<Ref<Cube>> cubes;
    std::vector<Ref<Node>> nodes;  // creation order
    std::map<std::string, Ref<Node>> byName;

    // The named node; fails the test when there is none.
    Node& At(const std::string& name) const;
    bool Contains(const std::string& name) const { return byName.count(name) != 0; }
    Cube& CubeAt(int index) const { return *cubes.at(static_cast<std::size_t>(index)); }
};

class WorldFixture : public ::testing::Test {
protected:
    static constexpr float kCubeSize = 10.0f;
    static constexpr float kNodeRadius = 1.0f;

    void SetUp() override;
    void TearDown() override;

    // Builds the world's cubes, nodes, pieces and markers under "/MapManager/OutsideMap/OutsideCubeManager"
    // (or the inside path) and places the camera 380 units in front of the outside nodes. Pieces cast their
    // normal rays at the next frame's start pass (Frames(1)).
    BuiltWorld& BuildOutside(const WorldGrid& grid);
    BuiltWorld& BuildInside(const WorldGrid& grid);

    // What a cube manager does before the first frame, for tests that need no cube manager: the live node of
    // every line of sight, covered nodes switched off, side-face surfaces and default effectors, links.
    // Returns the live set in the cube manager's order.
    std::vector<Ref<NodeLink>> SetUpLiveNodes(BuiltWorld& world);

    static void Frames(int n, double dt = 0.02);

    // Centre of an outside / inside cell.
    static Vec3 OutsideCell(int x, int y, int z);
    static Vec3 InsideCell(int x, int y, int z);

    // A sphere collider on layer "Obstacle".
    SceneObject& AddObstacle(Vec3 position, float radius = 0.5f);
    // A thin box on layer "CameraSliderPlane" across the view.
    SceneObject& AddSeam(Vec3 position, Vec3 size);
    // A slider face of a world in front of the scene: a box across the view, `size` wide and high, centred
    // on the line of sight through `screenPoint` (any world point on it).
    SceneObject& AddSliderFace(PlayerSelection location, Vec3 screenPoint, Vec3 size);
    // The two faces SetUp puts in front of everything (every node of both worlds is shown).
    SceneObject& OutsideFace() const { return *_outsideFace; }
    SceneObject& InsideFace() const { return *_insideFace; }

    // An effector owned by the fixture.
    NodeEffectorSO& Effector(const std::string& name, int nodePriority = 0);
    NodeEffectorSO& EmptyEffector() const { return *_empty; }

    Camera& MainCamera() const { return *_camera; }
    GameLevelManager& Level() const { return *_level; }
    LevelAsset& Levels() const { return *_levelAsset; }
    MechanicManager& Mechanic() const { return *_mechanic; }
    Tako& OutsideTako() const { return *_outsideTako; }
    Tako& InsideTako() const { return *_insideTako; }
    tako::Slider& TheSlider() const { return *_slider; }
    PlayerInput& Input() const { return *_input; }

    static bool MarkerBool(const Node& node, const char* parameter);
    static bool MarkerSelected(const Node& node);  // the marker reached its "Selected" state (after a frame)
    static bool IsLive(const Node& node);          // on layer "Node"
    // Object names of a list of node links / objects, in order.
    static std::vector<std::string> Names(const std::vector<Ref<NodeLink>>& links);
    static std::vector<std::string> Names(const std::vector<SceneObject*>& objects);

    // Names of the neighbours a node links to, in link order.
    static std::vector<std::string> LinkNames(const Node& node);

private:
    BuiltWorld& Build(const WorldGrid& grid, PlayerSelection location);
    Node& MakeNode(BuiltWorld& world, Cube& cube, const std::string& name, Vec3 localPosition, NodeSurface surface,
                   tako::NodePosition position);
    void MakePiece(Cube& cube, const std::string& name, Vec3 faceCentre, Vec3 outward, Vec3 up, bool halves);

    std::vector<std::unique_ptr<BuiltWorld>> _worlds;
    std::vector<std::unique_ptr<NodeEffectorSO>> _effectors;
    std::shared_ptr<AnimatorController> _markerController;
    NodeEffectorSO* _empty = nullptr;
    Camera* _camera = nullptr;
    GameLevelManager* _level = nullptr;
    LevelAsset* _levelAsset = nullptr;
    MechanicManager* _mechanic = nullptr;
    Tako* _outsideTako = nullptr;
    Tako* _insideTako = nullptr;
    tako::Slider* _slider = nullptr;
    PlayerInput* _input = nullptr;
    SceneObject* _outsideFace = nullptr;
    SceneObject* _insideFace = nullptr;
    SceneObject* _mapManager = nullptr;
};

}  // namespace tako::test
