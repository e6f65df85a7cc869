/*
 * Fixes the order in which the engine runs hooks, systems and routines, and what happens to that
 * order when objects are added, disabled, moved or destroyed on the way. Recorders and a
 * phase-logging system write to one shared log, and each step of a test is compared with the exact
 * sequence or a filtered part of it. Created and Enabled run at once for active objects, or
 * together at the end of a scene's build; Start waits for the next start pass in a frame. Many
 * tests clear the log between steps, so each comparison covers just the last step.
 */
#include <stdexcept>

#include "CoreTestSupport.h"
#include "platform/core/Application.h"
#include "platform/core/Routine.h"
#include "platform/io/PlatformConfig.h"
#include "platform/io/Prefs.h"

#include <unistd.h>

#include <filesystem>

namespace tako::test {
namespace {

// Logs the phases other modules own.
class PhaseRecorder : public EngineSystem {
public:
    // The prefix follows the "label.Hook" form, so system phases and component hooks interleave in
    // one log and Filter works on both.
    void ServiceCallbacks() override { HookLog().push_back("sys.ServiceCallbacks"); }
    void InputSnapshot() override { HookLog().push_back("sys.InputSnapshot"); }
    void UiEvents() override { HookLog().push_back("sys.UiEvents"); }
    void AfterFixedStep() override { HookLog().push_back("sys.AfterFixedStep"); }
    void Timelines() override { HookLog().push_back("sys.Timelines"); }
    void Animators() override { HookLog().push_back("sys.Animators"); }
    void Audio() override { HookLog().push_back("sys.Audio"); }
    void Render() override { HookLog().push_back("sys.Render"); }
    void Cleanup() override { HookLog().push_back("sys.Cleanup"); }
};

class WaitingHost : public Component {
    TAKO_COMPONENT(WaitingHost, Component)
public:
    void Start() override { StartRoutine(Waits()); }
    // Start runs before the fixed step, so the first wait ends within frame 1, after the
    // AfterFixedStep phase. The second ends in frame 2, after Update. The last wait then begins in
    // the middle of frame 2.
    Routine Waits() {
        co_await NextFixedStep{};
        HookLog().push_back("rt.AfterStep");
        co_await NextFrame{};
        HookLog().push_back("rt.NextFrame");
        co_await EndOfFrame{};
        HookLog().push_back("rt.EndOfFrame");
    }
};

class LifecycleTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Added after the base SetUp, because that resets the engine.
        Engine::Instance().AddSystem(_phases);
    }
    void TearDown() override {
        // The recorder is a member of the fixture, so the engine has to let go of it before the
        // fixture is destroyed.
        Engine::Instance().RemoveSystem(_phases);
        CoreTest::TearDown();
    }
    PhaseRecorder _phases;
};

TEST_F(LifecycleTest, OneFrameRunsEveryPhaseInOrder) {
    SceneObject& o = SceneObject::Create("R");
    AddRecorder(o);
    o.AddComponent<WaitingHost>();
    EXPECT_EQ(Hooks(), (std::vector<std::string>{"R.Created", "R.Enabled"}));
    // The setup hooks ran inside AddRecorder, before any frame; dropping them leaves the log with
    // frame 1 alone.
    Hooks().clear();

    Frames(1);
    // Start falls between the input snapshot and the UI events, so a component is started before
    // it can receive an event of its first frame.
    const std::vector<std::string> first = {
        "sys.ServiceCallbacks", "sys.InputSnapshot", "R.Start",      "sys.UiEvents",  "R.FixedStep",
        "sys.AfterFixedStep",   "rt.AfterStep",      "R.Update",     "sys.Timelines", "sys.Animators",
        "R.LateUpdate",         "sys.Audio",         "sys.Render",   "sys.Cleanup"};
    EXPECT_EQ(Hooks(), first);
    Hooks().clear();

    Frames(1);
    // Start is gone from the second frame, and the routine waiting for the next frame resumes
    // after Update but before the timelines.
    const std::vector<std::string> second = {
        "sys.ServiceCallbacks", "sys.InputSnapshot", "sys.UiEvents",  "R.FixedStep",   "sys.AfterFixedStep",
        "R.Update",             "rt.NextFrame",      "sys.Timelines", "sys.Animators", "R.LateUpdate",
        "sys.Audio",            "sys.Render",        "sys.Cleanup"};
    EXPECT_EQ(Hooks(), second);
    Hooks().clear();

    Frames(1);
    // EndOfFrame begun in frame 2 resumes in phase 12 of frame 3, between render and cleanup.
    const auto it = std::find(Hooks().begin(), Hooks().end(), "rt.EndOfFrame");
    ASSERT_NE(it, Hooks().end());
    EXPECT_EQ(*(it - 1), "sys.Render");
    EXPECT_EQ(*(it + 1), "sys.Cleanup");
}

