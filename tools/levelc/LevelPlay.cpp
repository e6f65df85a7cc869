/*
 * Plays a level headlessly through simulated touches, so that a search can list the moves, try
 * them and go back to an earlier state. Restart boots a fresh game and loads the level. Play or
 * SwipeOnce then injects a touch and WaitForRest runs frames until Unrest finds nothing moving,
 * after which State and Moves read the scene. Place returns to a recorded state, either by
 * replaying its history or by turning the view and setting the characters by hand. The engine and
 * scene registry are shared by the whole process, so the constructor sets them up and the
 * destructor takes them down.
 */
#include "LevelPlay.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>

#include "app/HeadlessRunner.h"
#include "app/PlatformRuntime.h"
#include "app/RunnerScript.h"
#include "level/ActionSequencer.h"
#include "platform/core/Component.h"
#include "level/EventTrigger.h"
#include "level/GameLevelManager.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Scenes.h"
#include "platform/input/InputInjector.h"
#include "platform/io/Log.h"
#include "platform/io/PlatformConfig.h"
#include "platform/math/Quat.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/services/System.h"
#include "player/MechanicManager.h"
#include "puzzle/Obstacle.h"
#include "puzzle/ObstacleManager.h"
#include "player/PlayerInput.h"
#include "player/Slider.h"
#include "player/Tako.h"
#include "puzzle/ConductorFriend.h"
#include "puzzle/Popup.h"
#include "save/GameRecords.h"
#include "save/PersistentDataManager.h"
#include "save/SavedData.h"
#include "startup/InitializeGame.h"
#include "world/CubeManager.h"
#include "world/Node.h"
#include "world/NodeLink.h"

