#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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

// A companion character standing on a node (it speaks through popups; the player cannot tap it).
struct FriendElement {
    std::string name;
    NodeAddress at;
    int line = 0;
};

// A conductor on its turntable, standing where the tops (outside) or floors (inside) of four cells meet: at
// the (+x,+z) corner of the face `at` names. A tap turns what stands on those four faces a quarter turn.
// `bend` picks the spotlight's look (None, LeftIn, LeftOut, RightIn, RightOut).
struct ConductorElement {
    std::string name;
    NodeAddress at;
    std::string bend = "None";
    int line = 0;
};

// A speech bubble over a node; a tap runs its sequence. `hidden` bubbles wait for a show step.
struct PopupElement {
    std::string name;
    NodeAddress over;
    std::string run;  // sequence name
    bool hidden = false;
    int line = 0;
};

// A trigger box over a node entered and left by the selected character's popup collider.
struct TriggerElement {
    NodeAddress box;
    std::string tag = "PopupTrigger";
    std::string enter, exit;  // sequence names (empty: none)
    int enterCount = -1;      // dispatches: -1 unlimited
    int exitCount = -1;
    int line = 0;
};

// A node obstacle standing on a ground node of one world (its copy waits in the other world); a scripted
// "obstacles" step of its type hops it `units` cube units into the other world.
struct ObstacleElement {
    NodeAddress at;
    std::string type = "ALL";  // ALL, TYPE1, TYPE2, TYPE3
    int units = 1;
    int line = 0;
};

// A slider switch on a node: on while its world is seen there, raising its blocks.
struct SwitchElement {
    std::string name;
    NodeAddress at;
    int line = 0;
};

// A block of a switch lying across two neighbouring nodes of one world.
struct BlockElement {
    std::string switchName;
    NodeAddress left, right;
    int line = 0;
};

// A first-time hint on the level's UI: `tap` points at a node until the first accepted tap, `turn` shows the
// drag that turns the view until the first turn. Each kind at most once per level.
struct HintElement {
    enum class Kind { Tap, Turn };
    Kind kind = Kind::Tap;
    std::optional<NodeAddress> at;  // tap: the node
    int line = 0;
};

// One step of a sequence as the scene writes it: the step component's type and fields, the object it acts on
// ("popup <name>", "friend <name>", "tako outside|inside": the compiler finds its path) and when it runs.
struct SequenceStep {
    std::string kind;  // as written: "show", "slide", ...
    std::string type;  // the step component
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    std::string targetField;  // the field that refers to the target, if any
    std::string target;
    std::string when = "queued";  // "queued", "now" or a delay in seconds
    int line = 0;
};

struct Sequence {
    std::string name;
    std::vector<SequenceStep> steps;
    int line = 0;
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
    std::vector<FriendElement> friends;
    std::vector<ConductorElement> conductors;
    std::vector<PopupElement> popups;
    std::vector<TriggerElement> triggers;
    std::vector<HintElement> hints;
    std::vector<Sequence> sequences;
    std::vector<ObstacleElement> obstacles;
    std::vector<SwitchElement> switches;
    std::vector<BlockElement> blocks;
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