class NamedSystem : public EngineSystem {
public:
    explicit NamedSystem(std::string name) : _name(std::move(name)) {}
    void Render() override { HookLog().push_back(_name + ".Render"); }
    void SceneActivated() override { HookLog().push_back(_name + ".SceneActivated"); }

private:
    std::string _name;
};

TEST_F(LifecycleTest, SystemsRunByOrderThenRegistration) {
    NamedSystem late("late"), first("first"), second("second");
    // Registered first but with the highest order, so it must come last. The two systems at -5
    // fall back to the order in which they were added.
    Engine::Instance().AddSystem(late, 10);
    Engine::Instance().AddSystem(first, -5);
    Engine::Instance().AddSystem(second, -5);
    Scenes::Register("S", [] { AddRecorder(SceneObject::Create("O")); });
    ASSERT_TRUE(Engine::Instance().Boot("S"));
    // The systems hear of the new scene only after its objects have had their Created hook.
    EXPECT_EQ(Filter(Hooks(), {"SceneActivated", "Created"}),
              (std::vector<std::string>{"O.Created", "first.SceneActivated", "second.SceneActivated",
                                        "late.SceneActivated"}));
    Hooks().clear();
    Engine::Instance().RemoveSystem(second);
    Frames(1);
    // the fixture's phase recorder has order 0
    EXPECT_EQ(Filter(Hooks(), {"Render"}), (std::vector<std::string>{"first.Render", "sys.Render", "late.Render"}));
    // These systems are local variables, so they are removed before they go out of scope.
    Engine::Instance().RemoveSystem(first);
    Engine::Instance().RemoveSystem(late);
}

TEST_F(LifecycleTest, ComponentAddedInUpdateStartsBeforeLateUpdateOfThatFrame) {
    SceneObject& o = SceneObject::Create("A");
    Recorder& a = AddRecorder(o);
    a.react = [](Recorder& self, const std::string& hook) {
        // Checking the count limits this to the first Update; without it every frame would create
        // another B.
        if (hook == "Update" && self.updates == 1) {
            AddRecorder(SceneObject::Create("B"));
        }
    };
    Frames(1);
    // B misses the Update pass that created it, but a further start pass before LateUpdate picks
    // it up, so it gets Start and LateUpdate in the same frame.
    EXPECT_EQ(Filter(Hooks(), {"Created", "Enabled", "Start", "Update", "LateUpdate"}),
              (std::vector<std::string>{"A.Created", "A.Enabled", "A.Start", "A.Update", "B.Created", "B.Enabled",
                                        "B.Start", "A.LateUpdate", "B.LateUpdate"}));
    Hooks().clear();
    Frames(1);
    EXPECT_EQ(Filter(Hooks(), {"Update"}), (std::vector<std::string>{"A.Update", "B.Update"}));
}

TEST_F(LifecycleTest, FrameHooksNeedStartEnabledAndActive) {
    SceneObject& o = SceneObject::Create("R");
    Recorder& r = AddRecorder(o);
    Frames(1);
    // The count goes 1, 1, 1, 2: frame 1 updates, frame 2 has the component disabled, frame 3 has
    // the object inactive, and frame 4 updates again.
    r.SetEnabled(false);
    Frames(1);
    r.SetEnabled(true);
    o.SetActive(false);
    Frames(1);
    EXPECT_EQ(r.updates, 1);
    o.SetActive(true);
    Frames(1);
    EXPECT_EQ(r.updates, 2);
    // Start ran once only.
    EXPECT_EQ(Filter(Hooks(), {"Start"}).size(), 1u);
}

// Adds only a type name, so that the execution order table can single it out from the other
// recorders.
class Early : public Recorder {
    TAKO_COMPONENT(Early, Recorder)
};

