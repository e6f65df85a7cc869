/*
 * Turns a level description into a scene written as JSON. CompileLevelText parses the text and
 * CompileLevel runs a Compiler, which builds both worlds' geometry, places the camera, checks the
 * level and only then writes the scene's objects. A broken rule is thrown as a LevelError with
 * file and line. Depth and screen position are measured from the camera, so framing comes before
 * the checks. Prefabs for nodes and cubes are collected while the objects are written and join the
 * scene at the end; SceneText prints the result.
 */
#include "LevelCompiler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/LayerMask.h"
#include "platform/math/MathUtil.h"
#include "platform/math/Quat.h"

namespace tako::levelc {

namespace {

// Check's depth band for outside nodes, 265 to 495, lies 115 to either side of this distance, so a
// change here has to move both worlds' bands along with it.
constexpr float CameraDepth = 380.0f;  // camera distance behind the outside nodes' centre, along the view
constexpr float InputAhead = 80.0f;    // InputManager on the camera axis, in front of the camera
constexpr float SliderAhead = 100.0f;  // the slider's local z under InputManager
constexpr float WidestSize = 35.0f;
constexpr float PopupLift = 7.0f;  // a bubble floats this far above its node
constexpr float SliderAspect = 39.0f / 18.0f;
// Check uses the first entry alone as the narrowest screen, so that one has to stay in front when
// another aspect is added; the start view test runs over the whole list.
const float Aspects[] = {16.0f / 9.0f, 39.0f / 18.0f};  // the screens the start view must work on

double Round(float f, double scale) {
    const double d = std::round(static_cast<double>(f) * scale) / scale;
    return d == 0.0 ? 0.0 : d;  // no "-0" in the files
}

Json V3(Vec3 v) { return Json::array({Round(v.x, 1e4), Round(v.y, 1e4), Round(v.z, 1e4)}); }
Json QuatJson(Quat q) { return Json{{"quat", Json::array({Round(q.x, 1e6), Round(q.y, 1e6), Round(q.z, 1e6), Round(q.w, 1e6)})}}; }
// The path takes one of three forms: from a scene root ("MapManager/..."), from an object with an
// id ("#o1_0_2"), or, inside a prefab of this scene, from that prefab's root ("Marker").
Json Ref(const std::string& path) { return Json{{"ref", path}}; }
Json AssetRef(const std::string& path) { return Json{{"asset", path}}; }

Json Object(const std::string& name) {
    Json o = Json::object();
    o["name"] = name;
    return o;
}

Json Prefab(const std::string& prefab, const std::string& name) {
    Json o = Json::object();
    o["prefab"] = prefab;
    o["name"] = name;
    return o;
}

void Place(Json& o, Vec3 localPosition) { o["transform"]["position"] = V3(localPosition); }

// Appends to what is there, so an object can be filled in several calls, as the main camera is. An
// empty list leaves no "components" key behind.
void AddComponents(Json& o, const Json& components) {
    if (components.empty()) return;
    if (!o.contains("components")) o["components"] = Json::array();
    for (const Json& c : components) o["components"].push_back(c);
}

void AddChild(Json& o, Json child) {
    if (!o.contains("children")) o["children"] = Json::array();
    o["children"].push_back(std::move(child));
}

void Override(Json& o, const std::string& path, const Json& components) {
    if (components.empty()) return;
    if (!o.contains("overrides")) o["overrides"] = Json::array();
    o["overrides"].push_back(Json{{"path", path}, {"components", components}});
}

// Sets the materials of the renderer at a path inside a prefab instance, and optionally its local pose.
void Look(Json& o, const std::string& path, const std::vector<std::string>& materials, const Json& transform = Json(),
          const std::string& rendererType = "MeshRenderer") {
    if (!o.contains("overrides")) o["overrides"] = Json::array();
    Json refs = Json::array();
    // A palette name becomes an asset path here: "OutsideHole" gives
    // "materials/Level/OutsideHole.mat". The order of the list is kept in the renderer's materials
    // field.
    for (const std::string& material : materials) refs.push_back(AssetRef("materials/Level/" + material + ".mat"));
    Json ov = Json{{"path", path}, {"type", rendererType}, {"fields", Json{{"materials", std::move(refs)}}}};
    if (!transform.is_null()) ov["transform"] = transform;
    o["overrides"].push_back(std::move(ov));
}
// The one-material form: a piece drawn with one material.
void Look(Json& o, const std::string& path, const std::string& material, const Json& transform = Json()) {
    // The explicit vector selects the overload above; with the bare string this function would
    // call itself without end.
    Look(o, path, std::vector<std::string>{material}, transform);
}

// Per-world palette: the outside world's materials draw where the outside slider faces are shown, the inside
// world's (seen from the reversed direction) where the inside faces are.
std::string Palette(World w, const std::string& piece) { return (w == World::Outside ? "Outside" : "Inside") + piece; }

// Walk normal of a node surface, the direction its marker and pieces face.
Vec3 SurfaceUp(const std::string& surface) {
    // The view runs towards +x, -y and +z, so walls that face the camera have the normals -x and
    // -z. CORNER and FRIEND take the direction halfway between, about (-0.71, 0, -0.71). Every
    // other string, GROUND among them, counts as facing up.
    if (surface == "WALLX") return {-1.0f, 0.0f, 0.0f};
    if (surface == "WALLZ") return {0.0f, 0.0f, -1.0f};
    if (surface == "CORNER" || surface == "FRIEND") return Vec3{-1.0f, 0.0f, -1.0f}.Normalized();
    return Vec3::Up();
}

// A flat piece lying on a node's surface: turned so its up is the walk normal, lifted a little off the face.
Json OnSurface(const std::string& surface, Vec3 localPosition, float lift) {
    const Vec3 up = SurfaceUp(surface);
    Json t = Json::object();
    t["position"] = V3(localPosition + up * lift);
    // LookRotation turns the piece's forward to world up and its up to the walk normal. On the
    // ground both would be the same direction and leave the turn undefined, so the rotation is
    // left out there.
    if (surface != "GROUND") t["rotation"] = QuatJson(LookRotation(Vec3::Up(), up));
    return t;
}

std::string Location(World w) { return w == World::Outside ? "OUTSIDE_PLUM" : "INSIDE_PLUM"; }
}  // namespace

// Scene paths and the object that WorldObject creates both take their name from here; a reference
// to a node, popup or hole resolves only while the two agree.
std::string MapName(World w) { return w == World::Outside ? "OutsideMap" : "InsideMap"; }

namespace {
std::string CubeManagerPath(World w) {
    return "MapManager/" + MapName(w) + "/" + (w == World::Outside ? "OutsideCubeManager" : "InsideCubeManager");
}

std::string FormatSize(float size) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(size));
    return text;
}

// Compares squared distances, so the limit is one unit on the screen. Depth plays no part: two
// nodes hundreds of units apart along the view can be the same screen point.
bool SameScreenPoint(Vec3 a, Vec3 b) {
    const float dx = ViewFrame::ScreenX(a) - ViewFrame::ScreenX(b);
    const float dy = ViewFrame::ScreenY(a) - ViewFrame::ScreenY(b);
    return dx * dx + dy * dy < 1.0f;
}

// Holds the state of one compile and is used once. It keeps the level by reference and points at
// the geometry inside Run's result, so its methods work only while Run is on the stack and the
// caller's level is alive. Frame has to set the camera before a method measures depth or screen
// position, and Scene relies on Check having refused bad addresses and names.
class Compiler {
public:
    Compiler(const LevelDescription& level, const ComponentTable& table, const Catalog& catalog)
        : _level(level), _filler(table, catalog) {}

    CompiledLevel Run() {
        CompiledLevel out;
        out.name = _level.name;
        out.target = _level.target;
        out.buildIndex = LevelBuildIndex(_level.chapter, _level.level);
        // Levels 1 to 5 lead to the next index. Level 6 of chapter 1 has index 7 and leads to 9,
        // the opening of chapter 2, past the closing at 8. Level 6 of chapter 6 has index 47 and
        // leads to 50, the main menu.
        out.nextBuildIndex = _level.level < 6 ? out.buildIndex + 1 : out.buildIndex + (_level.chapter < 6 ? 2 : 3);
        out.outside = BuildWorld(_level, World::Outside);
        out.inside = BuildWorld(_level, World::Inside);
        _outside = &out.outside;
        _inside = &out.inside;
        Frame();
        Check();
        out.scene = Scene();
        out.omitted = _filler.Omitted();
        out.description = _level;
        return out;
    }

private:
    // Being noreturn lets callers use a pointer right after testing it for null. The first broken
    // rule ends the compile; problems are not collected.
    [[noreturn]] void Fail(int line, const std::string& problem) const { throw LevelError(_level.file, line, problem); }

    const WorldGeometry& Geo(World w) const { return w == World::Outside ? *_outside : *_inside; }

