/*
 * Connects the game's registered types and assets to the level tools: it answers what can be
 * loaded, and it adds the game's own rules to the content checker. The types have to be registered
 * before either is used, because a component is demanded only when its type is known. The scene
 * rules look objects up by name or path, compare them with what the level code relies on, and add
 * a line to the report for each mismatch, so one run shows many problems. The build list is
 * checked separately, by position.
 */
#include "GameContent.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "../contentcheck/PlatformChecks.h"
#include "LevelGeometry.h"
#include "ObstacleChecks.h"
#include "platform/anim/AnimationAssets.h"
#include "platform/anim/Animator.h"
#include "platform/core/Assets.h"
#include "platform/core/LayerMask.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeInfo.h"
#include "platform/io/Files.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "app/PlatformRuntime.h"
#include "camera/CameraTypes.h"
#include "level/LevelMembers.h"
#include "level/EventObject.h"
#include "level/EventObjectSequenceDetail.h"
#include "level/EventObjectSequencer.h"
#include "level/EventTrigger.h"
#include "level/LevelTypes.h"
#include "level/TeleportEventObject.h"
#include "player/PlayerTypes.h"
#include "puzzle/Popup.h"
#include "puzzle/PuzzleTypes.h"
#include "puzzle/TeleportFriend.h"
#include "world/Cube.h"
#include "world/LevelAsset.h"
#include "world/Node.h"
#include "world/NodeEffectorSO.h"
#include "world/WorldTypes.h"