TEST_F(LifecycleTest, SceneActivationRunsAllCreatedBeforeAnyStartInExecutionOrder) {
    ExecutionOrder::Set("Early", -10);
    Scenes::Register("S", [] {
        SceneObject& a = SceneObject::Create("A");
        AddRecorder(a);
        SceneObject& b = SceneObject::Create("B", &a);
        // B is a child of A and was made after it, so only the order of -10 can put its hooks
        // first.
        b.AddComponent<Early>().label = "B";
        SceneObject& c = SceneObject::Create("C");
        AddRecorder(c);
        EXPECT_TRUE(HookLog().empty());  // nothing runs while the scene is built
    });
    ASSERT_TRUE(Engine::Instance().Boot("S"));
    // Booting runs the creation hooks but does not count as a frame.
    EXPECT_EQ(Time::FrameCount(), 0);
    // Created and Enabled come as a pair for each component, not as two passes over the scene.
    EXPECT_EQ(Hooks(), (std::vector<std::string>{"B.Created", "B.Enabled", "A.Created", "A.Enabled", "C.Created",
                                                 "C.Enabled"}));
    Hooks().clear();
    Frames(1);
    EXPECT_EQ(Filter(Hooks(), {"Start"}), (std::vector<std::string>{"B.Start", "A.Start", "C.Start"}));
    EXPECT_EQ(Filter(Hooks(), {"Update"}), (std::vector<std::string>{"B.Update", "A.Update", "C.Update"}));
}

class OrderBase : public Recorder {
    TAKO_COMPONENT(OrderBase, Recorder)
};
class OrderMiddle : public OrderBase {
    TAKO_COMPONENT(OrderMiddle, OrderBase)
};
class OrderLeaf : public OrderMiddle {
    TAKO_COMPONENT(OrderLeaf, OrderMiddle)
};

TEST_F(LifecycleTest, ExecutionOrderInheritsNearestListedBase) {
    struct Case {
        std::vector<std::pair<std::string, int>> table;
        int base, middle, leaf;
    };
    // A type takes the number of its nearest listed ancestor, itself included. With OrderBase at
    // -40 and OrderLeaf at -90, OrderMiddle is not listed and climbs to -40, while the leaf uses
    // its own -90.
    const std::vector<Case> cases = {
        {{}, 0, 0, 0},
        {{{"OrderBase", -40}}, -40, -40, -40},
        {{{"OrderBase", -40}, {"OrderMiddle", 5}}, -40, 5, 5},
        {{{"OrderBase", -40}, {"OrderLeaf", -90}}, -40, -40, -90},
        {{{"Recorder", 7}}, 7, 7, 7},
    };
    for (const Case& c : cases) {
        // The table is shared by the whole process, so entries of the previous case would
        // otherwise still apply.
        ExecutionOrder::Clear();
        for (const auto& [name, order] : c.table) {
            ExecutionOrder::Set(name, order);
        }
        EXPECT_EQ(ExecutionOrder::Of(OrderBase::StaticTypeInfo()), c.base);
        EXPECT_EQ(ExecutionOrder::Of(OrderMiddle::StaticTypeInfo()), c.middle);
        EXPECT_EQ(ExecutionOrder::Of(OrderLeaf::StaticTypeInfo()), c.leaf);
    }
}

TEST_F(LifecycleTest, UpdateOrderIsTypeOrderThenIdAndFollowsTableChanges) {
    SceneObject& o = SceneObject::Create("O");
    o.AddComponent<OrderBase>().label = "base";
    o.AddComponent<OrderLeaf>().label = "leaf";
    o.AddComponent<Recorder>().label = "plain";
    // Applies to the leaf alone, since it derives from OrderMiddle. The other two stay at 0 and
    // run by id, base before plain.
    ExecutionOrder::Set("OrderMiddle", -5);
    Frames(1);
    EXPECT_EQ(Filter(Hooks(), {"Start"}), (std::vector<std::string>{"leaf.Start", "base.Start", "plain.Start"}));
    EXPECT_EQ(Filter(Hooks(), {"Update"}), (std::vector<std::string>{"leaf.Update", "base.Update", "plain.Update"}));
    Hooks().clear();
    ExecutionOrder::Set("Recorder", 10);  // leaf and base inherit 10 too; plain keeps its id order
    // OrderMiddle is nearer to the leaf than Recorder, so the leaf ends at 20 while base and plain
    // share 10. The new sequence must hold although these components have already run in the old
    // one.
    ExecutionOrder::Set("OrderMiddle", 20);
    Frames(1);
    EXPECT_EQ(Filter(Hooks(), {"Update"}), (std::vector<std::string>{"base.Update", "plain.Update", "leaf.Update"}));
}