    // Resolves an address to a live node, or fails at the line of the address, with the text in
    // what put first to say which element asked. The three tests go from coarse to fine, so the
    // message tells an empty cell from a face without a node and from a node that is hidden. The
    // reference points into the geometry's node list, which lets the link check compare nodes by
    // address.
    const LevelNode& NodeAt(const NodeAddress& a, const std::string& what) const {
        const WorldGeometry& g = Geo(a.world);
        if (g.FindCube(a.cell) == nullptr) Fail(a.line, what + ": " + AddressText(a) + " names an empty cell");
        const LevelNode* n = g.Find(a.cell, a.face);
        if (n == nullptr) Fail(a.line, what + ": " + AddressText(a) + " is no node (the face is covered or has none)");
        if (!n->live) Fail(a.line, what + ": " + AddressText(a) + " is hidden behind another node or cube");
        return *n;
    }

    // Depth is measured along the view from the camera, larger being farther away. The two screen
    // coordinates below are relative to the camera as well, so 0, 0 is the middle of the picture.
    // All three change whenever _camera does.
    float Depth(Vec3 p) const { return Dot(p - _camera, ViewFrame::Forward()); }
    float ScreenX(Vec3 p) const { return ViewFrame::ScreenX(p) - ViewFrame::ScreenX(_camera); }
    float ScreenY(Vec3 p) const { return ViewFrame::ScreenY(p) - ViewFrame::ScreenY(_camera); }