namespace tako::levelc {

// Run this before the catalog is queried or scenes are checked. A type missing from the registry
// makes the catalog refuse it and makes the guarded component rules skip it without a word.
void RegisterGameTypesForChecks() {
    RegisterPlatformTypesForChecks();
    InstallGameModules();
    // Types that level scenes carry, also those the game's installation leaves to other modules.
    RegisterWorldTypes();
    RegisterPlayerTypes();
    RegisterLevelTypes();
    RegisterPuzzleTypes();
    RegisterCameraTypes();
}

// The functions capture nothing and ask the registry and the asset store on each call, so types
// registered later are seen too.
Catalog RegisteredCatalog() {
    Catalog c;
    c.HasType = [](const std::string& type) { return TypeRegistry::Find(type) != nullptr; };
    c.HasField = [](const std::string& type, const std::string& field) {
        const TypeInfo* info = TypeRegistry::Find(type);
        // A field of an unknown type counts as not listed.
        return info != nullptr && info->FindField(field) != nullptr;
    };
    c.HasAsset = [](const std::string& path) {
        // An asset that is already present answers at once, without a look at the files.
        if (Assets::FindByPath(path) != nullptr) return true;
        try {
            const auto file = Resources::FindFile(path);
            if (!file) return false;
            // Load gets the path relative to the content root, not the location that FindFile
            // returned.
            const std::string relative = std::filesystem::relative(*file, Resources::ContentRoot()).generic_string();
            // Lives until the return, so it covers the log output of the trial load.
            LogCapture quiet;
            // A file that exists is not enough: it counts only when it loads, and an exception
            // along the way also means no.
            return Assets::Load(relative) != nullptr;
        } catch (const std::exception&) {
            return false;
        }
    };
    return c;
}

namespace {

// The component rules ask this first, so a type the game does not have yet is not demanded of a
// scene.
bool Registered(const std::string& type) { return TypeRegistry::Find(type) != nullptr; }

bool HasComponent(const SceneObject& o, const std::string& type) {
    const TypeInfo* info = TypeRegistry::Find(type);
    if (info == nullptr) return false;
    for (int i = 0; i < o.ComponentCount(); ++i) {
        // A component of a derived type satisfies the need as well.
        if (o.ComponentAt(i).GetTypeInfo().IsA(*info)) return true;
    }
    return false;
}

// Looks at direct children only and returns the first with the name. A null parent gives null, so
// lookups can be chained without a test between them.
SceneObject* Child(const SceneObject* o, const std::string& name) {
    if (o == nullptr) return nullptr;
    for (SceneObject* c : o->Children()) {
        if (c->Name() == name) return c;
    }
    return nullptr;
}

// Splits the path at slashes, matches the first part against the scene's roots and each later part
// against direct children. The first match is final: when two roots share a name, the second is
// not tried even if only it has the rest of the path.
SceneObject* FindPath(const CheckedScene& scene, const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    SceneObject* at = nullptr;
    for (SceneObject* root : scene.Roots) {
        if (root->Name() == parts[0]) {
            at = root;
            break;
        }
    }
    // Ends as soon as a part is not found, leaving null as the result.
    for (std::size_t i = 1; i < parts.size() && at != nullptr; ++i) at = Child(at, parts[i]);
    return at;
}

// Visits the object before its children. The visitor must not add or remove children, because
// their list is being iterated.
void Walk(SceneObject& o, const std::function<void(SceneObject&)>& visit) {
    visit(o);
    for (SceneObject* c : o.Children()) Walk(*c, visit);
}

// Searches at any depth but does not test the object itself. A child's whole subtree comes before
// its next sibling, which decides between equal names.
SceneObject* FindDescendant(SceneObject* o, const std::string& name) {
    if (o == nullptr) return nullptr;
    for (SceneObject* c : o->Children()) {
        if (c->Name() == name) return c;
        if (SceneObject* d = FindDescendant(c, name)) return d;
    }
    return nullptr;
}

std::vector<std::string> PlaceholderScenes() {
    std::vector<std::string> names;
    try {
        const auto doc = nlohmann::json::parse(Files::ReadAllText(Resources::ContentPath("build.json")));
        for (const auto& e : doc.at("scenes")) {
            // Entries written as a plain string carry no flag, so they are never placeholders.
            if (e.is_object() && e.value("placeholder", false)) names.push_back(e.at("name").get<std::string>());
        }
    } catch (const std::exception&) {
        // An unreadable build list is reported by the build checks.
    }
    return names;
}

bool IsLevelName(const std::string& name) {
    // "Level" and exactly three digits: "Level012" passes, while "Level12" and "Level0012" fail on
    // length. The cast is needed because isdigit is undefined for negative char values.
    return name.size() == 8 && name.rfind("Level", 0) == 0 &&
           std::all_of(name.begin() + 5, name.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// Objects the level code finds by path, and the components it takes from them (checked once the type exists).
struct Required {
    std::string path;
    // These are views, not copies, so the text must outlive the table; string literals do.
    std::vector<std::string_view> components;
};

// A level manager's member as the checker finds it: from the scene's roots.
Required FromMember(const LevelMember& member, std::vector<std::string_view> more = {}) {
    Required required{std::string(member.RootPath()), {}};
    // A member without a component asks only that the object exists.
    if (!member.component.empty()) required.components.push_back(member.component);
    required.components.insert(required.components.end(), more.begin(), more.end());
    return required;
}

SceneObject* FindMember(const CheckedScene& scene, const LevelMember& member) {
    return FindPath(scene, std::string(member.RootPath()));
}

// The objects a level must have, each with its components. The list is built on the first call and
// shared by the scenes checked after it.
const std::vector<Required>& LevelObjects() {
    namespace member = LevelMembers;
    static const std::vector<Required> table = [] {
        // The level manager's members, with what else the code takes from the same objects.
        std::vector<Required> t;
        for (const LevelMember& m : member::All) {
            // Compared by path, so the extra components are tied to the object and not to one
            // particular entry of the member list.
            if (m.path == member::Asset.path) {
                t.push_back(FromMember(m, {"GameLevelManager", "LevelData", "ActionSequenceRunner"}));
            } else if (m.path == member::MainCamera.path) {
                t.push_back(FromMember(m, {"CameraAPI", "CameraZoom", "CRTPixel"}));
            } else if (m.path == member::Mechanic.path) {
                t.push_back(FromMember(m, {"PlayerSafeStateSubject", "ActionSequenceRunner"}));
            } else {
                t.push_back(FromMember(m));
            }
        }
        // An empty component list means the object is only looked up, for instance as a position
        // or a parent, and needs nothing on it.
        const std::vector<Required> others = {
            {"ActionSequencer", {"ActionSequencer"}},
            {"AudioManager", {"AudioManager"}},
            {"InputManager/LeftCorner", {}},
            {"InputManager/RightCorner", {}},
            {"InputManager/Centre", {}},
            {"InputManager/Slider/Front/RightCorner", {}},
            {"InputManager/Slider/Front/LeftCorner", {}},
            {"UIManager/ScreenFader", {"ScreenFader", "ActionSequenceRunner", "Animator"}},
            {"UIManager/ScreenFader/FadeImage", {"Image"}},
            {"UIManager/ScreenFader/LoadingFill", {"Image"}},
            {"UIManager/LevelComplete", {"LevelComplete", "Animator"}},
            {"UIManager/LevelComplete/Next", {"Button"}},
            {"UIManager/LevelComplete/DoorSet/Lights", {}},
            {"UIManager/PauseMenu", {"PauseMenu"}},
            {"UIManager/PauseMenu/Pause", {"ToggleButton"}},
            {"UIManager/PauseMenu/LevelSelect", {}},
            {"UIManager/PauseMenu/Retry", {}},
            {"UIManager/PauseMenu/Bgm", {"ToggleButton"}},
            {"UIManager/PauseMenu/SoundEffects", {"ToggleButton"}},
            {"UIManager/PauseMenu/Document/Steps", {"Text"}},
            {"UIManager/PauseMenu/Document/GoalValue", {"Text"}},
            {"UIManager/PauseMenu/Document/limitValue", {"Text"}},
            {"UIManager/PauseMenu/HalfFader", {}},
            {"UIManager/PauseMenu/SkipLevel", {}},
            {"UIManager/PauseMenu/File", {}},
            {"UIManager/PauseMenu/CRTFrame", {"Animator"}},
            {"UIManager/morethanlimit", {"MorethanLimit"}},
            {"UIManager/TLUI", {"TLUI"}},
            {"StepLimit", {"Morethancontrol"}},
        };
        t.insert(t.end(), others.begin(), others.end());
        return t;
    }();
    return table;
}

// Animator parameters and states the code sets or reads, by the animator's role.
struct AnimatorNeeds {
    // Either list may be empty, and then that half of the check passes.
    std::vector<std::string> parameters;
    std::vector<std::string> states;
};

// Stops at the first thing that makes further checks pointless: no Animator, no controller path,
// or a controller that does not load. After that it reports each missing name separately.
void CheckAnimator(const CheckedScene& scene, SceneObject& o, const AnimatorNeeds& needs, const std::string& what,
                   ContentReport& report) {
    Animator* animator = o.GetComponent<Animator>();
    const std::string at = scene.File + ": " + what + " \"" + ContentChecker::PathOf(o) + "\": ";
    if (animator == nullptr) {
        report.Add(scene.Name, at + "has no Animator");
        return;
    }
    if (animator->ControllerPath().empty()) {
        report.Add(scene.Name, at + "the Animator names no controller");
        return;
    }
    const auto controller = AnimationAssets::LoadController(animator->ControllerPath());
    if (!controller) return;  // the platform rule reports it
    const auto& params = controller->Parameters();
    for (const std::string& p : needs.parameters) {
        // Only names are compared, so a parameter of the right name but another type passes.
        if (std::none_of(params.begin(), params.end(), [&](const AnimatorParameterDef& d) { return d.Name == p; })) {
            report.Add(scene.Name, at + "the controller \"" + animator->ControllerPath() + "\" has no parameter \"" + p + "\"");
        }
    }
    const auto& states = controller->States();
    for (const std::string& s : needs.states) {
        if (std::none_of(states.begin(), states.end(), [&](const AnimatorState& d) { return d.Name == s; })) {
            report.Add(scene.Name, at + "the controller \"" + animator->ControllerPath() + "\" has no state \"" + s + "\"");
        }
    }
}

// Reports a problem and carries on. The later parts test for null again instead of complaining,
// because the table of required objects at the top has already reported what is absent.
void CheckLevelScene(const CheckedScene& scene, ContentReport& report) {
    const auto problem = [&](const std::string& text) { report.Add(scene.Name, scene.File + ": " + text); };
    for (const Required& r : LevelObjects()) {
        SceneObject* o = FindPath(scene, r.path);
        if (o == nullptr) {
            problem("the level needs the object \"" + r.path + "\"");
            // Without the object there is nothing to look for components on, so one line is
            // enough.
            continue;
        }
        for (const std::string_view view : r.components) {
            const std::string type(view);
            if (Registered(type) && !HasComponent(*o, type)) problem("\"" + r.path + "\" needs a " + type);
        }
    }
    // Side-face nodes are given the level's effector named "Empty".
    if (SceneObject* manager = FindMember(scene, LevelMembers::Asset)) {
        if (LevelAsset* asset = manager->GetComponent<LevelAsset>()) {
            const auto& list = asset->NodeEffectors();
            // Empty references in the list are passed over; the test must stand before the name is
            // read.
            if (std::none_of(list.begin(), list.end(), [](const AssetRef<NodeEffectorSO>& e) { return e && e->Name() == "Empty"; })) {
                problem("the LevelAsset's effector list has no effector named \"Empty\"");
            }
        }
    }
    if (SceneObject* input = FindMember(scene, LevelMembers::Input)) {
        // Either component will do, a choice the table above cannot express. Nothing is asked
        // while neither type is registered.
        if ((Registered("TouchInput") || Registered("KeyboardInput")) && !HasComponent(*input, "TouchInput") &&
            !HasComponent(*input, "KeyboardInput")) {
            problem("\"InputManager\" needs a TouchInput or a KeyboardInput");
        }
    }
    const int nodeLayer = LayerMask::NameToLayer("Node");
    const int wallLinkLayer = LayerMask::NameToLayer("WallLink");
    const int sliderLayer = LayerMask::NameToLayer("SliderPlane");
    // Marker animators are checked for parameters alone, whereas the screen fader below is checked
    // for states alone.
    const AnimatorNeeds marker{{"isNodeActive", "isNodeVisible", "isNodeStatic", "isSelected"}, {}};
    const AnimatorNeeds tako{{"isWalking", "isSwiping", "shakeHead", "exitLevel", "exitButtonLevel"}, {"retract"}};
    const AnimatorNeeds endButton{{"isLock", "isSpin"}, {}};
    const AnimatorNeeds hole{{"isOpen", "isClose"}, {}};
    const AnimatorNeeds fader{{},
                              {"OnStartSceneFadeOut001", "OnEndSceneFadeIn001", "OnStartSceneFadeOut002", "OnEndSceneFadeIn002",
                               "C_CircleFadeOut", "C_CircleFadeIn", "FadeOut_NoContinue000", "FadeIn_NoContinue000",
                               "C_BlackFadeOut", "C_BlackFadeIn", "C_BlackFadeOut_NoContinue", "C_BlackFadeIn_NoContinue",
                               "OnPlayerDeathFadeIn001"}};

    // Filled while the cubes are walked and read again further down, where the starting Tako must
    // stand on one of these positions.
    std::map<std::string, std::vector<Vec3>> nodes;  // world -> node positions
    // The world names are also the keys into `nodes` and must match those used for the start
    // points below.
    for (const auto& [world, member] : {std::pair{"Inside", LevelMembers::InsideCubeManager},
                                        std::pair{"Outside", LevelMembers::OutsideCubeManager}}) {
        SceneObject* manager = FindMember(scene, member);
        if (manager == nullptr) continue;
        // Every child of the manager is taken as a cube, so anything else placed there is reported
        // for its tag.
        for (SceneObject* cube : manager->Children()) {
            if (!cube->CompareTag("Cube")) problem("cube \"" + ContentChecker::PathOf(*cube) + "\" must be tagged \"Cube\"");
            for (SceneObject* part : cube->Children()) {
                const std::string& n = part->Name();
                const std::string path = ContentChecker::PathOf(*part);
                // Parts that match neither these names nor the "Node_" prefix are not checked.
                if (n == "SideWallX" || n == "SideWallZ" || n == "NorthWall" || n == "SouthWall") {
                    if (part->Layer() != wallLinkLayer) problem("wall piece \"" + path + "\" must be on layer \"WallLink\"");
                    // True for SideWallX and SideWallZ. It decides which tag is expected and which
                    // of the cube's two lists must hold the piece.
                    const bool side = n.rfind("Side", 0) == 0;
                    if (!part->CompareTag(side ? "SideWall" : "Wall") && !part->CompareTag("Untagged")) {
                        problem("wall piece \"" + path + "\" must be tagged \"" + (side ? "SideWall" : "Wall") + "\" or \"Untagged\"");
                    }
                    for (const char* child : {"NormalStart", "NormalEnd", "P_Plane001"}) {
                        if (Child(part, child) == nullptr) problem("wall piece \"" + path + "\" needs the child \"" + child + "\"");
                    }
                    // A missing plane was reported by the loop above, so only an existing one is
                    // tested for children.
                    if (SceneObject* plane = Child(part, "P_Plane001"); plane != nullptr && plane->ChildCount() != 0) {
                        problem("\"" + path + "/P_Plane001\" must have no children");
                    }
                    const Vec3 offset = part->GetTransform().Position() - cube->GetTransform().Position();
                    // A face centre lies 5 units from the cube's centre. The first test wants that
                    // distance along the piece's up, in either direction; the second refuses a
                    // piece that has slid across the face. With up along x, an offset of (5, 2, 0)
                    // passes the first with 5 but fails the second with a length of about 5.39.
                    if (std::fabs(Dot(part->GetTransform().Up(), offset)) < 4.9f || offset.Magnitude() > 5.1f) {
                        problem("wall piece \"" + path + "\" must sit at a face centre with up along the face normal");
                    }
                    if (Registered("WallLink") && !HasComponent(*part, "WallLink")) problem("wall piece \"" + path + "\" needs a WallLink");
                    // Walk-side pieces are the cube's side walls; the others are its walls, re-cast after a move.
                    if (const Cube* owner = cube->GetComponent<Cube>()) {
                        const auto& list = side ? owner->SideWalls() : owner->Walls();
                        // Compares the object itself, not its name, so a reference to a like-named
                        // piece of another cube does not count.
                        if (std::none_of(list.begin(), list.end(), [&](const Ref<SceneObject>& w) { return w.Get() == part; })) {
                            problem("wall piece \"" + path + "\" must be listed in its cube's " + (side ? "_sideWalls" : "_walls"));
                        }
                    }
                } else if (n.rfind("Node_", 0) == 0) {
                    if (part->Layer() != nodeLayer) problem("node \"" + path + "\" must be on layer \"Node\"");
                    if (Registered("Node") && !HasComponent(*part, "Node")) problem("node \"" + path + "\" needs a Node");
                    if (Registered("NodeLink") && !HasComponent(*part, "NodeLink")) problem("node \"" + path + "\" needs a NodeLink");
                    bool rays = false;
                    // One tagged child is enough, wherever it stands among the children.
                    for (SceneObject* c : part->Children()) rays = rays || c->CompareTag("NodelinkRaycast");
                    if (!rays) problem("node \"" + path + "\" has no child tagged \"NodelinkRaycast\"");
                    if (SceneObject* m = Child(part, "Marker")) {
                        CheckAnimator(scene, *m, marker, "node marker", report);
                    } else {
                        problem("node \"" + path + "\" needs the marker child \"Marker\"");
                    }
                    // Recorded whatever else is wrong with the node, so a bad layer here does not
                    // also cause a complaint about the starting Tako.
                    nodes[world].push_back(part->GetTransform().Position());
                    // A node without the component was dealt with above; this concerns one that
                    // has it but names no effector.
                    if (Node* node = part->GetComponent<Node>(); node != nullptr && node->EffectorSO() == nullptr) {
                        problem("node \"" + path + "\" has no effector (the path search reads its priority)");
                    }
                }
            }
        }
    }
    if (SceneObject* slider = FindMember(scene, LevelMembers::ViewSlider)) {
        // The faces must be direct children of the slider, and a missing one is not also reported
        // for its layer.
        for (const char* face : {"F0", "F1", "F2", "F3"}) {
            SceneObject* f = Child(slider, face);
            if (f == nullptr) {
                problem(std::string("the slider needs the face \"") + face + "\"");
            } else if (f->Layer() != sliderLayer) {
                problem(std::string("slider face \"") + face + "\" must be on layer \"SliderPlane\"");
            }
        }
    }

    // Characters: direct children of MechanicManager whose names hold "Tako".
    SceneObject* mechanic = FindMember(scene, LevelMembers::Mechanic);
    // If MechanicManager is missing, both lookups give null and the message below covers it.
    SceneObject* insideTako = Child(mechanic, "InsideTako");
    SceneObject* outsideTako = Child(mechanic, "OutsideTako");
    if (insideTako == nullptr || outsideTako == nullptr) problem("\"MechanicManager\" needs the children \"InsideTako\" and \"OutsideTako\"");
    for (SceneObject* t : {insideTako, outsideTako}) {
        if (t == nullptr) continue;
        const std::string path = ContentChecker::PathOf(*t);
        if (!t->CompareTag("Player")) problem("Tako \"" + path + "\" must be tagged \"Player\"");
        SceneObject* pivot = Child(t, "PivotPoint");
        // A missing pivot and one with the wrong tag give the same message.
        if (pivot == nullptr || !pivot->CompareTag("PlayerPivot")) problem("Tako \"" + path + "\" needs a child \"PivotPoint\" tagged \"PlayerPivot\"");
        if (Child(t, "Mesh") == nullptr) problem("Tako \"" + path + "\" needs a child \"Mesh\"");
        for (const char* d : {"BodyPivot", "FacePivot"}) {
            // Searched at any depth, unlike the pivot and the mesh, which must be direct children.
            if (FindDescendant(t, d) == nullptr) problem("Tako \"" + path + "\" needs a descendant \"" + std::string(d) + "\"");
        }
        SceneObject* popup = Child(t, "PopupTriggerCollider");
        if (popup == nullptr || popup->GetComponent<Collider>() == nullptr) {
            problem("Tako \"" + path + "\" needs a child \"PopupTriggerCollider\" with a collider");
        }
        // Covers the Tako and everything below it. Each Animator found must have the whole set of
        // parameters and the state, so an Animator for some other purpose cannot be placed under a
        // Tako without them. A Tako with no Animator at all passes here.
        Walk(*t, [&](SceneObject& o) {
            if (o.GetComponent<Animator>() != nullptr) CheckAnimator(scene, o, tako, "Tako animator", report);
        });
    }

    // Exactly one start point, in the starting Tako's world, under that Tako, on a node, shown at the start.
    std::vector<std::pair<std::string, SceneObject*>> starts;
    // One end is enough, in either world: an EndButton or an object whose name starts with
    // "Exit_".
    bool end = false;
    for (const char* world : {"Inside", "Outside"}) {
        SceneObject* map = FindPath(scene, std::string("MapManager/") + world + "Map");
        if (map == nullptr) continue;
        for (SceneObject* c : map->Children()) {
            if (c->Name() == "StartPoint") {
                starts.emplace_back(world, c);
                CheckAnimator(scene, *c, hole, "start point", report);
            } else if (c->Name() == "EndButton") {
                end = true;
                CheckAnimator(scene, *c, endButton, "end button", report);
            } else if (c->Name().rfind("Exit_", 0) == 0) {
                end = true;
                CheckAnimator(scene, *c, hole, "exit", report);
            }
        }
    }
    if (!end) problem("the level has no EndButton and no exit under \"MapManager\"");
    // Counted over both worlds together. The checks that follow need a single start point and both
    // Takos, and are skipped otherwise.
    if (starts.size() != 1) {
        problem("the level needs exactly one StartPoint, found " + std::to_string(starts.size()));
    } else if (insideTako != nullptr && outsideTako != nullptr) {
        const std::string& world = starts[0].first;
        // The map that holds the start point decides which Tako starts.
        SceneObject* startTako = world == "Inside" ? insideTako : outsideTako;
        const Vec3 takoAt = startTako->GetTransform().Position();
        // Full distance in space, so a Tako at the wrong height is caught too; the tolerance
        // absorbs rounding in the stored positions.
        if (Distance(starts[0].second->GetTransform().Position(), takoAt) > 0.05f) {
            problem("the starting Tako \"" + startTako->Name() + "\" does not stand on the StartPoint");
        }
        // The index creates an empty list for a world without nodes, and an empty list then leads
        // to the message below.
        const auto& own = nodes[world];
        if (std::none_of(own.begin(), own.end(), [&](Vec3 p) { return Distance(p, takoAt) < 0.05f; })) {
            problem("the starting Tako \"" + startTako->Name() + "\" stands on no node of its world");
        }
        SceneObject* main = FindMember(scene, LevelMembers::MainCamera);
        SceneObject* slider = FindMember(scene, LevelMembers::ViewSlider);
        if (main != nullptr && slider != nullptr) {
            // The Tako's signed distance from the camera along the camera's right, which is its
            // sideways place in the picture.
            const float x = Dot(takoAt - main->GetTransform().Position(), main->GetTransform().Right());
            const float theta = slider->GetTransform().LocalEulerAngles().y;
            const Camera* camera = main->GetComponent<Camera>();
            // Half the view's height; 35 stands in when the object has no Camera. With it the view
            // is about 124.4 units wide at 16:9 and 151.7 at 39:18.
            const float size = camera != nullptr ? camera->OrthographicSize() : 35.0f;
            // Tried on a narrower and a wider screen, since the width goes into which world is
            // shown at that place. The first failure ends the loop, so the message appears once.
            for (float aspect : {16.0f / 9.0f, 39.0f / 18.0f}) {
                const World shown = ShownWorldAt(theta, x, 2.0f * size * aspect);
                // Both sides are yes-or-no answers to "is it the inside world", so they differ
                // exactly when the wrong world is shown.
                if ((shown == World::Inside) != (world == "Inside")) {
                    problem("at the start rotation the view does not show the starting Tako \"" + startTako->Name() + "\"");
                    break;
                }
            }
        }
    }
    // The table of required objects already asks for this Animator, so its absence is not reported
    // a second time.
    if (SceneObject* f = FindPath(scene, "UIManager/ScreenFader"); f != nullptr && f->GetComponent<Animator>() != nullptr) {
        CheckAnimator(scene, *f, fader, "screen fader", report);
    }
}

// Triggers and popups run sequences that exist; every step has its kind and its schedule; a teleport step runs
// only for teleport friends. At run time each of these is reported and skipped; the checker refuses it.
void CheckScriptedEvents(const CheckedScene& scene, ContentReport& report) {
    const auto problem = [&](const std::string& text) { report.Add(scene.Name, scene.File + ": " + text); };
    // A sequence's steps are its direct children; deeper objects are not looked at.
    const auto teleports = [](const EventObjectSequencer& s) {
        for (const SceneObject* step : s.Owner().Children()) {
            if (step->GetComponent<TeleportEventObject>() != nullptr) return true;
        }
        return false;
    };
    for (SceneObject* root : scene.Roots) {
        Walk(*root, [&](SceneObject& o) {
            const std::string path = ContentChecker::PathOf(o);
            if (const EventTrigger* t = o.GetComponent<EventTrigger>()) {
                // Each pair is the switch for an event and the sequence it should run. Entry comes
                // first and exit second, which the message below relies on.
                const std::pair<bool, EventObjectSequencer*> runs[] = {{t->SelectOnColliderTriggerEnter(), t->ColliderTriggerEnterEvent()},
                                                                       {t->SelectOnColliderTriggerExit(), t->ColliderTriggerExitEvent()}};
                for (std::size_t i = 0; i < 2; ++i) {
                    // A trigger that does not select an event may leave its sequence empty.
                    if (runs[i].first && runs[i].second == nullptr) {
                        problem("event trigger \"" + path + "\" dispatches on " + (i == 0 ? "entry" : "exit") + " but names no sequence");
                    }
                }
                // All four sequences are examined, whether or not their event is switched on, so a
                // wrong one shows up before somebody enables it.
                for (EventObjectSequencer* s : {t->ColliderTriggerEnterEvent(), t->ColliderTriggerExitEvent(),
                                                t->OnHitSliderPositionEventTrigger(), t->OnLeaveSliderPositionEventTrigger()}) {
                    // The TeleportFriend must be on the same object as the trigger.
                    if (s != nullptr && teleports(*s) && o.GetComponent<TeleportFriend>() == nullptr) {
                        problem("event trigger \"" + path + "\" runs the teleport steps of \"" + s->Name() + "\" but is no teleport friend");
                    }
                }
            }
            if (const Popup* p = o.GetComponent<Popup>()) {
                // Refused whatever else the object carries, because the popup runs the sequence
                // for itself.
                if (EventObjectSequencer* s = p->OnTapTrigger(); s != nullptr && teleports(*s)) {
                    problem("popup \"" + path + "\" runs the teleport steps of \"" + s->Name() + "\" for itself, which is no teleport friend");
                }
            }
            if (o.GetComponent<EventObjectSequencer>() != nullptr) {
                // Each direct child counts as a step and needs both components, so a plain
                // grouping object under a sequencer is reported.
                for (const SceneObject* step : o.Children()) {
                    if (step->GetComponent<EventObject>() == nullptr) problem("event step \"" + ContentChecker::PathOf(*step) + "\" has no EventObject");
                    if (step->GetComponent<EventObjectSequenceDetail>() == nullptr) {
                        problem("event step \"" + ContentChecker::PathOf(*step) + "\" has no EventObjectSequenceDetail");
                    }
                }
            }
        });
    }
}

}  // namespace

// Only adds rules; they take effect when the content checker goes through the scenes, so call it
// before that.
void AddGameChecks() {
    // Applies to scenes of any name, unlike the level rule below, which picks its scenes itself.
    ContentChecker::AddSceneRule("scripted events", CheckScriptedEvents);
    ContentChecker::AddSceneRule("level scene tree", [](const CheckedScene& scene, ContentReport& report) {
        if (!IsLevelName(scene.Name)) return;
        const auto placeholders = PlaceholderScenes();
        // A level still marked as a placeholder is exempt from the tree rule until its flag is
        // removed from the build list.
        if (std::find(placeholders.begin(), placeholders.end(), scene.Name) != placeholders.end()) return;
        CheckLevelScene(scene, report);
    });
    AddObstacleChecks();
}

namespace {

// 1-based line of the first `"key":` at or after `from` in the text, and where it was found (npos: none).
std::pair<int, std::size_t> LineOfKey(const std::string& text, const std::string& key, std::size_t from) {
    // The quotes are part of the search, so a longer key that merely contains this one does not
    // match.
    const std::string quoted = "\"" + key + "\"";
    for (std::size_t at = text.find(quoted, from); at != std::string::npos; at = text.find(quoted, at + 1)) {
        std::size_t after = at + quoted.size();
        while (after < text.size() && std::isspace(static_cast<unsigned char>(text[after])) != 0) ++after;
        // The colon tells a key from a value: in {"name": "placeholder"}, a search for
        // "placeholder" passes over it because a brace follows.
        if (after < text.size() && text[after] == ':') {
            return {1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n')), at};
        }
    }
    return {0, std::string::npos};
}

// The build list's entries: a scene name, or {"name": ..., "placeholder": bool}. Unknown keys are refused with
// their line, so a misspelt flag never passes silently.
std::vector<std::string> ReadBuildList(const std::string& text, ContentReport& report) {
    static const std::vector<std::string> known{"name", "placeholder"};
    std::vector<std::string> names;
    // The ordered type keeps keys in the order of the file, so problems are reported in that
    // order.
    const auto doc = nlohmann::ordered_json::parse(text);
    for (const auto& [key, value] : doc.items()) {
        if (key != "scenes") report.Add("", "build.json:" + std::to_string(LineOfKey(text, key, 0).first) + ": unknown key \"" + key + "\" (known: \"scenes\")");
    }
    std::size_t cursor = 0;
    for (const auto& e : doc.at("scenes")) {
        if (e.is_string()) {
            names.push_back(e.get<std::string>());
            continue;
        }
        // An entry that is not an object or has no name throws here; CheckBuildLayout turns that
        // into a report line and gives up on the list.
        names.push_back(e.at("name").get<std::string>());
        if (const auto name = LineOfKey(text, "name", cursor); name.second != std::string::npos) cursor = name.second;
        for (const auto& [key, value] : e.items()) {
            if (std::find(known.begin(), known.end(), key) != known.end()) {
                // A known key is checked for its value only here; the name was already read as a
                // string above.
                if (key == "placeholder" && !value.is_boolean()) {
                    report.Add("", "build.json:" + std::to_string(LineOfKey(text, key, cursor).first) + ": \"placeholder\" of \"" +
                                       names.back() + "\" must be true or false");
                }
                continue;
            }
            report.Add("", "build.json:" + std::to_string(LineOfKey(text, key, cursor).first) + ": unknown key \"" + key +
                               "\" in the entry of \"" + names.back() + "\" (known: \"name\", \"placeholder\")");
        }
    }
    return names;
}

}  // namespace

// Checks that each scene stands at its fixed position in the build list. After InitScene come six
// chapters of eight entries: an opening cutscene, six levels and a closing cutscene. Credits and
// MainMenu follow.
ContentReport CheckBuildLayout() {
    ContentReport report;
    std::vector<std::string> names;
    try {
        names = ReadBuildList(Files::ReadAllText(Resources::ContentPath("build.json")), report);
    } catch (const std::exception& e) {
        report.Add("", std::string("build.json: ") + e.what());
        // Without a complete list every position would look wrong, so the reading error is
        // reported alone.
        return report;
    }
    const auto expect = [&](int index, const std::string& what, const std::function<bool(const std::string&)>& ok) {
        // A list that is too short gets a message for each missing position, and the name is read
        // only when the index exists.
        if (index >= static_cast<int>(names.size())) {
            report.Add("", "build.json: index " + std::to_string(index) + " must be " + what + ", but the list ends before it");
        } else if (!ok(names[static_cast<std::size_t>(index)])) {
            report.Add("", "build.json: index " + std::to_string(index) + " must be " + what + ", found \"" +
                               names[static_cast<std::size_t>(index)] + "\"");
        }
    };
    expect(0, "\"InitScene\"", [](const std::string& n) { return n == "InitScene"; });
    for (int c = 0; c < 6; ++c) {
        // Cutscenes may have any name except those reserved for levels and the three fixed scenes.
        // A level that has slipped into a cutscene's place is caught this way.
        const auto cutscene = [](const std::string& n) { return !IsLevelName(n) && n != "MainMenu" && n != "Credits" && n != "InitScene"; };
        // Chapter c, counted from 0, takes the positions 8c + 1 to 8c + 8, so the last chapter
        // covers 41 to 48.
        expect(8 * c + 1, "the opening cutscene of chapter " + std::to_string(c + 1), cutscene);
        for (int i = 0; i < 6; ++i) {
            char name[16];
            // Levels are numbered through all chapters with leading zeros: the first level of the
            // second chapter is Level007 at index 10, and the last of all is Level036 at index 47.
            std::snprintf(name, sizeof name, "Level%03d", 6 * c + i + 1);
            const std::string want = name;
            expect(8 * c + 2 + i, "\"" + want + "\"", [want](const std::string& n) { return n == want; });
        }
        expect(8 * c + 8, "the closing cutscene of chapter " + std::to_string(c + 1), cutscene);
    }
    // Follows directly on the last chapter's closing cutscene at 48, so another chapter would move
    // this index and the next one.
    expect(49, "\"Credits\"", [](const std::string& n) { return n == "Credits"; });
    expect(50, "\"MainMenu\"", [](const std::string& n) { return n == "MainMenu"; });
    return report;
}

// The rules must be in place before CheckBuild runs the scenes through them. Types are not
// registered here, so the caller does that first. Problems with the build list come first in the
// report, followed by those of the scenes.
ContentReport CheckAllContent() {
    AddPlatformChecks();
    AddGameChecks();
    ContentReport report = CheckBuildLayout();
    report.Append(ContentChecker::CheckBuild());
    return report;
}

}  // namespace tako::levelc