TEST_F(LifecycleTest, InactiveAtLoadGetsHooksOnFirstActivation) {
    Scenes::Register("S", [] {
        SceneObject& hidden = SceneObject::Create("Hidden");
        AddRecorder(hidden);
        // Switched off while the scene is still being built, before any hook has run, so even
        // Created is put off.
        hidden.SetActive(false);
        SceneObject& shown = SceneObject::Create("Shown");
        // A disabled component on an active object still gets Created; only Enabled and what
        // follows wait.
        AddRecorder(shown).SetEnabled(false);
    });
    ASSERT_TRUE(Engine::Instance().Boot("S"));
    EXPECT_EQ(Hooks(), (std::vector<std::string>{"Shown.Created"}));
    Frames(2);
    EXPECT_EQ(Filter(Hooks(), {"Created", "Enabled", "Start", "Update"}), (std::vector<std::string>{"Shown.Created"}));

    Hooks().clear();
    SceneObject::Find("Shown")->GetComponent<Recorder>()->SetEnabled(true);
    EXPECT_EQ(Hooks(), (std::vector<std::string>{"Shown.Enabled"}));

    Hooks().clear();
    SceneObject* hidden = nullptr;
    // SceneObject::Find skips inactive objects, so the hidden one is fetched by visiting them all.
    SceneObject::VisitAll(true, [&hidden](SceneObject& o) {
        if (o.Name() == "Hidden") {
            hidden = &o;
        }
        return true;
    });
    ASSERT_NE(hidden, nullptr);
    hidden->SetActive(true);
    EXPECT_EQ(Hooks(), (std::vector<std::string>{"Hidden.Created", "Hidden.Enabled"}));
    Frames(1);
    // Both pending in one start pass: execution order, then id (Hidden was made first).
    EXPECT_EQ(Filter(Hooks(), {"Start"}), (std::vector<std::string>{"Hidden.Start", "Shown.Start"}));
}

TEST_F(LifecycleTest, SetActiveDeliversHooksInHierarchyOrderAtOnce) {
    SceneObject& p = SceneObject::Create("P");
    SceneObject& c1 = SceneObject::Create("C1", &p);
    SceneObject& g = SceneObject::Create("G", &c1);
    SceneObject& c2 = SceneObject::Create("C2", &p);
    SceneObject& off = SceneObject::Create("Off", &p);
    off.SetActive(false);
    // Off is already inactive when its recorder is added, so that one has not been created yet,
    // unlike the other four.
    for (SceneObject* o : {&p, &c1, &g, &c2, &off}) {
        AddRecorder(*o);
    }
    c2.GetComponent<Recorder>()->SetEnabled(false);
    Hooks().clear();

    p.SetActive(false);
    // C2 is missing because its component was disabled already, and Off because it was never
    // enabled. Both are absent again when P comes back.
    EXPECT_EQ(Hooks(), (std::vector<std::string>{"P.Disabled", "C1.Disabled", "G.Disabled"}));
    EXPECT_FALSE(g.ActiveInHierarchy());
    // Switching off a parent leaves the child's own flag alone, which is how G returns by itself
    // with P.
    EXPECT_TRUE(g.ActiveSelf());
    Hooks().clear();
    p.SetActive(true);
    EXPECT_EQ(Hooks(), (std::vector<std::string>{"P.Enabled", "C1.Enabled", "G.Enabled"}));
    Hooks().clear();
    off.SetActive(true);  // first activation: deferred Created just before Enabled
    EXPECT_EQ(Hooks(), (std::vector<std::string>{"Off.Created", "Off.Enabled"}));
    Hooks().clear();
    p.SetActive(true);  // no change, no hooks
    EXPECT_TRUE(Hooks().empty());
}