    void Frame() {
        if (_outside->nodes.empty()) Fail(_level.LineOf("outside"), "the outside world has no node");
        // 35.264 degrees is the arctangent of 1 / sqrt(2), the pitch at which a cube's three
        // visible faces look equally large; the yaw of 45 lets its two visible walls appear alike.
        _cameraRotation = Quat::Euler(35.264f, 45.0f, 0.0f);
        if (!_level.fitView) {
            // Larger than one screen: the start node, seen in the outside world's frame, is the view's centre.
            const LevelNode& start = NodeAt(*_level.start, "start");
            // An inside start is moved back by the map offset, so the camera keeps its usual
            // distance to the outside world whichever world the level starts in.
            const Vec3 at = start.world == World::Outside ? start.position : start.position - ViewFrame::MapOffset();
            _camera = at - ViewFrame::Forward() * CameraDepth;
            return;
        }
        Vec3 lo{1e9f, 1e9f, 1e9f};
        Vec3 hi{-1e9f, -1e9f, -1e9f};
        // Hidden nodes count here too, unlike in the screen box below: this box fixes the distance
        // along the view, and its middle ends up at depth CameraDepth.
        for (const LevelNode& n : _outside->nodes) {
            lo = {std::min(lo.x, n.position.x), std::min(lo.y, n.position.y), std::min(lo.z, n.position.z)};
            hi = {std::max(hi.x, n.position.x), std::max(hi.y, n.position.y), std::max(hi.z, n.position.z)};
        }
        _camera = (lo + hi) * 0.5f - ViewFrame::Forward() * CameraDepth;

        // Across the view the camera is free: centre it on the screen box of both worlds' live nodes, so that
        // the whole playfield is framed. Sideways it moves only by whole seam periods (two cube lengths of
        // screen X), which keeps the slider's snap points where they lie on the outside grid.
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const WorldGeometry* g : {_outside, _inside}) {
            for (const LevelNode& n : g->nodes) {
                // A node that is not live gets no object in the scene, so it must not pull the
                // picture towards itself.
                if (!n.live) continue;
                x0 = std::min(x0, ScreenX(n.position));
                x1 = std::max(x1, ScreenX(n.position));
                y0 = std::min(y0, ScreenY(n.position));
                y1 = std::max(y1, ScreenY(n.position));
            }
        }
        // The screen's right and up axes in world space. Both are perpendicular to the view
        // direction, so the moves below leave every node's depth as it was.
        const Vec3 right = Vec3{1.0f, 0.0f, -1.0f}.Normalized();
        const Vec3 up = Vec3{1.0f, 2.0f, 1.0f}.Normalized();
        const float period = _level.cubeLength * std::sqrt(2.0f);
        // With a cube length of 10 the period is about 14.14. A box centre 20 to the right is 1.41
        // periods away and gets a shift of one, 14.14, leaving the picture 5.86 off centre; the
        // remainder is at most half a period. The vertical shift is exact. With no live node the
        // start values cancel to 0 and the camera stays.
        const float dx = std::round((x0 + x1) * 0.5f / period) * period;
        _camera = _camera + right * dx + up * ((y0 + y1) * 0.5f);
    }

    std::string NodeText(const LevelNode& n) const { return AddressText({n.world, n.cell, n.face, 0}); }

    void Check() {
        NodeAt(*_level.start, "start");
        for (const EndButtonElement& e : _level.endButtons) NodeAt(e.at, "endbutton");
        for (const NodeAddress& a : _level.exits) NodeAt(a, "exit");

        // Cell flags name cells; movable indices pair up between the worlds and run 0, 1, 2, ...
        std::map<World, std::set<int>> movable;
        for (const auto& [key, flags] : _level.flags) {
            if (Geo(key.first).FindCube(key.second) == nullptr) {
                Fail(flags.line, WorldName(key.first) + " " + CellText(key.second) + " names an empty cell");
            }
            // insert reports false when the index is already in this world's set. The doubled
            // index has to be caught here: once in a set it would no longer show in the comparison
            // below.
            if (flags.movable && !movable[key.first].insert(*flags.movable).second) {
                Fail(flags.line, "movable index " + std::to_string(*flags.movable) + " is given twice in the " +
                                     WorldName(key.first) + " world");
            }
        }
        // Indexing creates an empty set for a world without movable cubes, so a level with none at
        // all compares equal, and one with them in a single world fails.
        if (movable[World::Outside] != movable[World::Inside]) {
            Fail(_level.LineOf("cells"), "movable indices must be the same in both worlds (cube k of both worlds moves together)");
        }
        int expect = 0;
        for (int i : movable[World::Outside]) {
            // The set is walked in rising order, so one counter finds a gap: 0, 1, 3 fails at 3,
            // where 2 is expected. The inside indices need no walk of their own, being equal by
            // now.
            if (i != expect++) Fail(_level.LineOf("cells"), "movable indices must run 0, 1, 2, ... without gaps");
        }

        // What the player sees at the start: the camera zooms to the start zoom at once, on the narrowest screen.
        const float shown = std::min(_level.cameraSize, _level.zoomSize);
        const auto onScreen = [&](const LevelNode& n) {
            // With size 35 and zoom 30 the view reaches 30 up and down from its middle and 53.3 to
            // the sides at 16:9; less the margin of 2, a node fits up to 28 vertically and 51.3
            // sideways.
            return std::fabs(ScreenX(n.position)) <= shown * Aspects[0] - 2.0f && std::fabs(ScreenY(n.position)) <= shown - 2.0f;
        };
        // A level larger than the view is held to the bands where it is shown at the start.
        const auto checked = [&](const LevelNode& n) { return n.live && (_level.fitView || onScreen(n)); };

        // Depth bands; the playfield fits the widest view on the narrowest screen.
        for (const WorldGeometry* g : {_outside, _inside}) {
            const bool out = g->world == World::Outside;
            for (const LevelNode& n : g->nodes) {
                if (!checked(n)) continue;
                const float d = Depth(n.position);
                // The limits themselves are allowed. The outside band is 115 to either side of
                // 380, the inside band 120 to either side of 731.
                if (out ? (d < 265.0f || d > 495.0f) : (d < 611.0f || d > 851.0f)) {
                    Fail(_level.LineOf(WorldName(g->world)), "node " + NodeText(n) + " lies at depth " +
                                                                 std::to_string(static_cast<int>(d)) + ", outside its world's band");
                }
            }
        }
        for (const WorldGeometry* g : {_outside, _inside}) {
            for (const LevelNode& n : g->nodes) {
                if (!n.live || !_level.fitView) continue;
                if (!onScreen(n)) {
                    Fail(_level.LineOf(WorldName(g->world)), "node " + NodeText(n) + " does not fit the view at the start zoom (size " +
                                                                 FormatSize(shown) + ")");
                }
            }
        }

        // Switch-snap window on every screen point with live nodes of both worlds.
        const ScreenBuckets insideAt(_inside->nodes);
        // The buckets narrow the search to inside nodes near the outside one on the screen, which
        // spares comparing every pair; SameScreenPoint then decides. Unlike the depth bands, this
        // covers the nodes off the screen of a large level as well.
        for (const LevelNode& o : _outside->nodes) {
            if (!o.live) continue;
            insideAt.Near(o.position, [&](std::size_t index) {
                const LevelNode& i = _inside->nodes[index];
                if (!i.live || !SameScreenPoint(o.position, i.position)) return;
                const float gap = Depth(i.position) - Depth(o.position);
                // The window is 99 to either side of 355, which is about the length of the partner
                // offset (205, -205, 205) that Scene puts between the two Takos.
                if (gap < 256.0f || gap > 454.0f) {
                    Fail(_level.LineOf("inside"), NodeText(o) + " and " + NodeText(i) +
                                                      " share a screen point but lie too far apart along the view for a world switch");
                }
            });
        }

        CheckScripts();
        CheckObstaclePieces();
        CheckHints();

        // Illusion links pass no other node.
        for (const IllusionLink& link : _level.links) {
            const LevelNode& a = NodeAt(link.from, "link");
            const LevelNode& b = NodeAt(link.to, "link");
            // Comparing addresses is enough because NodeAt returns references into one list per
            // world. The test also keeps the division by Dot(ab, ab) below from being 0 / 0 for a
            // link to itself.
            if (&a == &b) Fail(link.line, "a link joins two different nodes");
            const Vec3 ab = b.position - a.position;
            for (const LevelNode& n : Geo(link.from.world).nodes) {
                if (&n == &a || &n == &b || !n.live) continue;
                // t is the point of the link nearest to n, from 0 at one end to 1 at the other.
                // For a link from x 0 to x 20, a node at x 10 gives 0.5 and distance 0 and is
                // refused; one at x 30 is clamped to 1, lies 10 away and passes.
                const float t = Clamp(Dot(n.position - a.position, ab) / Dot(ab, ab), 0.0f, 1.0f);
                if (Distance(a.position + ab * t, n.position) < 1.0f) Fail(link.line, "the link passes node " + NodeText(n));
            }
        }

        // The starting Tako is shown at the start rotation (the slider sizes its faces from the authored size).
        const LevelNode& start = NodeAt(*_level.start, "start");
        for (float aspect : Aspects) {
            // The last argument is the full width of the view at the authored size: for size 35
            // about 124.4 on the first screen and 151.7 on the second. The world shown at one
            // point can differ between the two widths, so both have to agree with the start's
            // world.
            if (ShownWorldAt(_level.startAngle, ScreenX(start.position), 2.0f * _level.cameraSize * aspect) != _level.start->world) {
                Fail(_level.start->line, "the start view angle " + std::to_string(static_cast<int>(_level.startAngle)) +
                                             " does not show the " + WorldName(_level.start->world) + " world at the start node");
            }
        }
    }

    const Sequence* FindSequence(const std::string& name) const {
        for (const Sequence& s : _level.sequences) {
            if (s.name == name) return &s;
        }
        return nullptr;
    }
    const PopupElement* FindPopup(const std::string& name) const {
        for (const PopupElement& p : _level.popups) {
            if (p.name == name) return &p;
        }
        return nullptr;
    }
    const FriendElement* FindFriend(const std::string& name) const {
        for (const FriendElement& f : _level.friends) {
            if (f.name == name) return &f;
        }
        return nullptr;
    }
    static std::string FriendPath(const FriendElement& f) { return "MechanicManager/Friend_" + f.name; }

    // --- conductors ---
    static std::string ConductorPath(const ConductorElement& c) { return "MechanicManager/Conductor_" + c.name; }
    // Where four tops (or floors) meet: the (+x,+z) corner of the conductor's face.
    Vec3 ConductorPosition(const ConductorElement& c) const {
        return NodeAt(c.at, "conductor").position + Vec3{5.0f, 0.0f, 5.0f};  // half a cube each way
    }
    void CheckConductors(std::set<std::string>& names) const {
        for (const ConductorElement& c : _level.conductors) {
            NodeAt(c.at, "conductor");
            // The set is shared with friends and popups, and the kind in front keeps them apart: a
            // conductor and a friend may both be called Ika, two conductors may not.
            if (!names.insert("conductor " + c.name).second) Fail(c.line, "conductor \"" + c.name + "\" is given twice");
        }
    }
    // Each conductor under the mechanic manager, which starts it: its body, the turntable ("Parent") with the
    // disc, its marks and the spotlight's pool of light.
    void AddConductors(Json& mechanic) {
        for (const ConductorElement& c : _level.conductors) {
            const std::string path = ConductorPath(c);
            Json o = Prefab("LevelConductor", "Conductor_" + c.name);
            o["layer"] = "Friend";
            Place(o, ConductorPosition(c));
            const World w = c.at.world;
            for (const char* part : {"Body/Shell", "Body/Mantle", "Body/Foot0", "Body/Foot1", "Body/Foot2", "Body/Baton"}) {
                Look(o, part, Palette(w, "Friend"));
            }
            for (const char* eye : {"Body/EyeL", "Body/EyeR"}) {
                Look(o, eye, Palette(w, "FriendEye"));
                Look(o, std::string(eye) + "/Pupil", Palette(w, "FriendPupil"));
            }
            Look(o, "Parent/Mesh/Platform/Disc", Palette(w, "Turntable"));
            for (const char* mark : {"Parent/Mesh/Platform/Rim", "Parent/Mesh/Platform/Arrow", "Parent/Mesh/Platform/ArrowTip"}) {
                Look(o, mark, Palette(w, "TurntableMark"));
            }
            Look(o, "Parent/Mesh/Platform/spotlight/Pool", Palette(w, "Spotlight"));
            AddComponents(o, _filler.Components("conductor", {{"location", Location(w)},
                                                              {"body", Ref(path)},
                                                              {"turntable", Ref(path + "/Parent")},
                                                              {"bend", c.bend},
                                                              {"overlapMask", LayerMask::GetMask({"Player", "Friend", "Obstacle"})}}));
            AddChild(mechanic, std::move(o));
        }
    }

    // The scene path of a step's target ("popup hello", "friend Ika", "tako outside"), or empty when it names
    // nothing of the level.
    std::string TargetPath(const std::string& target) const {
        // Splits at the first space: "popup hello" gives the kind popup and the name hello.
        // Without a space the kind is the whole text and the name is empty. For tako, each name
        // other than inside means the outside one. The empty result is what CheckScripts looks for
        // to report a missing target.
        const std::size_t space = target.find(' ');
        const std::string kind = target.substr(0, space);
        const std::string name = space == std::string::npos ? "" : target.substr(space + 1);
        if (kind == "popup") {
            const PopupElement* p = FindPopup(name);
            return p != nullptr ? PopupPath(*p) : "";
        }
        if (kind == "friend") {
            const FriendElement* f = FindFriend(name);
            return f != nullptr ? FriendPath(*f) : "";
        }
        if (kind == "tako") return name == "inside" ? "MechanicManager/InsideTako" : "MechanicManager/OutsideTako";
        return "";
    }

    // The index counts all obstacles of the level, whatever world they were placed in, so the two
    // copies of one obstacle have the same number and can refer to each other.
    static std::string ObstaclePath(World world, int index) {
        return "MapManager/" + MapName(world) + "/ObstacleManager/Obstacle_" + std::to_string(index);
    }
    static std::string SwitchPath(const SwitchElement& s) {
        return "MapManager/" + MapName(s.at.world) + "/ObstacleManager/Switch_" + s.name;
    }
    // The index counts the blocks of both worlds together, so the numbers within one world can
    // have gaps.
    static std::string BlockPath(World world, int index) {
        return "MapManager/" + MapName(world) + "/ObstacleManager/Block_" + std::to_string(index);
    }

    // Obstacles stand on ground nodes; blocks lie across two neighbouring ground nodes of a named switch.
    void CheckObstaclePieces() const {
        for (const ObstacleElement& o : _level.obstacles) {
            if (NodeAt(o.at, "obstacle").surface != "GROUND") Fail(o.line, "obstacle: " + AddressText(o.at) + " is no ground node (top or floor)");
        }
        std::set<std::string> names;
        for (const SwitchElement& s : _level.switches) {
            NodeAt(s.at, "switch");
            if (!names.insert(s.name).second) Fail(s.line, "switch \"" + s.name + "\" is given twice");
        }
        for (const BlockElement& b : _level.blocks) {
            if (names.count(b.switchName) == 0) Fail(b.line, "block: no switch \"" + b.switchName + "\"");
            const LevelNode& left = NodeAt(b.left, "block");
            const LevelNode& right = NodeAt(b.right, "block");
            if (left.surface != "GROUND" || right.surface != "GROUND") Fail(b.line, "block: both ends are ground nodes (top or floor)");
            const Vec3 d = right.position - left.position;
            // Neighbours are 10 apart. A diagonal pair is 14.14 apart and a pair one cube up or
            // down differs by 10 in y, so both are refused; 0.01 allows for float error.
            if (std::abs(d.y) > 0.01f || std::abs(Distance(left.position, right.position) - 10.0f) > 0.01f) {
                Fail(b.line, "block: " + AddressText(b.left) + " and " + AddressText(b.right) + " are no neighbouring nodes at one height");
            }
        }
    }

    // Each hint kind at most once; a tap hint's node is live; a turn hint needs a view the player may turn.
    void CheckHints() const {
        std::set<HintElement::Kind> kinds;
        for (const HintElement& h : _level.hints) {
            if (!kinds.insert(h.kind).second) Fail(h.line, "a level has at most one hint of each kind");
            if (h.at) NodeAt(*h.at, "hint");
            if (h.kind == HintElement::Kind::Turn && !_level.canSwipe) {
                Fail(h.line, "a turn hint needs a view that turns (view.swipe is false)");
            }
        }
    }

    // The world's copies of the node obstacles, its switches and its blocks, under its obstacle manager. Each
    // obstacle has a copy in both worlds, MapOffset apart; the absent copy waits one move (units x 10) along
    // the way it will come, behind its marker.
    void AddObstaclePieces(World world, Json& manager) {
        const Vec3 mapOffset{200.0f, -200.0f, 200.0f};
        int index = 0;
        for (const ObstacleElement& o : _level.obstacles) {
            const Vec3 at = NodeAt(o.at, "obstacle").position;
            const bool present = o.at.world == world;
            const float step = 10.0f * static_cast<float>(o.units);
            Vec3 position = at;
            if (!present) {
                // An outside obstacle of 2 units at (0, 5, 0) has its inside copy waiting at (200,
                // -175, 200): the offset gives (200, -195, 200) and the step adds 20 in y. For an
                // obstacle placed inside, both signs turn and the outside copy waits 20 below its
                // matching spot.
                position = world == World::Inside ? at + mapOffset + Vec3::Up() * step : at - mapOffset - Vec3::Up() * step;
            }
            const World other = world == World::Inside ? World::Outside : World::Inside;
            Json x = Prefab("LevelObstacle", "Obstacle_" + std::to_string(index));
            Place(x, position);
            for (const char* part : {"Mesh/Body", "Mesh/Band"}) Look(x, part, Palette(world, "Obstacle"));
            for (const char* part : {"Mesh/CrossX", "Mesh/CrossZ"}) Look(x, part, Palette(world, "ObstacleTrim"));
            for (const char* part : {"Target/Ring", "Target/Dot"}) Look(x, part, Palette(world, "ObstacleMark"));
            // position is the world the obstacle starts in and is equal in both copies; location
            // is the world of this copy. The two differ in the absent copy.
            AddComponents(x, _filler.Components("obstacle", {{"units", o.units},
                                                              {"other", Ref(ObstaclePath(other, index))},
                                                              {"position", Location(o.at.world)},
                                                              {"location", Location(world)},
                                                              {"type", o.type}}));
            Override(x, "Mesh", _filler.Components("obstacleMesh", {}));
            AddChild(manager, std::move(x));
            ++index;
        }
        for (const SwitchElement& s : _level.switches) {
            if (s.at.world != world) continue;
            Json x = Prefab("LevelSliderSwitch", "Switch_" + s.name);
            Place(x, NodeAt(s.at, "switch").position);
            for (const char* part : {"Base", "Lever/Stick"}) Look(x, part, Palette(world, "Switch"));
            for (const char* part : {"Lamp", "Lever/Knob"}) Look(x, part, Palette(world, "SwitchLamp"));
            Json blocks = Json::array();
            int blockIndex = 0;
            for (const BlockElement& b : _level.blocks) {
                // blockIndex goes up for blocks of other switches as well, because BlockPath
                // numbers the whole list. The block's own world goes into the path, so a switch
                // can hold blocks of the other world.
                if (b.switchName == s.name) blocks.push_back(Ref(BlockPath(b.left.world, blockIndex)));
                ++blockIndex;
            }
            AddComponents(x, _filler.Components("sliderSwitch", {{"location", Location(world)},
                                                                  {"blocks", blocks},
                                                                  {"animator", Ref(SwitchPath(s))}}));
            AddChild(manager, std::move(x));
        }
        index = 0;
        for (const BlockElement& b : _level.blocks) {
            // Blocks of the other world still use up a number, so that names and the references
            // from switches agree.
            if (b.left.world != world) { ++index; continue; }
            const Vec3 left = NodeAt(b.left, "block").position;
            const Vec3 right = NodeAt(b.right, "block").position;
            const std::string path = BlockPath(world, index);
            Json x = Prefab("LevelSwitchBlock", "Block_" + std::to_string(index));
            Place(x, (left + right) * 0.5f);
            // The prefab lies along x from Left to Right.
            const Vec3 along = (right - left).Normalized();
            // For ends that lie along +z, along is (0, 0, 1) and the prefab gets a quarter turn
            // about y. The two ends are neighbours 10 apart, as CheckObstaclePieces made sure, so
            // along is not a zero vector.
            x["transform"]["rotation"] = QuatJson(Quat::FromTo(Vec3::Right(), along));
            Look(x, "Mesh/Bar", Palette(world, "Block"));
            for (const char* part : {"Mesh/CapL", "Mesh/CapR", "Mesh/Stripe"}) Look(x, part, Palette(world, "BlockTrim"));
            AddComponents(x, _filler.Components("switchBlock", {{"location", Location(world)},
                                                                 {"left", Ref(path + "/Left")},
                                                                 {"right", Ref(path + "/Right")}}));
            AddChild(manager, std::move(x));
            ++index;
        }
    }

    // The hint on the level's UI: the ring and hand kept on a node, or the arrow that sweeps the way the view
    // turns first (to the right, inward, from the larger end of the range; else to the left).
    Json HintObject(const HintElement& h) {
        const bool tap = h.kind == HintElement::Kind::Tap;
        const std::string name = tap ? "Hint_tap" : "Hint_turn";
        const std::string at = "UIManager/" + name;
        Json o = Prefab("LevelHint", name);
        const float low = _level.range == "270-359" ? 270.0f : 0.0f;
        const float high = _level.range == "270-359" ? 359.0f : 90.0f;
        // For 0-90 the middle is 45, so a start at 90 sweeps right and one at 0 left; for 270-359
        // it is 314.5. A free range has no end to start from and sweeps right.
        const bool right = _level.range == "free" || _level.startAngle >= (low + high) / 2.0f;
        AddComponents(o, _filler.Components("hint", {{"kind", tap ? "TAP" : "TURN"},
                                                      {"target", tap ? Ref(NodePath(*h.at)) : Json()},
                                                      {"marker", Ref(at + "/Marker")},
                                                      {"ring", Ref(at + "/Marker/Ring")},
                                                      {"hand", Ref(at + "/Marker/Hand")},
                                                      {"sweep", Ref(at + "/Sweep")},
                                                      {"arrow", Ref(at + "/Sweep/Arrow")},
                                                      {"panel", Ref(at + "/Panel")},
                                                      {"label", Ref(at + "/Panel/Label")},
                                                      {"touchKey", tap ? "hintTap" : "hintDrag"},
                                                      {"mouseKey", tap ? "" : "hintDragDesktop"},
                                                      {"direction", right ? 1.0 : -1.0}}));
        return o;
    }

    // Triggers, popups and steps name what the level has; their nodes are live.
    void CheckScripts() const {
        std::set<std::string> names;
        CheckConductors(names);
        for (const FriendElement& f : _level.friends) {
            NodeAt(f.at, "friend");
            if (!names.insert("friend " + f.name).second) Fail(f.line, "friend \"" + f.name + "\" is given twice");
        }
        for (const PopupElement& p : _level.popups) {
            NodeAt(p.over, "popup");
            if (!names.insert("popup " + p.name).second) Fail(p.line, "popup \"" + p.name + "\" is given twice");
            if (!p.run.empty() && FindSequence(p.run) == nullptr) {
                Fail(p.line, "popup \"" + p.name + "\" runs the missing sequence \"" + p.run + "\"");
            }
        }
        for (const TriggerElement& t : _level.triggers) {
            NodeAt(t.box, "trigger");
            for (const std::string& s : {t.enter, t.exit}) {
                if (!s.empty() && FindSequence(s) == nullptr) Fail(t.line, "trigger names the missing sequence \"" + s + "\"");
            }
        }
        for (const Sequence& s : _level.sequences) {
            // Scene creates these three beside the level's sequences under EventObjectSequencers.
            // A second object of the same name would leave a path to it ambiguous.
            if (s.name == "Rotate" || s.name == "TeleportInside" || s.name == "TeleportOutside") {
                Fail(s.line, "sequence \"" + s.name + "\" is the friends' own; name yours differently");
            }
            for (const SequenceStep& step : s.steps) {
                // A step without a target passes. For the others an empty path means that the kind
                // or name is unknown.
                if (!step.target.empty() && TargetPath(step.target).empty()) {
                    Fail(step.line, "step \"" + step.kind + "\" of sequence \"" + s.name + "\" names the missing " + step.target);
                }
            }
        }
    }

    // The scene prefab of a node of this world, face and corner: everything but the cube it belongs to.
    std::string NodePrefab(const LevelNode& n, const LevelCube& cube) {
        // The name is made of world, face and corner type, and nodes that agree in these share one
        // prefab. So whatever differs between such nodes has to stay out of it or be marked with
        // InstanceValue, as the cube reference is.
        std::string name = (n.world == World::Outside ? "OutsideNode_" : "InsideNode_") + FaceName(n.face);
        if (n.cornerType != "NONE") name += "_" + n.cornerType;
        if (_prefabs.contains(name)) return name;
        Json o = Prefab("LevelNode", n.Name());
        o["layer"] = "Node";
        o["tag"] = "PlayerNode";
        Place(o, n.position - cube.position);
        // Offsets from the node along the axes of its surface, 10 being one cube length; the axis
        // of the normal is left out. The last case, which takes corners among others, uses all
        // three axes, with half a cube to the sides and a full one up and down.
        std::vector<std::pair<std::string, Vec3>> rays;
        if (n.surface == "GROUND") {
            rays = {{"Ray_+X", {10, 0, 0}}, {"Ray_-X", {-10, 0, 0}}, {"Ray_+Z", {0, 0, 10}}, {"Ray_-Z", {0, 0, -10}}};
        } else if (n.surface == "WALLX") {
            rays = {{"Ray_+Y", {0, 10, 0}}, {"Ray_-Y", {0, -10, 0}}, {"Ray_+Z", {0, 0, 10}}, {"Ray_-Z", {0, 0, -10}}};
        } else if (n.surface == "WALLZ") {
            rays = {{"Ray_+Y", {0, 10, 0}}, {"Ray_-Y", {0, -10, 0}}, {"Ray_+X", {10, 0, 0}}, {"Ray_-X", {-10, 0, 0}}};
        } else {
            rays = {{"Ray_+X", {5, 0, 0}},  {"Ray_-X", {-5, 0, 0}},  {"Ray_+Z", {0, 0, 5}},
                    {"Ray_-Z", {0, 0, -5}}, {"Ray_+Y", {0, 10, 0}}, {"Ray_-Y", {0, -10, 0}}};
        }
        for (const auto& [rayName, offset] : rays) AddChild(o, Ray(rayName, offset));
        AddComponents(o, _filler.Components("node", {{"effector", AssetRef("effectors/Empty.effector")},
                                                      {"cube", InstanceValue("cube")},
                                                      {"surface", n.surface},
                                                      {"corner", n.cornerType},
                                                      {"position", n.world == World::Outside ? "TOP" : "BOTTOM"},
                                                      {"marker", Ref("Marker")},
                                                      {"nodeMask", LayerMask::GetMask({"Node"})}}));
        Override(o, "Marker", _filler.Components("nodeMarker", {}));
        // The lift of 0.06 keeps the marker just above the exit and start holes, which lie 0.05
        // off the same face; at equal height the two would share a plane.
        Look(o, "Marker", {Palette(n.world, "Marker")}, OnSurface(n.surface, {}, 0.06f));
        Look(o, "Marker/Flash", {Palette(n.world, "MarkerFail")});
        // A corner's marker folds over its edge, onto both faces that meet there.
        if (n.surface == "CORNER") {
            const Json mesh =
                Json{{"mesh", AssetRef(n.cornerType == "BENDIN" ? "models/CornerInMarker.mesh" : "models/CornerOutMarker.mesh")}};
            for (const char* part : {"Marker", "Marker/Flash"}) {
                o["overrides"].push_back(Json{{"path", part}, {"type", "MeshFilter"}, {"fields", mesh}});
            }
        }
        AddPrefab(name, std::move(o));
        return name;
    }

    static Json Ray(const std::string& name, Vec3 offset) {
        Json r = Object(name);
        r["tag"] = "NodelinkRaycast";
        Place(r, offset);
        return r;
    }

    Json NodeObject(const LevelNode& n, const LevelCube& cube, const std::string& cubeId) {
        Json o = Instance(NodePrefab(n, cube), {{"cube", Ref("#" + cubeId)}});
        int k = 0;
        for (const IllusionLink& link : _level.links) {
            for (int end = 0; end < 2; ++end) {
                const NodeAddress& self = end == 0 ? link.from : link.to;
                const NodeAddress& other = end == 0 ? link.to : link.from;
                // Each link adds a ray at both of its ends. For a link from (0, 5, 0) to (0, 5,
                // 30) the first node gets the offset (0, 0, 30) and the second (0, 0, -30). These
                // rays hang on the instance, beside the ones in the shared prefab, and k numbers
                // them when a node has several links.
                if (self.world == n.world && self.cell == n.cell && self.face == n.face) {
                    AddChild(o, Ray("Ray_Link" + std::to_string(k++), NodeAt(other, "link").position - n.position));
                }
            }
        }
        return o;
    }

    static std::string CubeMaterial(const LevelCube& cube) {
        // Neighbouring cubes differ by one in the sum and so alternate in colour: (1, 0, 2) has
        // the sum 3 and gets CubeB. The & 1 gives 0 or 1 for negative sums too, where % 2 would
        // give -1.
        const int parity = (cube.cell.x + cube.cell.y + cube.cell.z) & 1;
        return Palette(cube.world, parity == 0 ? "CubeA" : "CubeB");
    }

    // Ids name the cubes in references: "o1_0_2" outside, "i1_0_2" inside.
    static std::string CubeId(const LevelCube& cube) {
        std::string id(1, cube.world == World::Outside ? 'o' : 'i');
        id.append(std::to_string(cube.cell.x)).append("_").append(std::to_string(cube.cell.y)).append("_");
        return id.append(std::to_string(cube.cell.z));
    }

    // Paths in a wall's references start at the cube prefab's root.
    Json WallObject(const LevelWallPiece& w, const LevelCube& cube) {
        Json o = Prefab(w.walkSide ? "LevelWallPiece" : "LevelWallBack", w.name);
        o["layer"] = "WallLink";
        o["tag"] = w.walkSide ? "SideWall" : "Wall";
        o["transform"]["position"] = V3(w.position - cube.position);
        o["transform"]["rotation"] = QuatJson(LookRotation(Vec3::Up(), w.up));
        AddComponents(o, _filler.Components("wallPiece", {{"plane", Ref(w.name + "/P_Plane001")},
                                                           {"normalStart", Ref(w.name + "/NormalStart")},
                                                           {"normalEnd", Ref(w.name + "/NormalEnd")},
                                                           {"wallLinkMask", LayerMask::GetMask({"WallLink"})}}));
        Look(o, "P_Plane001", {CubeMaterial(cube)});
        return o;
    }

    // The scene prefab of a cube of this world and colour with its four wall pieces: every wall is there on
    // every cube (the instance only untags the ones another cube covers), the nodes come with the instance.
    std::string CubePrefab(const LevelCube& cube) {
        // World and colour give four possible names, so a large level has no more than four cube
        // prefabs. The walls of the first cube of a name serve for the others: their names and
        // places relative to the cube must therefore not depend on the cell.
        const std::string name = CubeMaterial(cube);
        if (_prefabs.contains(name)) return name;
        Json c = Prefab("LevelCube", "Cube");
        c["tag"] = "Cube";
        Look(c, "Body", {CubeMaterial(cube)});
        Json walls = Json::array();
        Json sideWalls = Json::array();
        for (const LevelWallPiece& w : cube.walls) {
            AddChild(c, WallObject(w, cube));
            (w.walkSide ? sideWalls : walls).push_back(Ref(w.name));
        }
        // The nodes hang on the instance, not on the prefab, so the list is a marker that
        // CubeObject replaces; the walls are the prefab's own children and are referred to by bare
        // name.
        AddComponents(c, _filler.Components("cube", {{"nodes", InstanceValue("nodes")}, {"walls", walls}, {"sideWalls", sideWalls},
                                                      {"location", Location(cube.world)}}));
        AddPrefab(name, std::move(c));
        return name;
    }

    Json CubeObject(const LevelCube& cube, const WorldGeometry& g) {
        const std::string id = CubeId(cube);
        Json nodeRefs = Json::array();
        Json nodes = Json::array();
        for (int index : cube.nodes) {
            const LevelNode& n = g.nodes[static_cast<std::size_t>(index)];
            if (!n.live) continue;  // covered at start: the game would drop it for good
            nodes.push_back(NodeObject(n, cube, id));
            // The reference goes through the cube's id to the node's name, as in "#o1_0_2/"
            // followed by that name. It is added together with the child, so the list and the
            // children hold the same live nodes.
            nodeRefs.push_back(Ref("#" + id + "/" + n.Name()));
        }
        // CubePrefab is called first, as an argument, so the fields that Instance looks up are
        // registered by then. Instance can already have created "overrides", hence the test in the
        // loop below.
        Json c = Instance(CubePrefab(cube), {{"nodes", nodeRefs}});
        c["name"] = cube.Name();
        c["id"] = id;
        Place(c, cube.position);
        for (const LevelWallPiece& w : cube.walls) {
            if (!w.touching) continue;
            if (!c.contains("overrides")) c["overrides"] = Json::array();
            c["overrides"].push_back(Json{{"path", w.name}, {"tag", "Untagged"}});
        }
        if (!nodes.empty()) c["children"] = std::move(nodes);
        return c;
    }

    Json WorldObject(World world) {
        const WorldGeometry& g = Geo(world);
        Json map = Object(MapName(world));
        Json manager = Object(world == World::Outside ? "OutsideCubeManager" : "InsideCubeManager");
        // Ordered by movable index, so entry k of the list below is cube k however the cubes are
        // sorted in the geometry. The two worlds' lists pair up by position, since Check has made
        // sure of equal indices without gaps.
        std::map<int, std::string> movable;
        for (const LevelCube& cube : g.cubes) {
            const auto f = _level.flags.find({world, cube.cell});
            if (f != _level.flags.end() && f->second.movable) movable[*f->second.movable] = std::string("#").append(CubeId(cube));
            AddChild(manager, CubeObject(cube, g));
        }
        Json movableRefs = Json::array();
        for (const auto& [index, path] : movable) movableRefs.push_back(Ref(path));
        AddComponents(manager, _filler.Components("cubeManager", {{"location", Location(world)}, {"movable", movableRefs}}));
        AddChild(map, std::move(manager));

        Json obstacles = Object("ObstacleManager");
        AddComponents(obstacles, _filler.Components("obstacleManager", {{"location", Location(world)}}));
        AddObstaclePieces(world, obstacles);
        AddChild(map, std::move(obstacles));
        Json triggers = Object(world == World::Outside ? "OutsideEventTriggers" : "InsideEventTriggers");
        int triggerIndex = 0;
        for (const TriggerElement& t : _level.triggers) {
            if (t.box.world != world) continue;
            Json o = Object("Trigger_" + std::to_string(triggerIndex++));
            Place(o, NodeAt(t.box, "trigger").position);
            const auto sequence = [](const std::string& s) { return s.empty() ? Json() : Ref("EventObjectSequencers/" + s); };
            AddComponents(o, _filler.Components("eventTrigger", {{"enter", !t.enter.empty()},
                                                                  {"enterSequence", sequence(t.enter)},
                                                                  {"exit", !t.exit.empty()},
                                                                  {"exitSequence", sequence(t.exit)},
                                                                  {"tag", t.tag},
                                                                  {"enterCount", t.enterCount},
                                                                  {"exitCount", t.exitCount}}));
            AddChild(triggers, std::move(o));
        }
        AddChild(map, std::move(triggers));
        Json popups = Object("Popups");
        for (const PopupElement& p : _level.popups) {
            if (p.over.world != world) continue;
            Json o = Prefab("LevelPopup", "Popup_" + p.name);
            o["layer"] = "Friend";
            if (p.hidden) o["active"] = false;
            const LevelNode& at = NodeAt(p.over, "popup");
            // 7 units along the walk normal: above a top at (0, 5, 0) that is (0, 12, 0), while on
            // a WALLX face the bubble stands off to -x.
            Place(o, at.position + SurfaceUp(at.surface) * PopupLift);
            for (const char* part : {"Bubble/Disc", "Bubble/Tail"}) Look(o, part, {Palette(world, "Bubble")});
            for (const char* part : {"Bubble/Mark", "Bubble/Dot"}) Look(o, part, {Palette(world, "BubbleMark")});
            AddComponents(o, _filler.Components("popup", {{"run", p.run.empty() ? Json() : Ref("EventObjectSequencers/" + p.run)},
                                                           {"bubble", Ref(PopupPath(p))}}));
            AddChild(popups, std::move(o));
        }
        // Decided by the whole level: when popups are in one world alone, the other world's map
        // gets an empty Popups object.
        if (!_level.popups.empty()) AddChild(map, std::move(popups));

        for (const EndButtonElement& e : _level.endButtons) {
            if (e.at.world != world) continue;
            Json b = Prefab("LevelEndButton", "EndButton");
            const LevelNode& at = NodeAt(e.at, "endbutton");
            Place(b, at.position);
            Look(b, "Mesh", {Palette(world, "Button")}, OnSurface(at.surface, {}, 0.5f));
            AddComponents(b, _filler.Components("endButton", {{"location", Location(world)},
                                                               {"effector", AssetRef(e.endLevel ? "effectors/EndButtonEndLevel.effector" : "effectors/EndButton.effector")}}));
            AddChild(map, std::move(b));
        }
        int exitIndex = 0;
        for (const NodeAddress& a : _level.exits) {
            if (a.world != world) continue;
            const std::string exitName = "Exit_" + std::to_string(exitIndex++);
            Json x = Prefab("LevelExit", exitName);
            const LevelNode& at = NodeAt(a, "exit");
            Place(x, at.position);
            Look(x, "Hole", {Palette(world, "Hole")}, OnSurface(at.surface, {}, 0.05f));
            AddComponents(x, _filler.Components("exit", {{"location", Location(world)},
                                                          {"effector", AssetRef("effectors/EndLevel.effector")},
                                                          {"hole", Ref("MapManager/" + MapName(world) + "/" + exitName + "/Hole")}}));
            AddChild(map, std::move(x));
        }
        if (_level.start->world == world) {
            Json s = Prefab("LevelStartPoint", "StartPoint");
            const LevelNode& at = NodeAt(*_level.start, "start");
            Place(s, at.position);
            Look(s, "Hole", {Palette(world, "Hole")}, OnSurface(at.surface, {}, 0.05f));
            AddComponents(s, _filler.Components("startPoint", {{"location", Location(world)},
                                                                {"hole", Ref("MapManager/" + MapName(world) + "/StartPoint/Hole")}}));
            AddChild(map, std::move(s));
        }
        return map;
    }

    Json Scene() {
        Json roots = Json::array();
        // Every node prefab refers to the empty effector, so it is in the list on all levels. The
        // others are added only when an element of the level uses them, and once each however many
        // elements do.
        Json effectors = Json::array({AssetRef("effectors/Empty.effector")});
        bool endButton = false;
        bool endButtonLevel = false;
        for (const EndButtonElement& e : _level.endButtons) (e.endLevel ? endButtonLevel : endButton) = true;
        if (endButton) effectors.push_back(AssetRef("effectors/EndButton.effector"));
        if (endButtonLevel) effectors.push_back(AssetRef("effectors/EndButtonEndLevel.effector"));
        if (!_level.exits.empty()) effectors.push_back(AssetRef("effectors/EndLevel.effector"));

        Json glm = Object("GameLevelManager");
        AddComponents(glm, _filler.Components("gameLevelManager", {{"effectors", effectors}}));
        roots.push_back(std::move(glm));

        Json sequencer = Object("ActionSequencer");
        AddComponents(sequencer, _filler.Components("actionSequencer", {}));
        roots.push_back(std::move(sequencer));

        Json audio = Object("AudioManager");
        // The chapter's two tracks; the level file says which sounds of the manager play them.
        const std::string music = "audio/music/ch" + std::to_string(_level.chapter);
        AddComponents(audio, _filler.Components("audioManager", {{"bgmInside", _level.musicInside},
                                                                  {"bgmOutside", _level.musicOutside},
                                                                  {"musicInside", AssetRef(music + "_inside")},
                                                                  {"musicOutside", AssetRef(music + "_outside")}}));
        roots.push_back(std::move(audio));

        // The camera root stays at the origin; the main camera looks along the view from behind the outside world.
        Json camera = Object("Camera");
        Json main = Object("Main");
        main["tag"] = "MainCamera";
        main["transform"]["position"] = V3(_camera);
        main["transform"]["rotation"] = QuatJson(_cameraRotation);
        // The far plane at 1200 leaves room behind the inside band, which ends at 851 from the
        // camera. This list is never empty, so main has "components" when the loop below walks
        // them.
        AddComponents(main, Json::array({Json{{"type", "Camera"},
                                               {"fields", Json{{"orthographic", true},
                                                               {"orthographicSize", _level.cameraSize},
                                                               {"nearClipPlane", 0.3},
                                                               {"farClipPlane", 1200},
                                                               {"clearFlags", "SolidColor"},
                                                               {"backgroundColor", "#F2E6D9"}}}}}));
        AddComponents(main, _filler.Components("mainCamera", {{"zoom", _level.zoomSize}}));
        if (!_level.fitView) {
            // Larger than one screen: the camera stays on the start node at the authored zoom on every screen.
            for (Json& component : main["components"]) {
                // Changes the value after the filler has written it, and finds the component by
                // type, because its place in the list is up to the filler.
                if (component.value("type", "") == "CameraZoom") component["fields"]["FitLevelOnStart"] = false;
            }
        }
        AddChild(camera, std::move(main));
        roots.push_back(std::move(camera));

        // Input frame: the camera's rest rotation, 80 ahead on its axis; the slider 100 further on.
        Json input = Object("InputManager");
        // 80 from the camera, with the slider at 180, both nearer than the outside band that
        // begins at 265.
        input["transform"]["position"] = V3(_camera + ViewFrame::Forward() * InputAhead);
        input["transform"]["rotation"] = QuatJson(_cameraRotation);
        AddComponents(input, _filler.Components("inputManager", {{"locationMask", LayerMask::GetMask({"SliderPlane"})},
                                                                  {"nodeMask", LayerMask::GetMask({"Node", "Friend", "Obstacle", "Player"})},
                                                                  {"slider", Ref("InputManager/Slider")},
                                                                  {"canSwipe", _level.canSwipe},
                                                                  {"lockSwipe", !_level.canSwipe}}));
        // For size 35 the width is about 151.7. The corners then lie 75.8 to the sides and 75.8
        // nearer than the centre, at local z 24.2, so the lines from the centre to them meet at a
        // right angle.
        const float w = 2.0f * WidestSize * SliderAspect;
        Json left = Object("LeftCorner");
        Place(left, {-w / 2.0f, 0.0f, SliderAhead - w / 2.0f});
        Json right = Object("RightCorner");
        Place(right, {w / 2.0f, 0.0f, SliderAhead - w / 2.0f});
        Json centre = Object("Centre");
        Place(centre, {0.0f, 0.0f, SliderAhead});
        AddChild(input, std::move(left));
        AddChild(input, std::move(right));
        AddChild(input, std::move(centre));
        Json slider = Prefab("LevelSlider", "Slider");
        Place(slider, {0.0f, 0.0f, SliderAhead});
        // A start angle of 90 turns the slider object by 90 and gives startRotation -90 below: the
        // two carry opposite signs and have to change together.
        slider["transform"]["rotation"] = QuatJson(Quat::Euler(0.0f, _level.startAngle, 0.0f));
        const std::string sp = "InputManager/Slider";
        const bool free = _level.range == "free";
        // The range sets the wraps: free allows both, 0-90 left to right, 270-359 right to left.
        // The references count from the scene root, though the planes and points are parts of the
        // LevelSlider prefab.
        AddComponents(slider, _filler.Components("slider", {
            {"startRotation", -_level.startAngle},
            {"wrapLeftToRight", free || _level.range == "0-90"},
            {"wrapRightToLeft", free || _level.range == "270-359"},
            {"cubeLength", _level.cubeLength},
            {"planes", Json::array({Ref(sp + "/F0"), Ref(sp + "/F1"), Ref(sp + "/F2"), Ref(sp + "/F3")})},
            {"points", Json::array({Ref(sp + "/P0"), Ref(sp + "/P1"), Ref(sp + "/P2"), Ref(sp + "/P3")})},
            {"leftCorner", Ref("InputManager/LeftCorner")},
            {"rightCorner", Ref("InputManager/RightCorner")},
            {"centre", Ref("InputManager/Centre")}}));
        for (int i = 0; i < 4; ++i) {
            std::string face = "F";
            face += std::to_string(i);
            // Even faces get the inside location and odd ones the outside location, so the worlds
            // alternate from one face number to the next.
            Override(slider, face,
                     _filler.Components("sliderPlane", {{"location", i % 2 == 0 ? "INSIDE_PLUM" : "OUTSIDE_PLUM"}}));
        }
        AddChild(input, std::move(slider));
        roots.push_back(std::move(input));

        Json mapManager = Object("MapManager");
        // Building the worlds also fills _prefabs, so both calls have to come before the scene
        // object is put together at the end.
        AddChild(mapManager, WorldObject(World::Inside));
        AddChild(mapManager, WorldObject(World::Outside));
        roots.push_back(std::move(mapManager));

        // Characters: the starting one on its node, the partner at the partner offset from it.
        const LevelNode& start = NodeAt(*_level.start, "start");
        // This offset runs along the view direction, so both Takos are at the same point of the
        // screen, 205 * sqrt(3) or about 355 apart in depth. From an outside start at (0, 5, 0)
        // the partner stands at (205, -200, 205); an inside start goes the other way.
        const Vec3 partner{205.0f, -205.0f, 205.0f};
        const bool outsideStart = _level.start->world == World::Outside;
        const Vec3 outsideAt = outsideStart ? start.position : start.position - partner;
        const Vec3 insideAt = outsideStart ? start.position + partner : start.position;
        Json mechanic = Object("MechanicManager");
        AddComponents(mechanic, _filler.Components("mechanicManager", {{"insideTako", Ref("MechanicManager/InsideTako")},
                                                                        {"outsideTako", Ref("MechanicManager/OutsideTako")},
                                                                        {"canSwipe", _level.canSwipe}}));
        for (World wld : {World::Inside, World::Outside}) {
            const bool in = wld == World::Inside;
            const std::string name = in ? "InsideTako" : "OutsideTako";
            Json tako = Prefab("LevelTako", name);
            tako["layer"] = "Player";
            tako["tag"] = "Player";
            Place(tako, in ? insideAt : outsideAt);
            AddComponents(tako, _filler.Components(in ? "insideTako" : "outsideTako",
                                                   {{"location", Location(wld)},
                                                    {"pivot", Ref("MechanicManager/" + name + "/PivotPoint")},
                                                    {"mesh", Ref("MechanicManager/" + name + "/Mesh")},
                                                    {"shadow", Ref("MechanicManager/" + name + "/Mesh/BodyPivot/Shadow")}}));
            Override(tako, "PivotPoint", _filler.Components("takoPivot", {}));
            Override(tako, "Mesh", _filler.Components("takoMesh", {}));
            // Three materials for one skinned mesh, in a fixed order: body, eye, pupil. The null
            // pose leaves the prefab's own transform alone.
            Look(tako, "Mesh/BodyPivot/Body", {Palette(wld, "Tako"), Palette(wld, "TakoEye"), Palette(wld, "TakoPupil")}, Json(),
                 "SkinnedMeshRenderer");
            Look(tako, "Mesh/BodyPivot/Shadow", {Palette(wld, "Shadow")});
            AddChild(mechanic, std::move(tako));
        }
        for (const FriendElement& f : _level.friends) {
            Json o = Prefab("LevelFriend", "Friend_" + f.name);
            o["layer"] = "Friend";
            const LevelNode& at = NodeAt(f.at, "friend");
            Place(o, at.position);
            if (at.surface != "GROUND") o["transform"]["rotation"] = QuatJson(LookRotation(Vec3::Up(), SurfaceUp(at.surface)));
            for (const char* part : {"Body/Shell", "Body/Mantle", "Body/Foot0", "Body/Foot1", "Body/Foot2"}) {
                Look(o, part, {Palette(f.at.world, "Friend")});
            }
            for (const char* eye : {"Body/EyeL", "Body/EyeR"}) {
                Look(o, eye, {Palette(f.at.world, "FriendEye")});
                Look(o, std::string(eye) + "/Pupil", {Palette(f.at.world, "FriendPupil")});
            }
            AddComponents(o, _filler.Components("friend", {{"location", Location(f.at.world)}, {"body", Ref(FriendPath(f))}}));
            AddChild(mechanic, std::move(o));
        }
        AddConductors(mechanic);
        roots.push_back(std::move(mechanic));

        Json sequencers = Object("EventObjectSequencers");
        for (const char* name : {"Rotate", "TeleportInside", "TeleportOutside"}) {
            Json s = Object(name);
            AddComponents(s, _filler.Components("sequencer", {}));
            AddChild(sequencers, std::move(s));
        }
        for (const Sequence& s : _level.sequences) {
            Json o = Object(s.name);
            AddComponents(o, _filler.Components("sequencer", {}));
            int k = 0;
            for (const SequenceStep& step : s.steps) {
                Json so = Object("Step_" + std::to_string(k++) + "_" + step.kind);
                // A copy, because the target's path is added to it and the level stays const.
                // CheckScripts has already refused a target that names nothing.
                Json fields = step.fields;
                if (!step.targetField.empty()) fields[step.targetField] = Ref(TargetPath(step.target));
                AddComponents(so, Json::array({Json{{"type", step.type}, {"fields", fields}}}));
                // Whatever is not one of the two words has to be a number: "1.5" gives AFTERDELAY
                // with a delay of 1.5. std::stod is evaluated only in that case.
                const bool delayed = step.when != "queued" && step.when != "now";
                AddComponents(so, _filler.Components("sequenceStep", {{"type", delayed ? "AFTERDELAY" : step.when == "now" ? "WHENDONE" : "IMMEDIATELY"},
                                                                       {"delay", delayed ? std::stod(step.when) : 0.0}}));
                AddChild(o, std::move(so));
            }
            AddChild(sequencers, std::move(o));
        }
        roots.push_back(std::move(sequencers));

        Json ui = Prefab("LevelUI", "UIManager");
        AddComponents(ui, _filler.Components("uiManager", {}));
        Override(ui, "ScreenFader", _filler.Components("screenFader", {}));
        Override(ui, "LevelComplete", _filler.Components("levelComplete", {}));
        Override(ui, "LevelComplete/DoorSet", _filler.Components("doorSet", {}));
        // Override paths start below the UIManager object, while a Ref inside the components
        // starts at the scene root and includes it.
        Override(ui, "PauseMenu", _filler.Components("pauseMenu", {{"tlui", Ref("UIManager/TLUI")}}));
        Override(ui, "PauseMenu/Pause", _filler.Components("pauseButton", {}));
        Override(ui, "PauseMenu/Bgm", _filler.Components("toggleButton", {}));
        Override(ui, "PauseMenu/SoundEffects", _filler.Components("toggleButton", {}));
        for (int i = 0; i < 6; ++i) {
            Override(ui, "LevelComplete/DoorSet/Lights/Light" + std::to_string(i), _filler.Components("doorLight", {}));
            Override(ui, "LevelComplete/DoorSet/Lights/Beam" + std::to_string(i), _filler.Components("lightBeam", {}));
        }
        Override(ui, "morethanlimit", _filler.Components("morethanlimit", {}));
        Override(ui, "TLUI", _filler.Components("tlui", {}));
        for (const HintElement& h : _level.hints) AddChild(ui, HintObject(h));
        // Panels the game's code hides at start stay hidden until that code can be loaded (see components.json).
        for (const auto& entry : _filler.StartHiddenPaths().items()) {
            const std::string path = entry.key();
            if (path.rfind("UIManager/", 0) != 0 || !_filler.StartsHidden(path)) continue;
            if (!ui.contains("overrides")) ui["overrides"] = Json::array();
            Json hide = Json::object();
            // "UIManager/" has 10 characters: "UIManager/PauseMenu" becomes the override path
            // "PauseMenu".
            hide["path"] = path.substr(10);
            hide["active"] = false;
            ui["overrides"].push_back(std::move(hide));
        }
        roots.push_back(std::move(ui));

        Json stepLimit = Object("StepLimit");
        AddComponents(stepLimit, _filler.Components("stepLimit", {}));
        roots.push_back(std::move(stepLimit));

        Json scene = Json::object();
        if (!_prefabs.empty()) scene["prefabs"] = _prefabs;
        scene["objects"] = std::move(roots);
        return scene;
    }

    // A field of a scene prefab's components that each instance sets: the prefab is filled with this marker for
    // the variable, which AddPrefab then takes out again.
    static Json InstanceValue(const std::string& var) { return "\x01" + var; }

    // Remembers where a marker was found in a prefab, so that Instance can write an override for
    // that field. The index is needed because an object may have several components of one type.
    struct InstanceField {
        std::string path;  // the object below the prefab root ("" for the root)
        std::string type;
        int index = 0;  // among the components of that type on the object
        std::string field;
        std::string var;
    };

    // Walks the prefab depth first, notes each marked field and removes it, so the stored prefab
    // has no value there at all. It looks at whole string fields in the "components" of the object
    // and its children; a marker nested in an array or put into "overrides" would stay in the
    // file.
    void TakeInstanceFields(Json& object, const std::string& path, std::vector<InstanceField>& out) {
        std::map<std::string, int> seen;
        if (object.contains("components")) {
            for (Json& component : object["components"]) {
                const std::string type = component["type"].get<std::string>();
                // The first component of a type gets 0, the next of the same type 1; the count
                // starts anew for each object.
                const int index = seen[type]++;
                if (!component.contains("fields")) continue;
                Json& fields = component["fields"];
                for (auto it = fields.begin(); it != fields.end();) {
                    if (it->is_string() && it->get_ref<const std::string&>().starts_with('\x01')) {
                        out.push_back({path, type, index, it.key(), it->get<std::string>().substr(1)});
                        // erase invalidates the iterator and returns the next one, so the loop
                        // steps forward itself only when nothing was removed.
                        it = fields.erase(it);
                    } else {
                        ++it;
                    }
                }
            }
        }
        if (object.contains("children")) {
            for (Json& child : object["children"]) {
                // The path is built from names, "Outer/Inner" for a child of a child, so siblings
                // with marked fields need different names.
                TakeInstanceFields(child, (path.empty() ? "" : path + "/") + child["name"].get<std::string>(), out);
            }
        }
    }

    void AddPrefab(const std::string& name, Json prefab) {
        // Runs before the move, since it changes the prefab. The index creates an entry even for a
        // prefab without markers, which Instance needs.
        TakeInstanceFields(prefab, "", _instanceFields[name]);
        _prefabs[name] = std::move(prefab);
    }

    // An instance of a scene prefab with its per-instance fields set from `vars`.
    Json Instance(const std::string& prefab, const std::map<std::string, Json>& vars) const {
        Json o = Json::object();
        // The leading # tells a prefab of this scene from one such as LevelNode, and WriteJson
        // goes by it to keep instances on one line.
        o["prefab"] = "#" + prefab;
        // at throws for a prefab that was not added and, below, for a variable missing from vars,
        // so an instance cannot be left with an unset field.
        for (const InstanceField& f : _instanceFields.at(prefab)) {
            Json ov = Json::object();
            if (!f.path.empty()) ov["path"] = f.path;
            ov["type"] = f.type;
            if (f.index > 0) ov["index"] = f.index;
            ov["fields"][f.field] = vars.at(f.var);
            if (!o.contains("overrides")) o["overrides"] = Json::array();
            o["overrides"].push_back(std::move(ov));
        }
        return o;
    }

    const LevelDescription& _level;
    ComponentFiller _filler;
    Json _prefabs = Json::object();
    std::map<std::string, std::vector<InstanceField>> _instanceFields;
    const WorldGeometry* _outside = nullptr;
    const WorldGeometry* _inside = nullptr;
    Vec3 _camera;
    Quat _cameraRotation;
};

}  // namespace