namespace tako::levelc {

namespace {

namespace fs = std::filesystem;
using Ostrel::SceneManagement::PersistentDataManager;
using Ostrel::SceneManagement::SavedData;

// Simulated time, not wall time: every frame advances the game by this step, so the limits below
// translate into frame counts, such as about 900 frames for the 15 second rest limit.
constexpr double FrameTime = 1.0 / 60.0;
constexpr int ScreenWidth = 1280;
constexpr int ScreenHeight = 720;
constexpr double SwipeSeconds = 0.6;
constexpr double RestLimitSeconds = 15.0;

// The store of a fresh game, as the start scene leaves it.
class FreshGameStore : public Component {
    TAKO_COMPONENT(FreshGameStore, Component)

public:
    // Turns cloud saving off before the local records are set up, so both are done by the time
    // Restart loads the level after one frame.
    void Start() override {
        PersistentDataManager::Instance().IsSaveToCloud = false;
        GameRecords::InitializeLocalRecords(InitializeGame::GetSystemLangugage(), 1);
    }
};

// Prepends each parent's name up to the root, so C under B under A gives "A/B/C". Play and Place
// hand these paths back to SceneObject::Find, so the format must stay one that it accepts.
std::string PathOf(const SceneObject& object) {
    std::string path = object.Name();
    for (const SceneObject* p = object.Parent(); p != nullptr; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}

// The level's one object of that name (a manager), as SceneObject::Find finds it. A find by name walks every
// object of the level, half a million in a large one, and the rest test asks for several managers every frame:
// the object found is kept while it lives, stays active and keeps its name. Handles never alias a later object.
SceneObject* FindManager(const std::string& name) {
    // Lives as long as the process, across restarts and several LevelPlay objects, which is why
    // each entry is checked again before use.
    static std::map<std::string, Ref<SceneObject>, std::less<>> kept;
    Ref<SceneObject>& entry = kept[name];
    const SceneObject* known = entry.Get();
    // A failed search is stored as an empty handle and counts as unknown here, so a manager that
    // appears later is still found by the next call.
    if (known == nullptr || !known->ActiveInHierarchy() || known->Name() != name) entry = SceneObject::Find(name);
    return entry.Get();
}

MechanicManager* Mechanic() {
    SceneObject* o = FindManager("MechanicManager");
    return o != nullptr ? o->GetComponent<MechanicManager>() : nullptr;
}

GameLevelManager* LevelManager() {
    SceneObject* o = FindManager("GameLevelManager");
    return o != nullptr ? o->GetComponent<GameLevelManager>() : nullptr;
}

Slider* TheSlider() {
    const GameLevelManager* level = LevelManager();
    return level != nullptr ? level->Slider() : nullptr;
}

PlayerInput* TheInput() {
    const GameLevelManager* level = LevelManager();
    return level != nullptr ? level->PlayerInput() : nullptr;
}

CubeManager* CubesOf(World world) {
    const GameLevelManager* level = LevelManager();
    if (level == nullptr) return nullptr;
    return world == World::Inside ? level->InsideCubeManager() : level->OutsideCubeManager();
}

// Every location other than INSIDE_PLUM counts as the outside world.
World WorldOf(const Tako& tako) { return tako.Location() == PlayerSelection::INSIDE_PLUM ? World::Inside : World::Outside; }

Tako* TakoOf(World world) {
    MechanicManager* mechanic = Mechanic();
    if (mechanic == nullptr) return nullptr;
    return world == World::Inside ? mechanic->InsideTako() : mechanic->OutsideTako();
}

// Angle difference a - b in (-180, 180].
float AngleBetween(float a, float b) {
    // fmod leaves a value strictly between -360 and 360, so one correction is enough. For a = 350
    // and b = 10 the remainder 340 becomes -20; for a = 10 and b = 190 the remainder -180 becomes
    // 180.
    float d = std::fmod(a - b, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

std::string Number(double v) {
    // %g keeps six significant digits and drops trailing zeros, so 0.6 prints as "0.6" and 1200 as
    // "1200".
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

fs::path TempDataDir() {
    // The process id separates parallel runs and the counter separates several plays within one
    // process, so no two running at once share a save directory.
    static std::atomic<int> counter{0};
    return fs::temp_directory_path() / ("tako-level-play-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
}

// What the level's scripts have changed so far; empty without scripts.
std::string ScriptedState() {
    // Builds a compact text that is only compared, never parsed. A trigger with frequencies 1, 0,
    // 0 that has hit its slider position adds "t1,0,0,h;". Objects are written in the order
    // FindAllOfType returns them, so two equal states compare equal only if that order is the
    // same.
    std::string s;
    for (const EventTrigger* t : FindAllOfType<EventTrigger>(true)) {
        s.push_back('t');
        for (int frequency : {t->TriggerEnterFrequency(), t->TriggerExitFrequency(), t->OnHitSliderPositionFrequency()}) {
            s += std::to_string(frequency);
            s.push_back(',');
        }
        if (t->SliderHit()) s.push_back('h');
        s.push_back(';');
    }
    for (const Popup* p : FindAllOfType<Popup>(true)) {
        s.push_back('p');
        s.push_back(p->Owner().ActiveInHierarchy() ? '1' : '0');
        s.push_back(p->IsTappable() ? '1' : '0');
        s.push_back(';');
    }
    // A turntable's quarter: where it stands decides where its things stand.
    for (const ConductorFriend* c : FindAllOfType<ConductorFriend>(true)) {
        s.push_back('c');
        s += std::to_string(c->TargetEulerRotationIndex());
        s.push_back(';');
    }
    // Where the node obstacles stand (the switches follow the view).
    for (const Obstacle* o : FindAllOfType<Obstacle>(true)) {
        s.push_back(o->IsPresent() ? 'o' : '_');
    }
    // Must come before the character and input flags below: they would make the text non-empty in
    // every level with characters, and Place would then replay the history instead of setting the
    // state by hand.
    if (s.empty()) return s;
    for (World w : {World::Inside, World::Outside}) {
        if (const Tako* tako = TakoOf(w)) s.push_back(tako->CanWalk() ? 'w' : '-');
    }
    const PlayerInput* input = TheInput();
    if (input != nullptr && input->LockSwipe()) s.push_back('L');
    return s;
}

}  // namespace

void RegisterFreshGameScene() {
    Scenes::Register(FreshGameScene, [] { SceneObject::Create("FreshGameStore").AddComponent<FreshGameStore>(); });
}

// Two states with the same key count as the same. Steps, completion and history are left out, so
// reaching a place by a longer route gives no new key.
std::string PlayState::Key() const {
    return Place() + (scripted.empty() ? "" : "|" + scripted);
}

std::string PlayState::Place() const {
    char text[96];
    // Rounds to half degrees so that tiny differences in the resting angle do not split one state
    // in two: 44.7 becomes 89.4, then 89, then 44.5.
    const float angle = std::round(viewAngle * 2.0f) / 2.0f;
    if (!node.empty()) {
        // A small negative angle such as -0.1 rounds to negative zero, which would print as "-0.0"
        // and differ from "0.0"; the comparison holds for both zeros and prints the positive one.
        std::snprintf(text, sizeof text, "|%.1f", static_cast<double>(angle == -0.0f ? 0.0f : angle));
        return WorldName(selected) + "|" + node + text;
    }
    // Without a node the position tells places apart, to a tenth of a unit.
    std::snprintf(text, sizeof text, "|(%.1f,%.1f,%.1f)|%.1f", static_cast<double>(position.x), static_cast<double>(position.y),
                  static_cast<double>(position.z), static_cast<double>(angle));
    return WorldName(selected) + text;
}

std::string PlayState::Text() const {
    std::string at = node.empty() ? "no node at (" + Number(position.x) + ", " + Number(position.y) + ", " + Number(position.z) + ")" : node;
    return "the " + WorldName(selected) + " character on " + at + ", view at " + Number(std::round(viewAngle * 10.0f) / 10.0f) +
           " degrees, " + std::to_string(steps) + " steps" + (completed ? ", level completed" : "");
}

PlayMove PlayMove::Tap(std::string node) {
    PlayMove m;
    m.kind = Kind::Tap;
    m.node = std::move(node);
    return m;
}

PlayMove PlayMove::Swipe(float dx) {
    PlayMove m;
    m.kind = Kind::Swipe;
    m.dx = dx;
    return m;
}

std::string PlayMove::ScriptLines() const {
    if (kind == Kind::Tap) return "tap node " + node + "\n";
    // Gives the line the same duration as SwipeOnce, for example "swipe 120 0 0.6", so a scripted
    // swipe drags at the speed of a played one.
    return "swipe " + Number(dx) + " 0 " + Number(SwipeSeconds) + "\n";
}

std::string PlayMove::Text() const { return kind == Kind::Tap ? "tap " + node : "swipe " + Number(dx); }

// With scene text the level is registered under its name here; without it, the name must belong to
// a scene registered elsewhere, and the destructor leaves that registration alone.
LevelPlay::LevelPlay(std::string name, std::optional<std::string> sceneText)
    : _name(std::move(name)), _sceneText(std::move(sceneText)), _dataDir(TempDataDir()) {
    fs::create_directories(_dataDir);
    PlatformConfig config = PlatformConfig::Current();
    // Points saves at the private directory, so the play neither reads nor changes the records of
    // a real game.
    config.PersistentDir = _dataDir.string();
    PlatformConfig::Set(config);
    System::SetPlatform(PlatformKind::Android);
    Screen::SetSize(ScreenWidth, ScreenHeight);
    InstallPlatformModules();
    RegisterFreshGameScene();
    Log::SetConsoleEnabled(false);
    if (_sceneText) {
        const std::string text = *_sceneText;
        const std::string file = "scenes/" + _name + ".json";
        // The builder captures copies of the text and file name, so it does not depend on this
        // object's members when the scene is loaded later.
        Scenes::Register(_name, [text, file] { SceneLoader::Build(text, file); });
    }
}

LevelPlay::~LevelPlay() {
    // The engine is reset first, while the scenes, platform and data directory that the running
    // level may use are still in place.
    Engine::Instance().Reset();
    Scenes::Unregister(FreshGameScene);
    Log::SetConsoleEnabled(true);
    if (_sceneText) Scenes::Unregister(_name);
    System::SetPlatform(std::nullopt);
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(_dataDir, ignored);
}

void LevelPlay::Frames(int count) {
    for (int i = 0; i < count && !Engine::Instance().HasQuit(); ++i) Engine::Instance().Frame(FrameTime);
}

// Clears the problem and the history but keeps _viewSwipes, so the turns learned before a restart
// still help TurnViewTo afterwards.
bool LevelPlay::Restart() {
    _problem.clear();
    _history.clear();
    Engine& engine = Engine::Instance();
    engine.Reset();
    // Set before booting, so that an exception the engine catches in game code still marks the run
    // as failed; WaitForRest checks that mark after every frame.
    engine.SetFailOnCaughtException(true);
    if (!engine.Boot(FreshGameScene)) {
        _problem = "the fresh-game start scene does not boot";
        return false;
    }
    Frames(1);
    Scenes::Load(_name);
    // Loading may take several frames, so this polls for up to ten simulated seconds, about 600
    // frames, and stops as soon as the level is the active scene.
    for (int i = 0; i < static_cast<int>(10.0 / FrameTime) && Scenes::Active().Name != _name; ++i) Frames(1);
    if (Scenes::Active().Name != _name) {
        _problem = "the level scene " + _name + " does not load";
        return false;
    }
    if (!WaitForRest(RestLimitSeconds)) {
        if (_problem.empty()) _problem = "the level never hands the input over";
        return false;
    }
    return true;
}

// Returns the first reason the level is still busy, or an empty text when it is at rest.
// WaitForRest uses the same text in its error, so each reason should read well there.
std::string LevelPlay::Unrest() const {
    MechanicManager* mechanic = Mechanic();
    if (mechanic == nullptr) return "no MechanicManager";
    // A completed level counts as at rest before the other checks, since the input and the
    // characters need not return to their idle state after the end.
    if (mechanic->LevelCompleted()) return {};
    if (mechanic->CurrentActionState() != PlayerActionState::IDLE) return "the action state is not IDLE";
    if (!mechanic->BufferedNodes().empty()) return "tapped nodes wait in the buffer";
    for (World w : {World::Inside, World::Outside}) {
        const Tako* tako = TakoOf(w);
        if (tako != nullptr && !tako->CurrentPath().empty()) return "the " + WorldName(w) + " character still has a path";
        if (tako != nullptr && tako->IsMeshMoving) return "the " + WorldName(w) + " character's body still moves";
    }
    const PlayerInput* input = TheInput();
    if (input == nullptr || !input->CanTap()) return "tapping is shut";
    const Slider* slider = TheSlider();
    if (slider == nullptr) return "no slider";
    // Zero speed alone is not enough: the view must also stand within 0.01 of its target rotation,
    // or the angle read by State could still change.
    if (slider->IsSwiping() || slider->IsRubberBandSnapBack() || slider->AngularSpeed() != 0.0f ||
        Angle(slider->GetTransform().LocalRotation(), slider->TargetRotation()) > 0.01f) {
        return "the view still turns";
    }
    for (const ConductorFriend* conductor : FindAllOfType<ConductorFriend>()) {
        if (conductor->IsLifted()) return "a conductor turns";
    }
    SceneObject* queueObject = FindManager("ActionSequencer");
    ActionSequencer* queue = queueObject != nullptr ? queueObject->GetComponent<ActionSequencer>() : nullptr;
    if (queue != nullptr && (!queue->SequenceQueue().empty() || queue->Lock())) return "the action queue runs";
    for (const ObstacleManager* obstacles : FindAllOfType<ObstacleManager>(true)) {
        if (obstacles->IsMoving()) return "node obstacles still move";
    }
    return {};
}

bool LevelPlay::WaitForRest(double seconds) {
    int quiet = 0;
    for (int i = 0; i < static_cast<int>(seconds / FrameTime); ++i) {
        Frames(1);
        if (Engine::Instance().RunFailed()) {
            _problem = "game code threw";
            return false;
        }
        // Rest must hold for three frames in a row and any busy frame starts the count again, so a
        // short gap between two actions is not taken for the end. Even a move without effect
        // therefore costs at least three frames.
        quiet = Unrest().empty() ? quiet + 1 : 0;
        if (quiet >= 3) return true;
    }
    _problem = "the level did not come to rest within " + Number(seconds) + " s (" + Unrest() + ")";
    return false;
}

// Without a MechanicManager the default state is returned. The node stays empty when the selected
// character stands on none, and then Place falls back on the position.
PlayState LevelPlay::State() const {
    PlayState s;
    MechanicManager* mechanic = Mechanic();
    if (mechanic == nullptr) return s;
    s.completed = mechanic->LevelCompleted();
    s.steps = Tako::NodesWalked();
    if (const Slider* slider = TheSlider()) s.viewAngle = slider->ViewAngle();
    s.scripted = ScriptedState();
    s.history = _history;
    if (const Tako* tako = mechanic->SelectedTako()) {
        s.selected = WorldOf(*tako);
        const Transform* pivot = tako->PivotTransform();
        s.position = pivot != nullptr ? pivot->Position() : tako->GetTransform().Position();
        if (const Node* node = tako->GetCurrentNode()) s.node = PathOf(node->Owner());
    }
    return s;
}

std::vector<PlayMove> LevelPlay::Moves() const {
    std::vector<PlayMove> moves;
    MechanicManager* mechanic = Mechanic();
    Tako* tako = mechanic != nullptr ? mechanic->SelectedTako() : nullptr;
    Node* current = tako != nullptr ? tako->GetCurrentNode() : nullptr;
    if (current != nullptr) {
        if (CubeManager* cubes = CubesOf(WorldOf(*tako))) {
            const CubeManager::NodeLinkList links = cubes->GetTraversableNodes(*current);
            for (const Ref<NodeLink>& link : links) {
                const NodeLink* l = link.Get();
                // The character's own node is skipped, since tapping it would lead nowhere.
                if (l == nullptr || &l->Owner() == &current->Owner()) continue;
                moves.push_back(PlayMove::Tap(PathOf(l->Owner())));
            }
        }
    }
    for (const Popup* popup : FindAllOfType<Popup>()) {
        if (popup->IsTappable()) moves.push_back(PlayMove::Tap(PathOf(popup->Owner())));
    }
    for (const ConductorFriend* conductor : FindAllOfType<ConductorFriend>()) {
        if (conductor->IsTappable()) moves.push_back(PlayMove::Tap(PathOf(conductor->Owner())));
    }
    const PlayerInput* input = TheInput();
    // Swipes are offered only while the input accepts them, so a script that locks swiping also
    // removes these moves from the search.
    if (input != nullptr && input->CanSwipe() && !input->LockSwipe()) {
        // Short and long drags both ways: a short one moves the view a snap or two, a long one across.
        for (float dx : {120.0f, -120.0f, 400.0f, -400.0f, 1200.0f, -1200.0f}) moves.push_back(PlayMove::Swipe(dx));
    }
    return moves;
}

std::vector<std::string> LevelPlay::LiveNodes() const {
    std::vector<std::string> nodes;
    for (World w : {World::Inside, World::Outside}) {
        const CubeManager* cubes = CubesOf(w);
        if (cubes == nullptr) continue;
        // Of all the links of a world, only those that GetMostVisibleNodes keeps are listed, the
        // inside world first.
        for (const Ref<NodeLink>& link : CubeManager::GetMostVisibleNodes(cubes->NodeLinks())) {
            if (const NodeLink* l = link.Get()) nodes.push_back(PathOf(l->Owner()));
        }
    }
    return nodes;
}

int LevelPlay::AngleKey(float angle) {
    // Counts half degrees from 0 to 719 so that angles can serve as map keys. 90.2 gives 180,
    // 359.9 rounds to 720 and wraps to 0, and -90 gives -180, which the next line turns into 540.
    const int key = static_cast<int>(std::lround(angle * 2.0f)) % 720;
    return key < 0 ? key + 720 : key;
}

// Drags from the screen centre, waits for rest and remembers which resting angle the drag led to.
// It does not touch _history, so the swipes TurnViewTo makes for itself never appear among a
// state's moves.
bool LevelPlay::SwipeOnce(float dx) {
    const Slider* slider = TheSlider();
    const int before = AngleKey(slider != nullptr ? slider->ViewAngle() : 0.0f);
    const Vec2 from{ScreenWidth / 2.0f, ScreenHeight / 2.0f};
    // Rounded rather than cut off, because 0.6 divided by 1/60 may land just below 36 in floating
    // point. With 36 steps a drag of 120 has moved 60 pixels at step 18.
    const int steps = static_cast<int>(std::lround(SwipeSeconds / FrameTime));
    InputInjector::TouchDown(0, from);
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
        InputInjector::TouchMove(0, from + Vec2{dx * static_cast<float>(i) / static_cast<float>(steps), 0.0f});
        Frames(1);
    }
    InputInjector::TouchUp(0, from + Vec2{dx, 0.0f});
    Frames(1);
    if (!WaitForRest(RestLimitSeconds)) return false;
    if (const Slider* after = TheSlider()) {
        auto& seen = _viewSwipes[before];
        const int to = AngleKey(after->ViewAngle());
        // Records only drags that changed the angle key, and keeps the first result seen for each
        // distance.
        if (to != before && std::none_of(seen.begin(), seen.end(), [&](const auto& s) { return s.first == dx; })) seen.emplace_back(dx, to);
    }
    return true;
}

bool LevelPlay::Play(const PlayMove& move) {
    _problem.clear();
    // Recorded before the move is made, so the State read afterwards holds the complete list
    // needed to replay it.
    _history.push_back(move);
    if (move.kind == PlayMove::Kind::Swipe) return SwipeOnce(move.dx);
    SceneObject* node = SceneObject::Find(move.node);
    Camera* camera = Camera::Main();
    if (node == nullptr || camera == nullptr) {
        _problem = "no node " + move.node + " to tap";
        return false;
    }
    // Projected anew for each tap, because a view turn changes where the object appears on screen.
    // The path may also name a popup or a conductor, since Moves offers those as taps too.
    const Vec3 screen = camera->WorldToScreenPoint(node->GetTransform().Position());
    const Vec2 at{screen.x, screen.y};
    InputInjector::TouchDown(0, at);
    Frames(1);
    InputInjector::TouchUp(0, at);
    Frames(1);
    return WaitForRest(RestLimitSeconds);
}

std::vector<float> LevelPlay::KnownSwipes(int from, int to) const {
    // Breadth-first search over the recorded swipes, so the result uses the fewest known drags.
    // The start is entered as its own predecessor, which ends the walk back. If 120 led from key 0
    // to 180 and 400 from 180 to 360, the way from 0 to 360 is 120, then 400.
    std::map<int, std::pair<int, float>> previous;  // angle key -> (angle key before, swipe)
    std::deque<int> open{from};
    previous[from] = {from, 0.0f};
    while (!open.empty() && previous.count(to) == 0) {
        const int at = open.front();
        open.pop_front();
        const auto found = _viewSwipes.find(at);
        if (found == _viewSwipes.end()) continue;
        for (const auto& [dx, next] : found->second) {
            // emplace succeeds only for an angle not reached before, which keeps the shortest
            // route and stops cycles from running forever.
            if (previous.emplace(next, std::make_pair(at, dx)).second) open.push_back(next);
        }
    }
    std::vector<float> swipes;
    // An empty result means that no way is known, or that both angles share a key.
    if (previous.count(to) == 0) return swipes;
    for (int at = to; at != previous[at].first; at = previous[at].first) swipes.insert(swipes.begin(), previous[at].second);
    return swipes;
}

bool LevelPlay::TurnViewTo(float angle) {
    Slider* slider = TheSlider();
    if (slider == nullptr) {
        _problem = "the level has no slider";
        return false;
    }
    const auto there = [&] { return std::fabs(AngleBetween(slider->ViewAngle(), angle)) < 0.25f; };
    // The swipes seen so far, from rest angle to rest angle, give the way back: the view's snaps do not depend
    // on the characters, and every angle the search meets was reached by one of them. From an angle no swipe
    // has left yet, a long drag either way leads to one that has.
    for (int round = 0; round < 4 && !there(); ++round) {
        const std::vector<float> swipes = KnownSwipes(AngleKey(slider->ViewAngle()), AngleKey(angle));
        // This also happens when both angles have the same key but are not close enough: 10.3 and
        // 10.7 both give 21, yet differ by 0.4. The long drag then leaves that angle so that
        // another round can approach it afresh.
        if (swipes.empty()) {
            if (!SwipeOnce(round % 2 == 0 ? -1200.0f : 1200.0f)) return false;
            continue;
        }
        for (float dx : swipes) {
            if (!SwipeOnce(dx)) return false;
        }
    }
    // Not seen yet: drag toward it, learning how far a pixel turns.
    float pixelsPerDegree = 12.0f;
    // Each attempt drags by the remaining angle times the current estimate, so 30 degrees off at
    // 12 pixels per degree gives 360 pixels. The sign assumes that a drag to the right lowers the
    // view angle.
    for (int attempt = 0; attempt < 16 && !there(); ++attempt) {
        const float off = AngleBetween(slider->ViewAngle(), angle);
        const float before = slider->ViewAngle();
        float dx = std::clamp(off * pixelsPerDegree, -1200.0f, 1200.0f);
        // A tiny drag might not turn the view at all, so at least 20 pixels are used: 1 degree off
        // would give 12 and becomes 20.
        if (std::fabs(dx) < 20.0f) dx = dx < 0.0f ? -20.0f : 20.0f;
        if (!SwipeOnce(dx)) return false;
        const float moved = AngleBetween(before, slider->ViewAngle());
        // The estimate is relearned only from a real turn toward the target. If 360 pixels turned
        // 15 degrees, the next attempt uses 24 per degree. A turn of more than half a circle wraps
        // in AngleBetween and looks like one in the other direction, so it ends in the other
        // branch.
        if (std::fabs(moved) > 0.25f && moved * off > 0.0f) {
            pixelsPerDegree = std::clamp(std::fabs(dx / moved), 2.0f, 200.0f);
        } else {
            pixelsPerDegree *= std::fabs(moved) > 0.25f ? 0.5f : 2.0f;  // overshot: smaller; did not move: larger
        }
    }
    if (!there()) {
        _problem = "the view cannot be turned back to " + Number(angle) + " degrees";
        return false;
    }
    return true;
}

bool LevelPlay::Place(const PlayState& state) {
    _problem.clear();
    // A non-empty scripted part selects the slow way, whose cost grows with the length of the
    // history; otherwise the state is set directly.
    if (!state.scripted.empty()) {
        // What scripts did cannot be set by hand: play the same moves again from the start.
        if (!Restart()) return false;
        // Restart has emptied _history and each Play fills it again, so the moves must come from
        // the state's own copy.
        for (const PlayMove& move : state.history) {
            if (!Play(move)) return false;
        }
        // Compares the whole key, so a replay that reaches the right place with different script
        // effects is still refused.
        if (State().Key() != state.Key()) {
            _problem = "replaying the moves ends at " + State().Text();
            return false;
        }
        return true;
    }
    // The view first: swiping can hand control to the other character, which is set by hand afterwards.
    if (!TurnViewTo(state.viewAngle)) return false;

    MechanicManager* mechanic = Mechanic();
    Tako* selected = TakoOf(state.selected);
    Tako* partner = TakoOf(state.selected == World::Inside ? World::Outside : World::Inside);
    if (mechanic == nullptr || selected == nullptr || partner == nullptr) {
        _problem = "the level has no characters";
        return false;
    }
    Node* node = nullptr;
    if (!state.node.empty()) {
        SceneObject* object = SceneObject::Find(state.node);
        node = object != nullptr ? object->GetComponent<Node>() : nullptr;
        if (node == nullptr) {
            _problem = "no node " + state.node;
            return false;
        }
    }
    // The node's position is preferred to the stored one; the stored one serves only states that
    // have no node, and the null node then clears the character's current node.
    const Vec3 at = node != nullptr ? node->GetTransform().Position() : state.position;
    selected->TeleportToPoint(at);
    selected->SetCurrentNode(Ref<Node>(node));
    // The partner stands at the same spot in its own world, shifted by the selected character's
    // offset, so the two must be moved together.
    partner->TeleportToPoint(at + selected->OtherOffset());
    mechanic->SetCurrentSelected(&selected->Owner());
    // The popup trigger follows the selection: on for the selected character and off for the
    // partner, whichever of them the swipes above left in control.
    if (Collider* popup = selected->PopupTriggerCollider()) popup->SetEnabled(true);
    if (Collider* popup = partner->PopupTriggerCollider()) popup->SetEnabled(false);
    // The counter is shared by all characters and still holds the steps of the previous play, so
    // it is set back to make State report the steps of this state.
    Tako::SetNodesWalked(state.steps);
    return WaitForRest(RestLimitSeconds);
}

bool LevelPlay::RunScript(const std::string& script) {
    // Uses the same screen size and frame time as the rest of the class, so scripted touches meet
    // the same conditions as those from Play.
    RunnerOptions options;
    options.touchInput = true;
    options.screenWidth = ScreenWidth;
    options.screenHeight = ScreenHeight;
    options.dt = FrameTime;
    HeadlessRunner runner(options);
    try {
        // The runner's result alone does not decide: an exception recorded by the engine during
        // the run also makes the script fail. One thrown out of parsing or running ends in the
        // handler below, with its text as the problem.
        return runner.RunCommands(ParseRunnerScript(script)) == RunnerOk && !Engine::Instance().RunFailed();
    } catch (const std::exception& e) {
        _problem = e.what();
        return false;
    }
}

}  // namespace tako::levelc