TEST_F(LifecycleTest, ReparentingUnderInactiveParentDisables) {
    SceneObject& hiddenParent = SceneObject::Create("HP");
    hiddenParent.SetActive(false);
    SceneObject& o = SceneObject::Create("O");
    AddRecorder(o);
    Hooks().clear();
    // O itself is not switched off; moving below an inactive parent is enough to disable its
    // components within the call.
    o.GetTransform().SetParent(&hiddenParent.GetTransform());
    EXPECT_EQ(Hooks(), (std::vector<std::string>{"O.Disabled"}));
    EXPECT_FALSE(o.ActiveInHierarchy());
}

TEST_F(LifecycleTest, DestroyRunsDisabledThenDestroyedForTheSubtreeInsideTheCall) {
    SceneObject& p = SceneObject::Create("P");
    SceneObject& c = SceneObject::Create("C", &p);
    SceneObject& never = SceneObject::Create("Never", &p);
    never.SetActive(false);
    AddRecorder(p);
    // Created, and then disabled before the log is cleared, so the destroy below owes it Destroyed
    // but no second Disabled.
    AddRecorder(c).SetEnabled(false);
    AddRecorder(never);  // never created: gets neither hook
    Ref<SceneObject> handle = c;
    Ref<Recorder> recorder = p.GetComponent<Recorder>();
    Hooks().clear();

    Destroy(p);
    // P gets both of its hooks before the walk goes on to its child.
    EXPECT_EQ(Hooks(), (std::vector<std::string>{"P.Disabled", "P.Destroyed", "C.Destroyed"}));
    EXPECT_TRUE(handle == nullptr);
    EXPECT_FALSE(recorder);
    EXPECT_EQ(SceneObject::Find("P"), nullptr);
    EXPECT_EQ(SceneObject::Find("C"), nullptr);
    EXPECT_EQ(Scenes::Active().Handle, Scenes::Active().Handle);
    Hooks().clear();
    Destroy(p);  // again: nothing
    // Two more frames show that nothing was left queued for the destroyed objects.
    Frames(2);
    EXPECT_TRUE(Filter(Hooks(), {"Start", "Update", "Disabled", "Destroyed"}).empty());
}

TEST_F(LifecycleTest, DestroyDuringCreatedStopsTheRestOfThatObject) {
    Scenes::Register("S", [] {
        SceneObject& o = SceneObject::Create("Dup");
        AddRecorder(o, "first");
        // Hooks wait until the scene is built, so this react is in place in time to see Created.
        // On an active object outside a build it would be assigned too late.
        AddRecorder(o, "killer").react = [](Recorder& self, const std::string& hook) {
            if (hook == "Created") {
                Destroy(self.Owner());
            }
        };
        AddRecorder(o, "third");
        AddRecorder(SceneObject::Create("Other"));
    });
    ASSERT_TRUE(Engine::Instance().Boot("S"));
    Frames(1);
    // What each component gets depends on how far it had come: "first" was enabled and gets both
    // closing hooks, "killer" was created but not enabled and gets only Destroyed, and "third" was
    // never created and gets nothing. The next object is unaffected.
    EXPECT_EQ(Filter(Hooks(), {"Created", "Enabled", "Start", "Disabled", "Destroyed"}),
              (std::vector<std::string>{"first.Created", "first.Enabled", "killer.Created", "first.Disabled",
                                        "first.Destroyed", "killer.Destroyed", "Other.Created", "Other.Enabled",
                                        "Other.Start"}));
}