// Both numbers count from 1. Each chapter takes 8 places, its opening first: chapter 3 begins at
// 17, so its level 2 is at 19. The ranges are not tested here.
int LevelBuildIndex(int chapter, int level) { return 8 * (chapter - 1) + 1 + level; }

std::string PopupPath(const PopupElement& p) { return "MapManager/" + MapName(p.over.world) + "/Popups/Popup_" + p.name; }

// Uses world, cell and face alone, so corner nodes are found by their face too. Outside cell (1,
// 0, 2) gives "MapManager/OutsideMap/OutsideCubeManager/Cube_1_0_2/Node_" and the face's name. The
// result is a path only; whether the node exists is for NodeAt to say.
std::string NodePath(const NodeAddress& a) {
    return CubeManagerPath(a.world) + "/Cube_" + std::to_string(a.cell.x) + "_" + std::to_string(a.cell.y) + "_" +
           std::to_string(a.cell.z) + "/Node_" + FaceName(a.face);
}

CompiledLevel CompileLevel(const LevelDescription& level, const ComponentTable& table, const Catalog& catalog) {
    return Compiler(level, table, catalog).Run();
}

CompiledLevel CompileLevelText(const std::string& text, const std::string& file, const ComponentTable& table,
                               const Catalog& catalog) {
    return CompileLevel(ReadLevelDescription(text, file), table, catalog);
}

