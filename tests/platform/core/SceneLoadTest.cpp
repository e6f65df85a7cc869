/*
 * Steps scene loading one frame at a time and checks what the engine shows after each frame: the
 * active scene, the load's progress, the objects alive and the hooks they recorded. The fixture
 * sets a build list and registers a builder per scene, so a test boots the engine, requests a
 * load, advances with Frames and reads the state back. Scenes, Hooks and Time are reached through
 * static calls, so the order of boot, request and frames decides each expected value. An
 * unhindered load takes three frames: two to reach 0.9 and a third to activate.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "CoreTestSupport.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneSource.h"

namespace tako::test {
namespace {

class SceneLoadTest : public CoreTest {
protected:
    // Runs before any Boot, because a Boot without a name starts the first entry of this list.
    // Each builder makes one recorded object, such as InSecond for Second, by which tests tell the
    // scenes apart.
    void SetUp() override {
        CoreTest::SetUp();
        Scenes::SetBuildList({"First", "Second", "Third"});
        for (const char* name : {"First", "Second", "Third"}) {
            // Capturing the pointer by value is enough: it points to a string literal, which
            // outlives the later call of the builder.
            Scenes::Register(name, [name] { AddRecorder(SceneObject::Create(std::string("In") + name)); });
        }
    }
};

TEST_F(SceneLoadTest, BuildListQueries) {
    EXPECT_EQ(Scenes::BuildCount(), 3);
    EXPECT_EQ(Scenes::PathByBuildIndex(1), "scenes/Second.json");
    // Valid indices are 0 to 2. One past the end and -1 both give an empty path instead of
    // failing.
    EXPECT_EQ(Scenes::PathByBuildIndex(3), "");
    EXPECT_EQ(Scenes::PathByBuildIndex(-1), "");
    ASSERT_TRUE(Engine::Instance().Boot());
    EXPECT_EQ(Scenes::Active().Name, "First");
    EXPECT_EQ(Scenes::Active().Path, "scenes/First.json");
    EXPECT_EQ(Scenes::Active().BuildIndex, 0);
    EXPECT_EQ(Scenes::LoadedCount(), 1);
    EXPECT_EQ(Scenes::LoadedAt(0).Name, "First");
    EXPECT_FALSE(Scenes::LoadedAt(1).IsValid());
    EXPECT_EQ(Scenes::LoadedAt(1).Name, "");
    EXPECT_EQ(SceneObject::Find("InFirst")->Scene(), Scenes::Active());
}

TEST_F(SceneLoadTest, BuildListFileAcceptsNamesAndObjects) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("tako-core-build-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    struct Case {
        std::string text;
        bool ok;
        std::vector<std::string> names;
        std::vector<std::string> placeholders = {};
    };
    // Plain names and objects may be mixed, and an extra key such as "chapter" does not matter.
    // Refused are a repeated name, an object without a name, a "scenes" that is no array, a root
    // that is no object, and cut-off JSON.
    const std::vector<Case> cases = {
        {R"({"scenes": ["InitScene", {"name": "MainMenu", "chapter": 0}, "Level1"]})", true,
         {"InitScene", "MainMenu", "Level1"}},
        {R"({"scenes": [{"name": "A", "placeholder": true}, {"name": "B", "placeholder": false}, "C",
                        {"name": "D", "placeholder": true}]})",
         true, {"A", "B", "C", "D"}, {"A", "D"}},
        {R"({"scenes": []})", true, {}},
        {R"({"scenes": ["A", "A"]})", false, {}},
        {R"({"scenes": [{"chapter": 1}]})", false, {}},
        {R"({"scenes": "A"})", false, {}},
        {R"(["A"])", false, {}},
        {R"({"scenes": ["A")", false, {}},
    };
    for (const Case& c : cases) {
        // A known list before each case shows that a refused file changes neither the names nor
        // the placeholders, and keeps one case from leaking into the next.
        Scenes::SetBuildList({"Unchanged"}, {"Unchanged"});
        const auto file = dir / "build.json";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // LoadBuildList reads it.
        std::ofstream(file) << c.text;
        LogCapture capture;
        EXPECT_EQ(Scenes::LoadBuildList(file), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(Scenes::BuildList(), c.names) << c.text;
            for (const std::string& name : c.names) {
                const bool placeholder =
                    std::find(c.placeholders.begin(), c.placeholders.end(), name) != c.placeholders.end();
                EXPECT_EQ(Scenes::IsPlaceholder(name), placeholder) << c.text << ": " << name;
            }
        } else {
            EXPECT_EQ(Scenes::BuildList(), std::vector<std::string>{"Unchanged"}) << c.text;
            EXPECT_TRUE(Scenes::IsPlaceholder("Unchanged")) << c.text;
            EXPECT_EQ(capture.Count(LogLevel::Error), 1) << c.text;
        }
    }
    EXPECT_FALSE(Scenes::LoadBuildList(dir / "missing.json"));
    std::filesystem::remove_all(dir);
}

TEST_F(SceneLoadTest, AsyncLoadProgressActivationAndOrderOfHooks) {
    ASSERT_TRUE(Engine::Instance().Boot());
    Ref<SceneObject> old = SceneObject::Find("InFirst");
    // Lets the first scene's start-up hooks run before the list is cleared, so that only hooks
    // caused by the load are compared.
    Frames(1);
    Hooks().clear();
    SceneLoad& load = Scenes::LoadAsync("Second");
    EXPECT_TRUE(load.IsValid());
    EXPECT_EQ(load.Progress(), 0.0f);
    std::vector<float> progress;
    std::vector<std::string> active;
    for (int i = 0; i < 4; ++i) {
        Frames(1);
        progress.push_back(load.Progress());
        active.push_back(Scenes::Active().Name);
    }
    // Frame 1 gives 0.45 and frame 2 gives 0.9, both with First still active. Frame 3 activates
    // Second and gives 1.0, and frame 4 shows that the result stays.
    EXPECT_EQ(progress, (std::vector<float>{0.45f, 0.9f, 1.0f, 1.0f}));
    EXPECT_EQ(active, (std::vector<std::string>{"First", "First", "Second", "Second"}));
    EXPECT_TRUE(load.IsDone());
    EXPECT_TRUE(old == nullptr);
    // The old scene is gone before any hook of the new one runs.
    EXPECT_EQ(Filter(Hooks(), {"Destroyed", "Created", "Enabled", "Start"}),
              (std::vector<std::string>{"InFirst.Destroyed", "InSecond.Created", "InSecond.Enabled",
                                        "InSecond.Start"}));
    EXPECT_EQ(Scenes::Active().BuildIndex, 1);
}

TEST_F(SceneLoadTest, ActivationWaitsAtPointNineWhileNotAllowed) {
    ASSERT_TRUE(Engine::Instance().Boot());
    SceneLoad& load = Scenes::LoadAsync(2);
    load.AllowActivation = false;
    Frames(20);
    EXPECT_EQ(load.Progress(), 0.9f);
    EXPECT_FALSE(load.IsDone());
    EXPECT_EQ(Scenes::Active().Name, "First");
    EXPECT_EQ(SceneObject::Find("InThird"), nullptr);  // built off to the side, not found
    load.AllowActivation = true;
    // Setting the flag switches nothing by itself; the change comes with the next frame.
    EXPECT_EQ(Scenes::Active().Name, "First");
    Frames(1);
    EXPECT_EQ(Scenes::Active().Name, "Third");
    EXPECT_TRUE(load.IsDone());
    EXPECT_EQ(load.Progress(), 1.0f);
}

TEST_F(SceneLoadTest, BuiltObjectsDrawIdsWhenBuiltBeforeLaterRuntimeObjects) {
    ASSERT_TRUE(Engine::Instance().Boot());
    SceneLoad& load = Scenes::LoadAsync("Second");
    load.AllowActivation = false;
    Frames(3);
    // By now InSecond is built but held back, so it already has its id and this later object must
    // get a higher one. Only the number is kept, so the check does not need the object to outlive
    // the load.
    const int runtimeId = SceneObject::Create("Runtime").Id();
    load.AllowActivation = true;
    Frames(1);
    ASSERT_NE(SceneObject::Find("InSecond"), nullptr);
    EXPECT_LT(SceneObject::Find("InSecond")->Id(), runtimeId);
}

TEST_F(SceneLoadTest, SecondRequestWaitsForTheFirstToActivate) {
    ASSERT_TRUE(Engine::Instance().Boot());
    SceneLoad& first = Scenes::LoadAsync("Second");
    SceneLoad& second = Scenes::LoadAsync("Third");
    std::vector<std::string> active;
    std::vector<float> secondProgress;
    for (int i = 0; i < 7; ++i) {
        Frames(1);
        active.push_back(Scenes::Active().Name);
        secondProgress.push_back(second.Progress());
    }
    EXPECT_TRUE(first.IsDone());
    EXPECT_EQ(active, (std::vector<std::string>{"First", "First", "Second", "Second", "Second", "Third", "Third"}));
    // Loads run one after the other. The second stays at 0 through frame 3, when the first
    // activates, then takes its own three frames: 0.45, 0.9 and 1.0 in frames 4 to 6.
    EXPECT_EQ(secondProgress, (std::vector<float>{0.0f, 0.0f, 0.0f, 0.45f, 0.9f, 1.0f, 1.0f}));
}

TEST_F(SceneLoadTest, UnknownSceneLogsAndReturnsAnEmptyLoad) {
    ASSERT_TRUE(Engine::Instance().Boot());
    LogCapture capture;
    SceneLoad& byName = Scenes::LoadAsync("Nowhere");
    SceneLoad& byIndex = Scenes::LoadAsync(7);
    EXPECT_FALSE(byName.IsValid());
    EXPECT_FALSE(byIndex.IsValid());
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
    // More frames than a load needs, to show that the refused requests left nothing queued.
    Frames(5);
    EXPECT_EQ(Scenes::Active().Name, "First");
}

TEST_F(SceneLoadTest, LoadByPathAndSinceSceneLoad) {
    ASSERT_TRUE(Engine::Instance().Boot());
    Frames(10);
    EXPECT_NEAR(Time::SinceSceneLoad(), 0.2f, 1e-5f);
    Scenes::Load("scenes/Second.json");
    Frames(3);
    EXPECT_EQ(Scenes::Active().Name, "Second");
    EXPECT_NEAR(Time::SinceSceneLoad(), 0.0f, 1e-6f);
    // A frame lasts 0.02 s: 10 frames give 0.2 and 3 more give 0.26. The time since the load
    // restarts at 0 in the activating frame, while the total runs on.
    EXPECT_NEAR(Time::Now(), 0.26f, 1e-5f);
    Frames(1);
    EXPECT_NEAR(Time::SinceSceneLoad(), 0.02f, 1e-6f);
}

TEST_F(SceneLoadTest, ObjectsMadeByUnloadHooksGoWithTheOldScene) {
    ASSERT_TRUE(Engine::Instance().Boot());
    AddRecorder(SceneObject::Create("Dying")).react = [](Recorder&, const std::string& hook) {
        // The reaction is set on this recorder alone, so Straggler's own destruction does not
        // create yet another object.
        if (hook == "Destroyed") {
            AddRecorder(SceneObject::Create("Straggler"));
        }
    };
    Scenes::Load("Second");
    Frames(3);
    EXPECT_EQ(Scenes::Active().Name, "Second");
    EXPECT_EQ(SceneObject::Find("Straggler"), nullptr);
    EXPECT_EQ(Filter(Hooks(), {"Destroyed"}),
              (std::vector<std::string>{"InFirst.Destroyed", "Dying.Destroyed", "Straggler.Destroyed"}));
}

class Ticker : public Component {
    TAKO_COMPONENT(Ticker, Component)
public:
    int ticks = 0;
    void Start() override { StartRoutine(Tick()); }
    Routine Tick() {
        while (true) {
            // Waiting comes before counting, so starting the routine adds no tick, and each pass
            // of the endless loop hands control back until the next frame.
            co_await NextFrame{};
            ++ticks;
        }
    }
};

TEST_F(SceneLoadTest, SurvivorsKeepStateAndRoutinesAcrossLoads) {
    ASSERT_TRUE(Engine::Instance().Boot());
    SceneObject& keeper = SceneObject::Create("Keeper");
    SceneObject& child = SceneObject::Create("KeeperChild", &keeper);
    Ticker& ticker = child.AddComponent<Ticker>();
    KeepAcrossLoads(child);  // marks the root
    EXPECT_EQ(keeper.Scene(), Scenes::Survivors());
    EXPECT_NE(keeper.Scene(), Scenes::Active());
    Frames(3);
    const int before = ticker.ticks;
    Scenes::Load("Second");
    Frames(4);
    EXPECT_EQ(Scenes::Active().Name, "Second");
    // Four frames, the activating one among them, must add exactly four ticks: the routine neither
    // pauses nor restarts during the switch.
    EXPECT_EQ(ticker.ticks, before + 4);
    EXPECT_EQ(SceneObject::Find("KeeperChild"), &child);
    // The survivors' scene is not counted among the loaded ones.
    EXPECT_EQ(Scenes::LoadedCount(), 1);

    MoveToActiveScene(keeper);
    EXPECT_EQ(keeper.Scene(), Scenes::Active());
    // Moving the root back ends its protection, so the next load destroys it. The handle can be
    // tested after that, while the plain reference cannot.
    Ref<SceneObject> handle = keeper;
    Scenes::Load("Third");
    Frames(3);
    EXPECT_TRUE(handle == nullptr);
}

TEST_F(SceneLoadTest, SecondCopyOfASurvivorIsNotMerged) {
    Scenes::Register("WithManager", [] {
        SceneObject& m = SceneObject::Create("Manager");
        KeepAcrossLoads(m);  // during the build: refused, the scene is not loaded yet
    });
    LogCapture capture;
    ASSERT_TRUE(Engine::Instance().Boot("WithManager"));
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    KeepAcrossLoads(*SceneObject::Find("Manager"));
    // Builds the same scene again while the first Manager survives. Objects are not matched by
    // name, so both remain.
    Scenes::Load("WithManager");
    Frames(3);
    KeepAcrossLoads(*SceneObject::Find("Manager"));
    int managers = 0;
    SceneObject::VisitAll(false, [&managers](SceneObject& o) {
        managers += o.Name() == "Manager" ? 1 : 0;
        return true;
    });
    EXPECT_EQ(managers, 2);
}

class FailingSource : public SceneSource {
public:
    bool HasScene(std::string_view name) const override { return name == "Broken" || name == "FromSource"; }
    bool BuildScene(std::string_view name) override {
        // Created before the failure is reported, so the test can see whether a half-built scene
        // leaves objects behind.
        SceneObject::Create("Partial");
        if (name == "Broken") {
            Log::PlatformError("scenes/Broken.json: object \"Partial\": field \"speed\": expected a number");
            return false;
        }
        return true;
    }
};

TEST_F(SceneLoadTest, SceneSourcesBuildScenesAndFailuresLeaveTheOldScene) {
    FailingSource source;
    Scenes::AddSource(source);
    ASSERT_TRUE(Engine::Instance().Boot());
    LogCapture capture;
    SceneLoad& broken = Scenes::LoadAsync("Broken");
    Frames(4);
    // A failed build still finishes its load, so IsDone alone does not mean that the scene
    // changed.
    EXPECT_TRUE(broken.IsDone());
    EXPECT_EQ(Scenes::Active().Name, "First");
    EXPECT_EQ(SceneObject::Find("Partial"), nullptr);
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Error, "could not be built"));
    Scenes::Load("FromSource");
    Frames(3);
    EXPECT_EQ(Scenes::Active().Name, "FromSource");
    // A scene that comes from a source and is not in the build list has index -1.
    EXPECT_EQ(Scenes::Active().BuildIndex, -1);
    EXPECT_NE(SceneObject::Find("Partial"), nullptr);
    // The source is a local object, so it is taken out before it goes out of scope.
    Scenes::RemoveSource(source);
}

}  // namespace
}  // namespace tako::test
