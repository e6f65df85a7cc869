#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "LevelText.h"

namespace tako::levelc {

enum class World { Outside, Inside };

struct Cell {
    int x = 0, y = 0, z = 0;
    friend bool operator<(const Cell& a, const Cell& b) {
        if (a.x != b.x) return a.x < b.x;
        if (a.y != b.y) return a.y < b.y;
        return a.z < b.z;
    }
    friend bool operator==(const Cell& a, const Cell& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
};

// Faces of a cell that can hold a node. Outside: top, wx (-x face), wz (-z face), corner (the cell's own
// (-x,-z) edge, bending out), incorner (the (-x,+z) end of its -x face, bending in). Inside: floor, wx (+x face),
// wz (+z face), corner (the cell's own (+x,+z) edge, bending in), outcorner (the (+x,-z) end of its +x face,
// bending out).
enum class Face { Top, Floor, WX, WZ, Corner, InCorner, OutCorner };

// "(world) (x,y,z) face" as written in a level file.
struct NodeAddress {
    World world = World::Outside;
    Cell cell;
    Face face = Face::Top;
    int line = 0;
};

struct CellFlags {
    std::optional<int> movable;  // index into both worlds' movable-cube lists
    std::vector<Face> noNodes;   // faces that get no node
    int line = 0;
};

// An explicit illusion link between two nodes of one world (walked both ways).
struct IllusionLink {
    NodeAddress from, to;
    int line = 0;
};

struct EndButtonElement {
    NodeAddress at;
    bool endLevel = true;
};

struct LevelDescription {
    std::string file;  // for messages
    std::string name;
    int chapter = 0;   // 1..6
    int level = 0;     // 1..6
    int target = 0;    // step target
    std::string note;  // what the player learns
    float startAngle = 90.0f;
    std::string range = "0-90";  // "0-90", "270-359" or "free"
    float cubeLength = 5.0f;
    bool canSwipe = true;  // false: the view stays put (levels before the slider is taught)
    float cameraSize = 35.0f;
    float zoomSize = 30.0f;
    bool fitView = true;  // false: the level is larger than the start view (only what it shows is checked)
    int musicInside = 0;
    int musicOutside = 1;
    std::map<World, std::vector<Cell>> cells;  // in grid order
    std::map<std::pair<World, Cell>, CellFlags> flags;
    std::optional<NodeAddress> start;
    std::vector<EndButtonElement> endButtons;
    std::vector<NodeAddress> exits;
    std::vector<IllusionLink> links;
    std::map<std::string, int> keyLines;  // top-level key -> line, for messages

    int LineOf(const std::string& key) const {
        const auto found = keyLines.find(key);
        return found == keyLines.end() ? 1 : found->second;
    }
};

// Reads a level file. Throws LevelError naming the file and line of the first problem.
LevelDescription ReadLevelDescription(const std::string& text, const std::string& file);

NodeAddress ParseNodeAddress(const std::string& text, const std::string& file, int line);
std::string WorldName(World world);
std::string FaceName(Face face);
std::string AddressText(const NodeAddress& address);
// "(x,y,z)"
std::string CellText(const Cell& cell);

}  // namespace tako::levelc