namespace {

// Indented one space per level, except that each instance of a scene prefab stays on one line.
void WriteJson(const Json& value, int depth, std::string& out) {
    // The test for # lets prefabs used by plain name, such as LevelTako, be written over several
    // lines, while instances of the scene's own prefabs take one each. A compact value is dumped
    // whole, so the nodes nested in a cube are on the cube's line.
    const bool compact = value.is_object() && value.contains("prefab") && value["prefab"].is_string() &&
                         value["prefab"].get_ref<const std::string&>().starts_with('#');
    // Empty arrays and objects go here too and print as [] and {}; the code below would break them
    // over several lines.
    if (compact || (!value.is_object() && !value.is_array()) || value.empty()) {
        out += value.dump();
        return;
    }
    const std::string inner(static_cast<std::size_t>(depth + 1), ' ');
    out += value.is_object() ? "{\n" : "[\n";
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (!first) out += ",\n";
        first = false;
        out += inner;
        // Dumping the key as a JSON string adds the quotes and escapes.
        if (value.is_object()) out += Json(it.key()).dump() + ": ";
        WriteJson(*it, depth + 1, out);
    }
    out += "\n" + std::string(static_cast<std::size_t>(depth), ' ') + (value.is_object() ? "}" : "]");
}

}  // namespace

std::string SceneText(const Json& scene) {
    std::string out;
    WriteJson(scene, 0, out);
    return out + "\n";
}

}  // namespace tako::levelc