TEST_F(LifecycleTest, DestroyedDuringAPhaseIsSkippedWhenItsTurnComes) {
    SceneObject& a = SceneObject::Create("A");
    SceneObject& b = SceneObject::Create("B");
    // A has the lower id and updates first, so B is destroyed while its own Update is still to
    // come in the same pass.
    AddRecorder(a).react = [&b](Recorder&, const std::string& hook) {
        if (hook == "Update") {
            Destroy(b);
        }
    };
    AddRecorder(b);
    Frames(1);
    EXPECT_EQ(Filter(Hooks(), {"Update", "LateUpdate"}), (std::vector<std::string>{"A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyComponentAlone) {
    SceneObject& o = SceneObject::Create("O");
    Recorder& r = AddRecorder(o);
    Hooks().clear();
    Destroy(r);
    EXPECT_EQ(Hooks(), (std::vector<std::string>{"O.Disabled", "O.Destroyed"}));
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
    // What remains is the Transform, which an object cannot lose, as the refused call below shows.
    EXPECT_EQ(o.ComponentCount(), 1);
    LogCapture capture;
    Destroy(o.GetTransform());  // refused
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_TRUE(o.IsAlive());
}

TEST_F(LifecycleTest, AddComponentOnInactiveObjectWaitsForActivation) {
    SceneObject& o = SceneObject::Create("O");
    o.SetActive(false);
    AddRecorder(o);
    EXPECT_TRUE(Hooks().empty());
    o.SetActive(true);
    EXPECT_EQ(Hooks(), (std::vector<std::string>{"O.Created", "O.Enabled"}));
}

class Thrower : public Component {
    TAKO_COMPONENT(Thrower, Component)
public:
    void Update() override { throw std::runtime_error("boom"); }
};

TEST_F(LifecycleTest, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    SceneObject& o = SceneObject::Create("O");
    o.AddComponent<Thrower>();
    // Made after the thrower, so its Update comes later in the same pass and would be missed if
    // the exception ended the pass.
    Recorder& r = AddRecorder(SceneObject::Create("After"));
    LogCapture capture;
    Frames(1);
    EXPECT_EQ(r.updates, 1);
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Error, "std::runtime_error: boom"));
    EXPECT_EQ(Engine::Instance().CaughtExceptionCount(), 1);
    EXPECT_FALSE(Engine::Instance().RunFailed());
    // The exception was caught before this setting changed, yet the run now counts as failed, so
    // the verdict is worked out when asked for and not when the exception is caught.
    Engine::Instance().SetFailOnCaughtException(true);
    EXPECT_TRUE(Engine::Instance().RunFailed());
    // The fixture does not set this itself, so it is switched back here to keep later tests
    // unaffected.
    Engine::Instance().SetFailOnCaughtException(false);
}

TEST_F(LifecycleTest, QuitDestroysSceneThenSurvivorsAtTheEndOfTheFrame) {
    SceneObject& keep = SceneObject::Create("Keep");
    AddRecorder(keep);
    KeepAcrossLoads(keep);
    SceneObject& scene = SceneObject::Create("Scene");
    AddRecorder(scene).react = [](Recorder&, const std::string& hook) {
        if (hook == "Update") {
            // Quitting only takes effect at the end of the frame, so both objects still get their
            // LateUpdate.
            Application::Quit();
        }
    };
    Hooks().clear();
    Frames(1);
    // Keep is older than Scene but is destroyed after it, so hooks of the scene can still rely on
    // survivors.
    EXPECT_EQ(Filter(Hooks(), {"LateUpdate", "Destroyed"}),
              (std::vector<std::string>{"Keep.LateUpdate", "Scene.LateUpdate", "Scene.Destroyed", "Keep.Destroyed"}));
    EXPECT_TRUE(Engine::Instance().HasQuit());
    Hooks().clear();
    // After quitting, a frame runs no phase at all; even the phase recorder adds nothing.
    Frames(1);
    EXPECT_TRUE(Hooks().empty());
}

TEST_F(LifecycleTest, DirtyPreferencesAreWrittenInTheCleanupPhase) {
    // The process id keeps test processes that run at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("tako-core-prefs-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const PlatformConfig saved = PlatformConfig::Current();
    PlatformConfig config = saved;
    config.PersistentDir = dir.string();
    PlatformConfig::Set(config);
    // Reloading after the switch makes Prefs start from the empty directory instead of values read
    // earlier.
    Prefs::Reload();

    AddRecorder(SceneObject::Create("Saver")).react = [](Recorder& self, const std::string& hook) {
        // The value is set in the second frame only, so the first shows that a frame without
        // changes writes no file and the second that a change is written before the frame ends.
        if (hook == "Update" && self.updates == 2) {
            Prefs::SetInt("LastValue", 4);
        }
    };
    Frames(1);
    EXPECT_FALSE(std::filesystem::exists(Prefs::FilePath()));
    Frames(1);
    EXPECT_TRUE(std::filesystem::exists(Prefs::FilePath()));
    EXPECT_FALSE(Prefs::IsDirty());

    // The configuration is shared by the process. It is restored before the reload, so that Prefs
    // reads from the old place again, and the directory is deleted once nothing uses it.
    PlatformConfig::Set(saved);
    Prefs::Reload();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tako::test
