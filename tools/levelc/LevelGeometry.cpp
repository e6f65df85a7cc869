#include "LevelGeometry.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

namespace tako::levelc {

// Unit length, so a step of t along it is t world units, which Blocked relies on. Together with
// the axes in ScreenX and ScreenY it forms three perpendicular unit vectors, and Depth repeats it,
// so a change here must be carried into all of them.
Vec3 ViewFrame::Forward() {
    const float k = 1.0f / std::sqrt(3.0f);
    return {k, -k, k};
}
// Parallel to Forward, so it moves a point without moving it on screen: ScreenX gives 200 - 200 =
// 0 and ScreenY gives 200 - 400 + 200 = 0. Only Depth changes, by 600 / sqrt 3, about 346.4.
Vec3 ViewFrame::MapOffset() { return {200.0f, -200.0f, 200.0f}; }
float ViewFrame::ScreenX(Vec3 p) { return (p.x - p.z) * 0.70710678f; }
float ViewFrame::ScreenY(Vec3 p) { return (p.x + 2.0f * p.y + p.z) / std::sqrt(6.0f); }
float ViewFrame::Depth(Vec3 p) { return (p.x - p.y + p.z) / std::sqrt(3.0f); }

// Each quarter turn swings one border across the view from +w/2 to -w/2, with one face to its left
// and the next to its right. The quarters agree where they join: at 90 degrees the first puts the
// border at -w/2 (all outside) and the next would start at +w/2 with outside on its left.
World ShownWorldAt(float theta, float x, float w) {
    const float pi = 3.14159265f;
    // fmod keeps the sign of theta, so -90 stays -90 and needs the added turn to become 270.
    float t = std::fmod(theta, 360.0f);
    if (t < 0) t += 360.0f;
    const float r = w / std::sqrt(2.0f);
    if (t <= 90.0f) {  // F0 (inside) | F1 (outside)
        // At t = 0 the border is r * cos 45 = w/2, so the whole view is inside; at 45 it is 0, an
        // even split; at 90 it is -w/2, all outside.
        return x < r * std::cos((t + 45.0f) * pi / 180.0f) ? World::Inside : World::Outside;
    }
    if (t >= 270.0f) {  // F3 (outside) | F0 (inside)
        return x < -r * std::sin((t + 45.0f) * pi / 180.0f) ? World::Outside : World::Inside;
    }
    if (t <= 180.0f) {  // F1 (outside) | F2 (inside)
        return x < r * std::cos((t - 45.0f) * pi / 180.0f) ? World::Outside : World::Inside;
    }
    // F2 (inside) | F3 (outside)
    return x < r * std::cos((t - 135.0f) * pi / 180.0f) ? World::Inside : World::Outside;
}

std::string LevelCube::Name() const {
    return "Cube_" + std::to_string(cell.x) + "_" + std::to_string(cell.y) + "_" + std::to_string(cell.z);
}

// Returns the first match in build order. A cell can own two Corner nodes, one at each end of its
// WALLX face, and this finds the one at the lower z. The pointer leads into nodes, so it is lost
// when that vector grows.
const LevelNode* WorldGeometry::Find(const Cell& cell, Face face) const {
    for (const LevelNode& n : nodes) {
        if (n.cell == cell && n.face == face) return &n;
    }
    return nullptr;
}

const LevelCube* WorldGeometry::FindCube(const Cell& cell) const {
    for (const LevelCube& c : cubes) {
        if (c.cell == cell) return &c;
    }
    return nullptr;
}

namespace {

// Cells are 10 units wide and centred on multiples of 10, so cell (1,0,2) is centred at (10,0,20)
// outside and (210,-200,220) inside.
Vec3 CellCentre(World world, const Cell& c) {
    const Vec3 p{10.0f * static_cast<float>(c.x), 10.0f * static_cast<float>(c.y), 10.0f * static_cast<float>(c.z)};
    return world == World::Inside ? p + ViewFrame::MapOffset() : p;
}

// Negative coordinates count as empty, so callers can ask about neighbours of cell 0 without a
// bounds check.
bool Has(const std::set<Cell>& s, int x, int y, int z) { return x >= 0 && y >= 0 && z >= 0 && s.count({x, y, z}) != 0; }

// A walkable side face: its owner, whether it is the WALLX kind, and its centre (world x, z of the grid).
struct SideFace {
    Cell cell;
    bool isX;
    float cx, cz;
};

// Whether a cell of the outside world stands between the point and the camera. The march stops where it leaves
// the box of the occupied cells (the way back along the view only lowers x and z and raises y).
struct MarchEnd {
    float x, y, z;
    explicit MarchEnd(const std::set<Cell>& occupied) {
        int minX = 0, maxY = 0, minZ = 0;
        if (!occupied.empty()) minX = occupied.begin()->x, minZ = occupied.begin()->z;
        for (const Cell& c : occupied) {
            minX = std::min(minX, c.x);
            maxY = std::max(maxY, c.y);
            minZ = std::min(minZ, c.z);
        }
        x = 10.0f * static_cast<float>(minX) - 5.0f;
        y = 10.0f * static_cast<float>(maxY) + 5.0f;
        z = 10.0f * static_cast<float>(minZ) - 5.0f;
    }
};

bool Blocked(const std::set<Cell>& occupied, const MarchEnd& end, Vec3 point) {
    const Vec3 back = ViewFrame::Forward() * -1.0f;
    for (float t = 0.5f; t < 700.0f; t += 0.5f) {
        const Vec3 p = point + back * t;
        if (p.x < end.x || p.y > end.y || p.z < end.z) break;
        const int x = static_cast<int>(std::floor((p.x + 5.0f) / 10.0f));
        const int y = static_cast<int>(std::floor((p.y + 5.0f) / 10.0f));
        const int z = static_cast<int>(std::floor((p.z + 5.0f) / 10.0f));
        if (!Has(occupied, x, y, z)) continue;
        const Vec3 c{10.0f * static_cast<float>(x), 10.0f * static_cast<float>(y), 10.0f * static_cast<float>(z)};
        const Vec3 d = p - c;
        if (std::fabs(d.x) < 4.99f && std::fabs(d.y) < 4.99f && std::fabs(d.z) < 4.99f) return true;
    }
    return false;
}

// Side faces by layer and centre (in half units: every centre lies on the 5-unit grid).
class SideFaceIndex {
public:
    explicit SideFaceIndex(const std::vector<SideFace>& faces) : _faces(faces) {
        for (std::size_t i = 0; i < faces.size(); ++i) {
            const SideFace& f = faces[i];
            _at[Key(f.isX, f.cell.y, f.cx, f.cz)].push_back(i);
            if (f.isX) _xFaceOf[f.cell] = i;
        }
    }
    const SideFace* XFaceOf(const Cell& c) const {
        const auto it = _xFaceOf.find(c);
        return it == _xFaceOf.end() ? nullptr : &_faces[it->second];
    }
    const std::vector<std::size_t>& At(bool isX, int y, float cx, float cz) const {
        static const std::vector<std::size_t> none;
        const auto it = _at.find(Key(isX, y, cx, cz));
        return it == _at.end() ? none : it->second;
    }
    const SideFace& Face(std::size_t i) const { return _faces[i]; }

private:
    using KeyType = std::tuple<bool, int, long, long>;
    static KeyType Key(bool isX, int y, float cx, float cz) { return {isX, y, std::lround(cx * 2.0f), std::lround(cz * 2.0f)}; }
    const std::vector<SideFace>& _faces;
    std::map<KeyType, std::vector<std::size_t>> _at;
    std::map<Cell, std::size_t> _xFaceOf;
};


}  // namespace

WorldGeometry BuildWorld(const LevelDescription& level, World world) {
    WorldGeometry g;
    g.world = world;
    const auto found = level.cells.find(world);
    if (found == level.cells.end()) return g;
    const std::vector<Cell>& cells = found->second;
    for (const Cell& c : cells) g.occupied.insert(c);
    const bool outside = world == World::Outside;
    const std::set<Cell>& occ = g.occupied;

    for (const Cell& c : cells) {
        for (int dx : {-1, 1}) {
            for (int dz : {-1, 1}) {
                if (Has(occ, c.x + dx, c.y, c.z + dz) && !Has(occ, c.x + dx, c.y, c.z) && !Has(occ, c.x, c.y, c.z + dz)) {
                    throw LevelError(level.file, level.LineOf(WorldName(world)),
                                     WorldName(world) + " cells (" + std::to_string(c.x) + "," + std::to_string(c.y) + "," +
                                         std::to_string(c.z) + ") and (" + std::to_string(c.x + dx) + "," +
                                         std::to_string(c.y) + "," + std::to_string(c.z + dz) +
                                         ") touch only along an edge; fill a cell beside them");
                }
            }
        }
    }

    // Walkable side faces: outside -x/-z faces, inside +x/+z faces, where no cell of the world covers them.
    const int sx = outside ? -1 : 1;
    const float s = 5.0f * static_cast<float>(sx);
    std::vector<SideFace> faces;
    for (const Cell& c : cells) {
        const float x = 10.0f * static_cast<float>(c.x);
        const float z = 10.0f * static_cast<float>(c.z);
        if (!Has(occ, c.x + sx, c.y, c.z)) faces.push_back({c, true, x + s, z});
        if (!Has(occ, c.x, c.y, c.z + sx)) faces.push_back({c, false, x, z + s});
    }

    const SideFaceIndex index(faces);
    for (const Cell& c : cells) {
        LevelCube cube;
        cube.world = world;
        cube.cell = c;
        cube.position = CellCentre(world, c);
        const auto flagged = level.flags.find({world, c});
        const auto noNode = [&](Face f) {
            return flagged != level.flags.end() && std::find(flagged->second.noNodes.begin(), flagged->second.noNodes.end(), f) !=
                                                       flagged->second.noNodes.end();
        };
        const auto addNode = [&](Face face, Vec3 offset, const char* surface, const char* corner) {
            if (noNode(face)) return;
            LevelNode n;
            n.world = world;
            n.cell = c;
            n.face = face;
            n.position = cube.position + offset;
            n.surface = surface;
            n.cornerType = corner;
            cube.nodes.push_back(static_cast<int>(g.nodes.size()));
            g.nodes.push_back(n);
        };
        if (outside) {
            if (!Has(occ, c.x, c.y + 1, c.z)) addNode(Face::Top, {0, 5, 0}, "GROUND", "NONE");
        } else {
            if (!Has(occ, c.x, c.y - 1, c.z)) addNode(Face::Floor, {0, -5, 0}, "GROUND", "NONE");
        }
        if (!Has(occ, c.x + sx, c.y, c.z)) addNode(Face::WX, {s, 0, 0}, "WALLX", "NONE");
        if (!Has(occ, c.x, c.y, c.z + sx)) addNode(Face::WZ, {0, 0, s}, "WALLZ", "NONE");

        // A corner at an end of this cell's WALLX face where exactly one WALLX and one WALLZ face meet.
        if (const SideFace* fx = index.XFaceOf(c)) {
            for (float ez : {fx->cz - 5.0f, fx->cz + 5.0f}) {
                const float ex = fx->cx;
                const std::size_t countX = index.At(true, c.y, ex, ez - 5.0f).size() + index.At(true, c.y, ex, ez + 5.0f).size();
                const std::vector<std::size_t>& zLow = index.At(false, c.y, ex - 5.0f, ez);
                const std::vector<std::size_t>& zHigh = index.At(false, c.y, ex + 5.0f, ez);
                if (countX != 1 || zLow.size() + zHigh.size() != 1) continue;
                const SideFace* fz = &index.Face(zLow.empty() ? zHigh.front() : zLow.front());
                // d = (-1, 0, -1); a and b point from the edge to the two face centres.
                const float da = -(fx->cz - ez);
                const float db = -(fz->cx - ex);
                const char* bend = da > 0 && db > 0 ? "BENDIN" : (da < 0 && db < 0 ? "BENDOUT" : nullptr);
                if (bend == nullptr) continue;  // the faces meet back to back: no walkable corner
                const Vec3 origin = outside ? Vec3{0, 0, 0} : ViewFrame::MapOffset();
                const Vec3 at = origin + Vec3{ex, 10.0f * static_cast<float>(c.y), ez};
                // The cell's own edge is "corner"; the far end of its x face, where it meets a diagonal
                // neighbour's z face, bends the other way and gets its own name.
                const bool ownEdge = outside ? ez < fx->cz : ez > fx->cz;
                addNode(ownEdge ? Face::Corner : (outside ? Face::InCorner : Face::OutCorner), at - cube.position, "CORNER", bend);
            }
        }

        const auto piece = [&](const char* name, Vec3 offset, Vec3 up, int nx, int nz, bool walk) {
            LevelWallPiece w;
            w.name = name;
            w.position = cube.position + offset;
            w.up = up;
            w.touching = Has(occ, c.x + nx, c.y, c.z + nz);
            w.walkSide = walk;
            cube.walls.push_back(w);
        };
        const float o = static_cast<float>(sx);
        piece("SideWallX", {s, 0, 0}, {-1, 0, 0}, sx, 0, true);
        piece("SideWallZ", {0, 0, s}, {0, 0, -1}, 0, sx, true);
        piece("NorthWall", {0, 0, -s}, {0, 0, -o}, 0, -sx, false);
        piece("SouthWall", {-s, 0, 0}, {-o, 0, 0}, -sx, 0, false);
        g.cubes.push_back(std::move(cube));
    }

    // Covered nodes: the outside world keeps the nearest node of every line of sight (and none behind a cube),
    // the inside world the farthest.
    const ScreenBuckets buckets(g.nodes);
    const MarchEnd marchEnd(occ);
    for (LevelNode& n : g.nodes) {
        buckets.Near(n.position, [&](std::size_t i) {
            const LevelNode& m = g.nodes[i];
            if (&m == &n) return;
            const float dx = ViewFrame::ScreenX(m.position) - ViewFrame::ScreenX(n.position);
            const float dy = ViewFrame::ScreenY(m.position) - ViewFrame::ScreenY(n.position);
            if (dx * dx + dy * dy > 1.0f) return;
            const float dm = ViewFrame::Depth(m.position);
            const float dn = ViewFrame::Depth(n.position);
            if (outside ? dm < dn : dm > dn) n.live = false;
        });
        if (outside && n.live && Blocked(occ, marchEnd, n.position)) n.live = false;
    }
    return g;
}

}  // namespace tako::levelc
