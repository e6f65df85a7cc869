#pragma once

#include <cmath>
#include <cstddef>
#include <map>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "LevelDescription.h"
#include "platform/math/Vec3.h"

namespace tako::levelc {

// The fixed frame: the view direction, the map offset between the worlds and the screen projection.
struct ViewFrame {
    static Vec3 Forward();         // (1, -1, 1) / sqrt 3
    static Vec3 MapOffset();       // (200, -200, 200)
    static float ScreenX(Vec3 p);  // 0.707 (x - z)
    static float ScreenY(Vec3 p);  // (x + 2y + z) / sqrt 6
    static float Depth(Vec3 p);    // p . forward
};

// The world the slider shows at screen X (relative to the camera axis) for view angle theta (degrees, the
// slider's local Euler y) and view width w. Faces F0 and F2 show the inside world, F1 and F3 the outside.
World ShownWorldAt(float theta, float x, float w);

struct LevelNode {
    World world = World::Outside;
    Cell cell;  // the cell that owns the node
    Face face = Face::Top;
    Vec3 position;           // world position
    std::string surface;     // authored NodeSurface name
    std::string cornerType;  // NodeCornerType name
    bool live = true;        // the node its world keeps on its line of sight
    std::string Name() const { return "Node_" + FaceName(face); }
};

struct LevelWallPiece {
    std::string name;       // SideWallX, SideWallZ, NorthWall, SouthWall
    Vec3 position;          // world position of the face centre
    Vec3 up;                // walk normal (walk sides) or outward normal
    bool touching = false;  // another cell of the world covers the face
    bool walkSide = false;
};

struct LevelCube {
    World world = World::Outside;
    Cell cell;
    Vec3 position;
    std::vector<LevelWallPiece> walls;
    std::vector<int> nodes;  // indices into WorldGeometry::nodes
    std::string Name() const;
};

struct WorldGeometry {
    World world = World::Outside;
    std::vector<LevelCube> cubes;
    std::vector<LevelNode> nodes;
    std::set<Cell> occupied;
    const LevelNode* Find(const Cell& cell, Face face) const;
    const LevelCube* FindCube(const Cell& cell) const;
};

// Screen points of nodes in buckets one unit wide, for "another node within one unit on screen".
class ScreenBuckets {
public:
    explicit ScreenBuckets(const std::vector<LevelNode>& nodes) {
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            _cells[Bucket(ViewFrame::ScreenX(nodes[i].position), ViewFrame::ScreenY(nodes[i].position))].push_back(i);
        }
    }
    // Calls visit(index) for every node in the buckets around the point (a superset of those within one unit).
    template <class Visit>
    void Near(Vec3 p, Visit&& visit) const {
        const auto [bx, by] = Bucket(ViewFrame::ScreenX(p), ViewFrame::ScreenY(p));
        for (long x = bx - 1; x <= bx + 1; ++x) {
            for (long y = by - 1; y <= by + 1; ++y) {
                const auto it = _cells.find({x, y});
                if (it == _cells.end()) continue;
                for (std::size_t i : it->second) visit(i);
            }
        }
    }

private:
    static std::pair<long, long> Bucket(float x, float y) {
        return {static_cast<long>(std::floor(x)), static_cast<long>(std::floor(y))};
    }
    std::map<std::pair<long, long>, std::vector<std::size_t>> _cells;
};

// Builds one world's cubes, nodes (with surfaces and corner types, covered nodes marked) and wall pieces.
// Throws LevelError for shapes the game cannot handle (cells touching only along a vertical edge).
WorldGeometry BuildWorld(const LevelDescription& level, World world);

}  // namespace tako::levelc
