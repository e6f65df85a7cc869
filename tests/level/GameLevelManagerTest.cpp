/*
 * Boots a level scene built in code and follows its GameLevelManager through member look-up, the
 * opening, the level records, unlocking and loading the next level, and the level-complete screen.
 * The LevelTest constructor registers the scenes and installs the services; Boot() then runs
 * BuildLevel(), which reads `options` and stores pointers to what it creates, so options must be
 * set before Boot(). The opening and the scene change go through one shared action queue, which
 * the fader's clip events release as frames pass. Tests that boot several times reset the engine
 * before each case.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "level/ActionSequenceRunner.h"
#include "level/ActionSequencer.h"
#include "level/EventObjectSequencer.h"
#include "level/EventTrigger.h"
#include "level/GameLevelManager.h"
#include "level/UIManager.h"
#include "puzzle/EndButton.h"
#include "puzzle/ObstacleManager.h"
#include "level/LevelComplete.h"
#include "level/LevelData.h"
#include "camera/LightBeam.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Scenes.h"
#include "platform/io/Log.h"
#include "platform/io/PlatformConfig.h"
#include "platform/render/Camera.h"
#include "platform/services/CloudServices.h"
#include "platform/services/FakeCloudService.h"
#include "platform/services/System.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "player/KeyboardInput.h"
#include "player/MechanicManager.h"
#include "player/Slider.h"
#include "player/Tako.h"
#include "player/TouchInput.h"
#include "save/PersistentDataManager.h"
#include "startup/ScreenFader.h"
#include "tests/level/LevelTestSupport.h"
#include "world/CubeManager.h"
#include "world/LevelAsset.h"

namespace tako::leveltest {

namespace {

using Ostrel::SceneManagement::PersistentDataManager;
using Ostrel::SceneManagement::SavedData;

// Compared as whole texts and used in both directions: the full template must log none of them,
// and a bare level must log each exactly once. A changed message has to be changed here too, or
// the first of these checks would pass without testing it.
const std::vector<std::string> kMissingMessages = {
    "No inside Cube Manager found", "No outside Cube Manager found", "No inside Obstacle Manager found",
    "No outside Obstacle Manager found", "No Mechanic Manager found", "No UI Manager found",
    "No Level Asset found", "No Player input found", "Event triggers not found",
    "No main camera found", "No Slider found", "No event object sequencer found",
};

// Screen fader states with the content's bindings: the enter clip continues the action queue at its end, the
// exit clip at its start.
std::shared_ptr<AnimatorController> FaderController(float enterLength, float exitLength) {
    auto controller = std::make_shared<AnimatorController>("ScreenFader");
    auto enter = std::make_shared<AnimationClip>("OnStartSceneFadeOut002", enterLength);
    // At the clip's last moment, so the queue goes on only after the fade has finished: 0.25 s in
    // for the length BuildLevel() passes.
    enter->AddEvent({enterLength, "ContinueSequence", {}});
    auto exit = std::make_shared<AnimationClip>("OnEndSceneFadeIn002", exitLength);
    // Firing at time zero lets the queued scene load begin while the exit clip is still playing.
    exit->AddEvent({0.0f, "ContinueSequence", {}});
    // The resting state has neither a clip nor an event, so nothing releases the queue until one
    // of the fades is played.
    const int idle = controller->AddState({"Idle"});
    controller->AddState({"OnStartSceneFadeOut002", controller->AddClip(enter)});
    controller->AddState({"OnEndSceneFadeIn002", controller->AddClip(exit)});
    controller->SetDefaultState(idle);
    return controller;
}

// What a test level carries; the defaults make the whole template.
struct LevelOptions {
    bool members = true;         // every manager the level manager looks up
    bool fader = true;           // "UIManager/ScreenFader" with its clips
    bool faderEvents = true;     // the fader clips continue the queue
    bool startAfterScreenWipe = true;
    bool inputLogger = false;
    bool canSwipe = true;
    bool canTap = true;
    bool inputEnabled = false;   // the input source as authored before the opening switches it on
};

// A level scene "Level002" (build index 2 of five) built in code with the names and paths of the level
// template.
class LevelTest : public ::testing::Test {
protected:
    // Points saved files at the test's own temporary directory and puts a fake cloud service and a
    // fixed platform in place. The scenes are only registered here; their builders run when a
    // scene is loaded.
    LevelTest() {
        PlatformConfig config;
        config.PersistentDir = (_temp.Path() / "data").string();
        PlatformConfig::Set(config);
        std::filesystem::create_directories(_temp.Path() / "data");
        // The pointer is kept so that tests can preset cloud values and read back what the level
        // sent.
        _cloud = &CloudServices::Install<FakeCloudService>();
        System::SetPlatform(PlatformKind::Desktop);
        // The position in this list is the level index: "Level002" is 2 and "Level003" is 3. That
        // is why the tests expect index 2 after the opening and 3 after unlocking.
        Scenes::SetBuildList({"InitScene", "Level001", "Level002", "Level003", "MainMenu"});
        // The builder captures `this`, so the destructor has to unregister it. Tests that need a
        // different scene register the same name again before booting.
        Scenes::Register("Level002", [this]() { BuildLevel(); });
        Scenes::Register("Level003", []() { SceneObject::Create("NextLevelMarker"); });
        Scenes::Register("MainMenu", []() { SceneObject::Create("MenuMarker"); });
    }
    // The engine is reset first, so the scene is gone before its builders, the platform setting,
    // the cloud service and the configuration are taken away. These are shared by the whole
    // process and would otherwise carry over into the next test.
    ~LevelTest() override {
        Engine::Instance().Reset();
        Scenes::Unregister("Level002");
        Scenes::Unregister("Level003");
        Scenes::Unregister("MainMenu");
        Scenes::SetBuildList({});
        System::SetPlatform(std::nullopt);
        CloudServices::Set(nullptr);
        PlatformConfig::Set({});
    }

    // Runs BuildLevel() but no frame of its own, so tests advance one before checking what happens
    // at start. A failed ASSERT leaves only this helper, not the test that called it.
    void Boot() { ASSERT_TRUE(Engine::Instance().Boot("Level002")); }

    // The progress record of the start scene, with "CurrentLevel" at `currentLevel`.
    std::shared_ptr<SavedData> MakeProgress(int currentLevel) {
        auto progress = std::make_shared<SavedData>("PersistentGameData");
        progress->IntegerDictionary.Add("CompletedLevel", 1);
        progress->IntegerDictionary.Add("CompletedChapter", 0);
        progress->IntegerDictionary.Add("CurrentLevel", currentLevel);
        progress->IntegerDictionary.Add("CurrentChapter", 0);
        progress->StringDictionary.Add("Language", "en");
        progress->IntegerDictionary.Add("ChapterBoundary", 99);
        PersistentDataManager& store = PersistentDataManager::Instance();
        // ProgressFileWritten() looks for a .json file, so the store has to be in JSON mode before
        // anything is saved.
        store.IsSaveAsJSON = true;
        // The store keeps this same record, so tests can read the level manager's changes through
        // the returned pointer without loading a file.
        store.SaveToManager(progress);
        return progress;
    }
    // Tells a save that reached the disk from a change made only to the record in memory.
    bool ProgressFileWritten() const {
        return std::filesystem::exists(_temp.Path() / "data" / "PersistentGameData.json");
    }

    // Runs on every load of "Level002" and replaces the stored pointers. Names and parents matter
    // here: the level manager finds its members by scene path, so a renamed or moved object is no
    // longer found.
    void BuildLevel() {
        SceneObject::Create("ActionSequencer").AddComponent<ActionSequencer>();

        SceneObject& levelObject = SceneObject::Create("GameLevelManager");
        _level = &levelObject.AddComponent<GameLevelManager>();
        _level->SetStartAfterScreenWipe(options.startAfterScreenWipe);
        _level->SetEnableInputLogger(options.inputLogger);
        _levelData = &levelObject.AddComponent<LevelData>();
        // The record test expects the store to be in JSON mode, and not in binary mode, once the
        // level data has started.
        _levelData->IsSaveAsJson = true;
        _levelAsset = &levelObject.AddComponent<LevelAsset>();
        levelObject.AddComponent<ActionSequenceRunner>();

        SceneObject& input = SceneObject::Create("InputManager");
        _keyboard = &input.AddComponent<KeyboardInput>();
        _touch = &input.AddComponent<TouchInput>();
        // The casts give both elements the one type an initializer list needs. Both sources get
        // the same settings, so only the level manager's choice tells them apart.
        for (PlayerInput* source : {static_cast<PlayerInput*>(_keyboard), static_cast<PlayerInput*>(_touch)}) {
            source->SetCanSwipe(options.canSwipe);
            source->SetCanTap(options.canTap);
            source->SetEnabled(options.inputEnabled);
        }

        SceneObject& ui = SceneObject::Create("UIManager");
        if (options.fader) {
            SceneObject& fader = SceneObject::Create("ScreenFader", &ui);
            _faderAnimator = &fader.AddComponent<Animator>();
            std::shared_ptr<AnimatorController> controller = FaderController(0.25f, 0.5f);
            // Keeps the state names but has no clips and so no events. A fade can still be played,
            // but nothing continues the queue until a test calls ContinueSequence() itself.
            if (!options.faderEvents) {
                controller = std::make_shared<AnimatorController>("Silent");
                controller->SetDefaultState(controller->AddState({"Idle"}));
                controller->AddState({"OnStartSceneFadeOut002"});
                controller->AddState({"OnEndSceneFadeIn002"});
            }
            _faderAnimator->SetController(controller);
            fader.AddComponent<ScreenFader>();
            // On the same object as the animator, where the clips' "ContinueSequence" events can
            // reach it.
            _faderRunner = &fader.AddComponent<ActionSequenceRunner>();
        }

        // The queue, the level object and the input sources exist either way; only the managers
        // and objects below are left out.
        if (!options.members) {
            return;
        }
        _ui = &ui.AddComponent<UIManager>();
        SceneObject& cameraRoot = SceneObject::Create("Camera");
        _camera = &SceneObject::Create("Main", &cameraRoot).AddComponent<Camera>();
        _slider = &SceneObject::Create("Slider", &input).AddComponent<Slider>();

        SceneObject& map = SceneObject::Create("MapManager");
        SceneObject& outsideMap = SceneObject::Create("OutsideMap", &map);
        SceneObject& insideMap = SceneObject::Create("InsideMap", &map);
        _outsideCubes = &SceneObject::Create("OutsideCubeManager", &outsideMap).AddComponent<CubeManager>();
        _insideCubes = &SceneObject::Create("InsideCubeManager", &insideMap).AddComponent<CubeManager>();
        // Both obstacle managers have the same name, so only the parent, "OutsideMap" or
        // "InsideMap", tells them apart.
        _outsideObstacles = &SceneObject::Create("ObstacleManager", &outsideMap).AddComponent<ObstacleManager>();
        _insideObstacles = &SceneObject::Create("ObstacleManager", &insideMap).AddComponent<ObstacleManager>();
        SceneObject& outsideTriggers = SceneObject::Create("OutsideEventTriggers", &outsideMap);
        SceneObject& insideTriggers = SceneObject::Create("InsideEventTriggers", &insideMap);
        _outsideTrigger = &SceneObject::Create("Trigger_0", &outsideTriggers).AddComponent<EventTrigger>();
        // Created before "Trigger_2", so it comes first in the expected list of inside triggers.
        SceneObject& hidden = SceneObject::Create("Trigger_1", &insideTriggers);
        _insideTriggerHidden = &hidden.AddComponent<EventTrigger>();
        hidden.SetActive(false);
        _insideTrigger = &SceneObject::Create("Trigger_2", &insideTriggers).AddComponent<EventTrigger>();
        // Two end buttons: the first under "MapManager" in hierarchy order is the level's.
        _endButton = &SceneObject::Create("EndButton", &outsideMap).AddComponent<EndButton>();
        SceneObject::Create("EndButton", &insideMap).AddComponent<EndButton>();

        SceneObject& mechanicObject = SceneObject::Create("MechanicManager");
        _mechanic = &mechanicObject.AddComponent<MechanicManager>();
        SceneObject& insideTako = SceneObject::Create("InsideTako", &mechanicObject);
        Tako& inside = insideTako.AddComponent<Tako>();
        // Ties the character to its world. The level's Current... getters choose the inside or
        // outside members by the selected character.
        inside.SetLocation(PlayerSelection::INSIDE_PLUM);
        _mechanic->SetInsideTako(&inside);
        // The scene object is kept, not the Tako component, because SetCurrentSelected() takes the
        // object.
        _insideTako = &insideTako;
        SceneObject& outsideTako = SceneObject::Create("OutsideTako", &mechanicObject);
        Tako& outside = outsideTako.AddComponent<Tako>();
        outside.SetLocation(PlayerSelection::OUTSIDE_PLUM);
        _mechanic->SetOutsideTako(&outside);
        _outsideTako = &outsideTako;

        SceneObject& sequencers = SceneObject::Create("EventObjectSequencers");
        _rotate = &SceneObject::Create("Rotate", &sequencers).AddComponent<EventObjectSequencer>();
        _teleportInside = &SceneObject::Create("TeleportInside", &sequencers).AddComponent<EventObjectSequencer>();
    }

    // Dereferences both look-ups without a check, so call it only while a scene with an
    // "ActionSequencer" object is loaded.
    ActionSequencer& Queue() const { return *SceneObject::Find("ActionSequencer")->GetComponent<ActionSequencer>(); }

    // Declared first and therefore destroyed last: the directory is still there while the other
    // members are torn down.
    TempDir _temp;
    LogCapture _log;
    EngineScope _engine;
    FakeCloudService* _cloud = nullptr;
    LevelOptions options;

    // These point into the running scene and are not owned. Each boot through BuildLevel() sets
    // them again, and after a change of scene they must not be used. The ones behind a
    // switched-off option are not assigned.
    GameLevelManager* _level = nullptr;
    LevelData* _levelData = nullptr;
    LevelAsset* _levelAsset = nullptr;
    KeyboardInput* _keyboard = nullptr;
    TouchInput* _touch = nullptr;
    Animator* _faderAnimator = nullptr;
    ActionSequenceRunner* _faderRunner = nullptr;
    UIManager* _ui = nullptr;
    Camera* _camera = nullptr;
    Slider* _slider = nullptr;
    CubeManager* _insideCubes = nullptr;
    CubeManager* _outsideCubes = nullptr;
    ObstacleManager* _insideObstacles = nullptr;
    ObstacleManager* _outsideObstacles = nullptr;
    EventTrigger* _outsideTrigger = nullptr;
    EventTrigger* _insideTrigger = nullptr;
    EventTrigger* _insideTriggerHidden = nullptr;
    EndButton* _endButton = nullptr;
    MechanicManager* _mechanic = nullptr;
    SceneObject* _insideTako = nullptr;
    SceneObject* _outsideTako = nullptr;
    EventObjectSequencer* _rotate = nullptr;
    EventObjectSequencer* _teleportInside = nullptr;
};

// Turns references into plain pointers so that whole lists can be compared. Order is kept and
// nothing is filtered out, so a null target would show up as a mismatch.
std::vector<Component*> Targets(const std::vector<Ref<Component>>& refs) {
    std::vector<Component*> out;
    for (const Ref<Component>& r : refs) {
        out.push_back(r.Get());
    }
    return out;
}

// --- member look-ups ---

TEST_F(LevelTest, FindsEveryMemberByItsScenePath) {
    // No frame follows, so all look-ups have to be finished when the boot returns.
    Boot();
    for (const std::string& message : kMissingMessages) {
        EXPECT_FALSE(_log.Contains(LogLevel::Error, message)) << message;
    }
    EXPECT_EQ(_level->InsideCubeManager(), _insideCubes);
    EXPECT_EQ(_level->OutsideCubeManager(), _outsideCubes);
    EXPECT_EQ(_level->InsideObstacleManager(), _insideObstacles);
    EXPECT_EQ(_level->OutsideObstacleManager(), _outsideObstacles);
    EXPECT_EQ(_level->MainCamera(), _camera);
    EXPECT_EQ(_level->Slider(), _slider);
    EXPECT_EQ(_level->MechanicManager(), _mechanic);
    EXPECT_EQ(_level->LevelAsset(), _levelAsset);
    EXPECT_EQ(_level->LevelData(), _levelData);
    EXPECT_EQ(_level->UIManager(), _ui);
    // The constructor set the desktop platform, so the keyboard is the source chosen here.
    EXPECT_EQ(_level->PlayerInput(), _keyboard);
    EXPECT_EQ(_level->EndButton(), _endButton);
    EXPECT_EQ(Targets(_level->OutsideEventTriggers()), (std::vector<Component*>{_outsideTrigger}));
    EXPECT_EQ(Targets(_level->InsideEventTriggers()),
              (std::vector<Component*>{_insideTriggerHidden, _insideTrigger}));  // inactive ones included
    EXPECT_EQ(Targets(_level->EventObjectSequencers()), (std::vector<Component*>{_rotate, _teleportInside}));
}

// Checks the count and not just the presence, so a look-up that runs twice fails as well as one
// that stays silent.
TEST_F(LevelTest, EachMissingMemberIsReportedOnce) {
    options.members = false;
    options.fader = false;
    // Replaces the builder registered by the constructor. BuildLevel() does not run here, so the
    // fixture's member pointers stay null in this test.
    Scenes::Register("Level002", []() {
        SceneObject& levelObject = SceneObject::Create("GameLevelManager");
        levelObject.AddComponent<GameLevelManager>();
        levelObject.AddComponent<ActionSequenceRunner>();
        SceneObject::Create("ActionSequencer").AddComponent<ActionSequencer>();
    });
    Boot();
    for (const std::string& message : kMissingMessages) {
        int count = 0;
        for (const LogEntry& entry : _log.Entries()) {
            count += entry.level == LogLevel::Error && entry.text == message ? 1 : 0;
        }
        EXPECT_EQ(count, 1) << message;
    }
    // The level goes on: the opening still plays and only reports the missing fader.
    EngineScope::Frames(1);
    EXPECT_TRUE(_log.ContainsFragment(LogLevel::Warning, "Transition screen fader missing"));
}

// The input logger takes the keyboard's place on the desktop but changes nothing on Android: with
// the logger on, the desktop case ends with no source and the error, while the Android case still
// gets touch.
TEST_F(LevelTest, TheInputSourceFollowsThePlatform) {
    struct Case {
        PlatformKind platform;
        bool inputLogger;
        const char* expected;  // "keyboard", "touch" or "none"
    };
    const Case cases[] = {
        {PlatformKind::Desktop, false, "keyboard"}, {PlatformKind::Web, false, "keyboard"},
        {PlatformKind::Editor, false, "keyboard"},  {PlatformKind::Desktop, true, "none"},
        {PlatformKind::Android, false, "touch"},    {PlatformKind::IOS, false, "touch"},
        {PlatformKind::Android, true, "touch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(PlatformKindName(c.platform)) + (c.inputLogger ? " with logger" : ""));
        Engine::Instance().Reset();
        // The desktop case with the logger logs the missing input. Without clearing, the cases
        // after it would find that old message and fail.
        _log.Clear();
        System::SetPlatform(c.platform);
        options.inputLogger = c.inputLogger;
        Boot();
        // Evaluated after Boot(), because the boot is what assigns the two source pointers for
        // this case.
        const PlayerInput* expected = std::string(c.expected) == "keyboard" ? static_cast<PlayerInput*>(_keyboard)
                                      : std::string(c.expected) == "touch"  ? static_cast<PlayerInput*>(_touch)
                                                                            : nullptr;
        EXPECT_EQ(_level->PlayerInput(), expected);
        EXPECT_EQ(_log.Contains(LogLevel::Error, "No Player input found"), expected == nullptr);
    }
}

// An unknown name and an empty one both give null, so callers have to check the result.
TEST_F(LevelTest, EventSequencersAreFoundByName) {
    Boot();
    EXPECT_EQ(_level->GetEventObjectSequencer("Rotate"), _rotate);
    EXPECT_EQ(_level->GetEventObjectSequencer("TeleportInside"), _teleportInside);
    EXPECT_EQ(_level->GetEventObjectSequencer("TeleportOutside"), nullptr);
    EXPECT_EQ(_level->GetEventObjectSequencer(""), nullptr);
}

// The selection changes on the mechanic manager alone, and the getters follow at once, with no
// frame between. The inside has two triggers because the inactive one counts.
TEST_F(LevelTest, CurrentMembersFollowTheSelectedCharacter) {
    Boot();
    _mechanic->SetCurrentSelected(_insideTako);
    EXPECT_EQ(_level->CurrentCubeManager(), _insideCubes);
    EXPECT_EQ(_level->CurrentObstacleManager(), _insideObstacles);
    EXPECT_EQ(Targets(_level->CurrentEventTriggers()).size(), 2u);
    _mechanic->SetCurrentSelected(_outsideTako);
    EXPECT_EQ(_level->CurrentCubeManager(), _outsideCubes);
    EXPECT_EQ(_level->CurrentObstacleManager(), _outsideObstacles);
    EXPECT_EQ(Targets(_level->CurrentEventTriggers()), (std::vector<Component*>{_outsideTrigger}));
}

// --- opening sequence ---

TEST_F(LevelTest, OpeningClosesTheInputAndHoldsTheQueueUntilTheFaderContinuesIt) {
    options.faderEvents = false;  // the test continues the queue itself
    Boot();
    // The opening starts in the first frame after the boot, not during the boot itself.
    EngineScope::Frames(1);

    EXPECT_EQ(_level->CurrentLevelIndex(), 2);
    // The source was built disabled. The opening enables it but closes its swipe and tap gates, so
    // the player has no effect until the queue goes on.
    EXPECT_TRUE(_keyboard->IsEnabled());
    EXPECT_FALSE(_keyboard->CanSwipe());
    EXPECT_FALSE(_keyboard->CanTap());
    EXPECT_TRUE(_faderAnimator->IsInState("OnStartSceneFadeOut002"));
    EXPECT_TRUE(Queue().Lock());

    // Another sequence of the scene waits behind the opening.
    bool otherRan = false;
    ActionSequenceRunner& other = SceneObject::Create("Other").AddComponent<ActionSequenceRunner>();
    // Queued and started while the opening holds the lock, so it must wait although it belongs to
    // a different runner.
    other.QueueSequence([&otherRan]() { otherRan = true; }, true);
    other.StartSequence();
    // Almost two seconds, far longer than the real enter clip. Time alone must not release the
    // queue.
    EngineScope::Frames(60);
    EXPECT_FALSE(otherRan);
    EXPECT_TRUE(Queue().Lock());
    EXPECT_FALSE(_keyboard->CanSwipe());

    // Plays the part of the clip event. Everything checked below happens inside this one call: the
    // gates open, the waiting sequence runs, the lock is released and the queue is left empty.
    _faderRunner->ContinueSequence();
    EXPECT_TRUE(_keyboard->CanSwipe());
    EXPECT_TRUE(_keyboard->CanTap());
    EXPECT_TRUE(otherRan);
    EXPECT_FALSE(Queue().Lock());
    EXPECT_TRUE(Queue().SequenceQueue().empty());
}

// The gates close for the opening and then return to the authored values instead of simply
// opening. Swipe authored as false stays false while tap comes back. After the first frame, twelve
// more give about 0.375 s, enough for the 0.25 s clip to reach its event.
TEST_F(LevelTest, TheEnterClipsEventRestoresTheInputGatesAsAuthored) {
    struct Case {
        bool canSwipe;
        bool canTap;
        bool startAfterScreenWipe;
    };
    for (const Case c : {Case{true, true, true}, Case{false, true, true}, Case{true, false, true},
                         Case{true, true, false}}) {
        SCOPED_TRACE(::testing::Message() << c.canSwipe << c.canTap << c.startAfterScreenWipe);
        // Each case needs a new scene, and its options have to be in place before the boot that
        // reads them.
        Engine::Instance().Reset();
        options.canSwipe = c.canSwipe;
        options.canTap = c.canTap;
        options.startAfterScreenWipe = c.startAfterScreenWipe;
        Boot();
        EngineScope::Frames(1);
        EXPECT_FALSE(_keyboard->CanSwipe());
        EXPECT_FALSE(_keyboard->CanTap());
        // The 0.25 s enter clip ends with the event that continues the queue.
        EngineScope::Frames(12);
        // With startAfterScreenWipe off both gates stay closed after the fade, yet the queue is
        // released all the same.
        EXPECT_EQ(_keyboard->CanSwipe(), c.startAfterScreenWipe && c.canSwipe);
        EXPECT_EQ(_keyboard->CanTap(), c.startAfterScreenWipe && c.canTap);
        EXPECT_FALSE(Queue().Lock());
    }
}

// --- level records ---

TEST_F(LevelTest, LevelDataMakesTheLevelsRecordsAndTakesOverAStoredOne) {
    // Put into the store before the boot under the id the level will use, so that id is already
    // taken when the level data starts.
    auto stored = std::make_shared<SavedData>("Level002PersistentGameData");
    stored->IntegerDictionary.Add("stored", 7);
    PersistentDataManager::Instance().SaveToManager(stored);
    Boot();
    ASSERT_NE(_levelData->NonPersistentGameData(), nullptr);
    EXPECT_EQ(_levelData->NonPersistentGameData()->Id, "Level002NonPersistentGameData");
    EXPECT_EQ(_levelData->NonPersistentGameData()->PersistType, SavedData::PersistenceType::DoNotPersist);
    EXPECT_EQ(_levelData->PersistentGameData()->Id, "Level002PersistentGameData");
    // Only the persistent record is listed. The other one is marked DoNotPersist and must not be
    // offered to the store.
    EXPECT_EQ(_levelData->GetDataIds(), (std::vector<std::string>{"Level002PersistentGameData"}));

    EngineScope::Frames(1);  // Start: registers, hands over its record, loads
    PersistentDataManager& store = PersistentDataManager::Instance();
    EXPECT_TRUE(store.IsSaveAsJSON);
    EXPECT_FALSE(store.IsSaveAsBinary);
    // An ASSERT, since the next line reads the first element.
    ASSERT_EQ(store.DataPersisters().size(), 1u);
    EXPECT_EQ(store.DataPersisters()[0], _levelData);
    // Its own record went into the store under the id; loading gave it the store's record of that id.
    EXPECT_EQ(_levelData->PersistentGameData(), store.Data().at("Level002PersistentGameData").get());

    // A record of another id is not taken.
    auto other = std::make_shared<SavedData>("PlayerData");
    // LoadData() compares ids and ignores a foreign record, so the level keeps the one it has.
    _levelData->LoadData(other);
    EXPECT_EQ(_levelData->PersistentGameData()->Id, "Level002PersistentGameData");
}

// The store outlives the scene and holds its persisters by pointer, so the level data has to
// remove itself when its scene goes.
TEST_F(LevelTest, LevelDataLeavesTheStoreWithItsScene) {
    Boot();
    EngineScope::Frames(1);
    PersistentDataManager& store = PersistentDataManager::Instance();
    ASSERT_EQ(store.DataPersisters().size(), 1u);
    Scenes::Load("Level003");
    // The load takes several frames. The marker object proves that the new scene is in place
    // before the list of persisters is read.
    EngineScope::Frames(4);
    ASSERT_NE(SceneObject::Find("NextLevelMarker"), nullptr);
    EXPECT_TRUE(store.DataPersisters().empty());
    store.Save();  // would call the gone persister if it were still registered
}

// --- next level ---

TEST_F(LevelTest, UnlockNextLevelRaisesTheSavedLevelOnlyWhenItIsNew) {
    // The level has index 2, so unlocking reaches 3. A saved 1 or 2 lies below that, is raised to
    // 3 and is written. A saved 3 or 9 is kept and nothing is written, so replaying an old level
    // does not lower progress.
    struct Case {
        int savedLevel;
        int expectedSaved;
        bool written;
    };
    for (const Case c : {Case{1, 3, true}, Case{2, 3, true}, Case{3, 3, false}, Case{9, 9, false}}) {
        SCOPED_TRACE(c.savedLevel);
        Engine::Instance().Reset();
        // A file left by the previous case would make ProgressFileWritten() true for the cases
        // that expect no save.
        std::filesystem::remove_all(_temp.Path() / "data");
        std::filesystem::create_directories(_temp.Path() / "data");
        std::shared_ptr<SavedData> progress = MakeProgress(c.savedLevel);
        Boot();
        EngineScope::Frames(1);
        // A value the unlock does not produce here, so finding -1 afterwards shows that nothing
        // was sent to the cloud.
        _cloud->SetInt("CurrentLevel", -1);

        _level->UnlockNextLevel();
        // The level's own index rises in every case, even when the saved progress is already at or
        // beyond it.
        EXPECT_EQ(_level->CurrentLevelIndex(), 3);
        EXPECT_EQ(progress->IntegerDictionary.Get("CurrentLevel"), c.expectedSaved);
        EXPECT_EQ(ProgressFileWritten(), c.written);
        EXPECT_EQ(_cloud->GetInt("CurrentLevel"), c.written ? 3 : -1);
    }
}

// Without a progress record the unlock stops early: the index stays at 2, unlike at the last
// level, where it still rises.
TEST_F(LevelTest, UnlockNextLevelWithoutTheStartScenesRecordOnlyWarns) {
    Boot();
    EngineScope::Frames(1);
    _level->UnlockNextLevel();
    EXPECT_TRUE(_log.Contains(LogLevel::Warning,
                              "PersistentGameData not created. Start from \"StartScene\" to ensure game data saves "
                              "persistently"));
    EXPECT_EQ(_level->CurrentLevelIndex(), 2);
    EXPECT_FALSE(ProgressFileWritten());
}

// Each case hits one limit alone. With three scenes in the list, index 3 is not below 3, while the
// maximum of 99 is far off. With five scenes, 3 is below 5 but not below a maximum of 3.
TEST_F(LevelTest, UnlockNextLevelPastTheLastLevelSavesNothing) {
    struct Case {
        int maxLevel;  // MAX_LEVEL
        std::vector<std::string> build;
    };
    // The new index 3 is not below the scene count, or not below the maximum level index.
    for (const Case& c : {Case{99, {"InitScene", "Level001", "Level002"}},
                          Case{3, {"InitScene", "Level001", "Level002", "Level003", "MainMenu"}}}) {
        SCOPED_TRACE(c.maxLevel);
        Engine::Instance().Reset();
        _log.Clear();
        Scenes::SetBuildList(c.build);
        std::shared_ptr<SavedData> progress = MakeProgress(1);
        // MAX_LEVEL can be set only once the level object exists, so the builder is wrapped. The
        // case is captured by copy because the builder stays registered after this pass of the
        // loop.
        Scenes::Register("Level002", [this, c]() {
            BuildLevel();
            _level->MAX_LEVEL = c.maxLevel;
        });
        Boot();
        EngineScope::Frames(1);
        _level->UnlockNextLevel();
        EXPECT_TRUE(_log.Contains(LogLevel::Error, "No more levels"));
        EXPECT_EQ(_level->CurrentLevelIndex(), 3);  // raised anyway, for the NextLevel() that follows
        EXPECT_EQ(progress->IntegerDictionary.Get("CurrentLevel"), 1);
        EXPECT_FALSE(ProgressFileWritten());
    }
}

// Covers the whole way from unlocking to the next scene: the exit fade starts, its event releases
// the queued load, and the new scene appears only after the fade.
TEST_F(LevelTest, CompletingALevelLoadsTheNextThroughTheFadersExitClip) {
    std::shared_ptr<SavedData> progress = MakeProgress(2);
    Boot();
    EngineScope::Frames(12);  // opening done
    ASSERT_FALSE(Queue().Lock());

    // Has to come before NextLevel(): it raises the index to 3, and NextLevel() loads the scene at
    // the raised index.
    _level->UnlockNextLevel();
    _level->NextLevel();
    // The exit clip starts in the next animator phase and its event runs the queued load; the load then waits
    // the clip's 0.5 s before the next scene may activate.
    EngineScope::Frames(1);
    EXPECT_TRUE(_faderAnimator->IsInState("OnEndSceneFadeIn002"));
    EXPECT_EQ(SceneObject::Find("NextLevelMarker"), nullptr);
    // The 0.5 s wait takes 16 frames of 1/32 s; 24 leave some room for the new scene to activate.
    EngineScope::Frames(24);
    EXPECT_NE(SceneObject::Find("NextLevelMarker"), nullptr);
    EXPECT_EQ(progress->IntegerDictionary.Get("CurrentLevel"), 3);
    EXPECT_TRUE(ProgressFileWritten());
}

// Setting 1 while the index is 2 is ignored without a change. Setting 4 is taken, although it
// skips 3.
TEST_F(LevelTest, TheCurrentLevelIndexOnlyRises) {
    Boot();
    EngineScope::Frames(1);
    _level->SetCurrentLevelIndex(1);
    EXPECT_EQ(_level->CurrentLevelIndex(), 2);
    _level->SetCurrentLevelIndex(4);
    EXPECT_EQ(_level->CurrentLevelIndex(), 4);
}

// --- level-complete screen ---

std::shared_ptr<AnimatorController> StatesController(const std::vector<std::string>& states,
                                                    const std::vector<std::string>& triggers = {}) {
    // States without clips are enough, as the tests only ask which state is playing. The triggers
    // are declared but used by no transition, so a trigger that was set stays set and can be read
    // back.
    auto controller = std::make_shared<AnimatorController>("States");
    for (const std::string& trigger : triggers) {
        controller->AddParameter({trigger, AnimatorParameterKind::Trigger});
    }
    controller->SetDefaultState(controller->AddState({"Idle"}));
    for (const std::string& state : states) {
        controller->AddState({state});
    }
    return controller;
}

TEST_F(LevelTest, TheCompleteScreenPlaysItsStepsAndItsNextButtonGoesOn) {
    std::shared_ptr<SavedData> progress = MakeProgress(2);
    // The screen takes its stage from this value. Stage 1 makes SetLightBeam() unlock the beam at
    // index 1, the second of three, and leave the one at index 0 alone.
    progress->IntegerDictionary.Add("LevelState", 1);
    // Filled in by the scene builder below, which captures them by reference, so they can be used
    // only after Boot().
    LevelComplete* screen = nullptr;
    std::vector<Animator*> beams;
    Animator* doorSet = nullptr;
    Animator* next = nullptr;
    Animator* takoAnimator = nullptr;
    Scenes::Register("Level002", [&]() {
        // Has to run first: the screen is attached to the "UIManager" object and the character's
        // animator to _insideTako, and both are created there.
        BuildLevel();
        SceneObject& object = SceneObject::Create("LevelComplete", SceneObject::Find("UIManager"));
        object.AddComponent<CanvasGroup>();
        object.AddComponent<Animator>().SetController(StatesController({"OnLevelCompleteScreenFader001"}));
        SceneObject& nextObject = SceneObject::Create("Next", &object);
        // Starts disabled, so finding it interactable later shows that the screen's steps switched
        // it on.
        nextObject.AddComponent<Button>().SetInteractable(false);
        next = &nextObject.AddComponent<Animator>();
        next->SetController(StatesController({"OnLevelCompleteNext001"}));
        SceneObject& doorObject = SceneObject::Create("DoorSet", &object);
        doorSet = &doorObject.AddComponent<Animator>();
        doorSet->SetController(StatesController({"OnLevelCompleteShowDoor001", "OnLevelCompleteOpenDoor001"}));
        SceneObject& lights = SceneObject::Create("Lights", &doorObject);
        for (int i = 0; i < 3; ++i) {
            SceneObject& beam = SceneObject::Create("Beam" + std::to_string(i), &lights);
            beam.AddComponent<LightBeam>();
            beams.push_back(&beam.AddComponent<Animator>());
            beams.back()->SetController(StatesController({"Unlock"}));
        }
        // Added last, when the canvas group, the Next button, the door and the beams it works with
        // already exist.
        screen = &object.AddComponent<LevelComplete>();
        takoAnimator = &SceneObject::Create("Body", _insideTako).AddComponent<Animator>();
        takoAnimator->SetController(StatesController({}, {"exitLevel", "exitButtonLevel"}));
    });
    Boot();
    EXPECT_EQ(screen->Stage(), 1);
    // The screen starts invisible and lets input through to what lies behind it; after Enable() it
    // blocks raycasts.
    EXPECT_EQ(screen->GetComponent<CanvasGroup>()->Alpha(), 0.0f);
    EXPECT_FALSE(screen->GetComponent<CanvasGroup>()->BlocksRaycasts());
    EXPECT_EQ(screen->DoorLightBeams().size(), 3u);

    EngineScope::Frames(12);  // opening done
    screen->Enable();
    screen->ShowDoor();
    screen->SetLightBeam();
    screen->ShowLevelEnd();
    // The calls above only request their animations. One frame lets the animators enter the states
    // checked below.
    EngineScope::Frames(1);
    EXPECT_TRUE(screen->GetComponent<CanvasGroup>()->BlocksRaycasts());
    EXPECT_TRUE(screen->GetComponent<Animator>()->IsInState("OnLevelCompleteScreenFader001"));
    EXPECT_TRUE(doorSet->IsInState("OnLevelCompleteShowDoor001"));
    EXPECT_TRUE(beams[1]->IsInState("Unlock"));
    EXPECT_FALSE(beams[0]->IsInState("Unlock"));
    EXPECT_TRUE(next->IsInState("OnLevelCompleteNext001"));
    Button* button = screen->Next()->GetComponent<Button>();
    EXPECT_TRUE(button->Interactable());

    // The Next button acts on the selected character's animator, so the character is selected
    // before the screen is initialized with the level.
    _mechanic->SetCurrentSelected(_insideTako);
    screen->Initialize(*_level);
    // Raises the index to 3, so the click below leads to "Level003".
    _level->UnlockNextLevel();
    // Set by hand to show that the click clears it. Afterwards only "exitButtonLevel" is set, so
    // the two exit animations do not compete.
    takoAnimator->SetTrigger("exitLevel");
    button->Click();
    EXPECT_TRUE(takoAnimator->Machine().IsTriggerSet("exitButtonLevel"));
    EXPECT_FALSE(takoAnimator->Machine().IsTriggerSet("exitLevel"));
    // The click goes through the same exit fade as NextLevel(). 25 frames are about 0.78 s, past
    // the 0.5 s clip.
    EngineScope::Frames(25);
    EXPECT_NE(SceneObject::Find("NextLevelMarker"), nullptr);
}

}  // namespace
}  // namespace tako::leveltest
