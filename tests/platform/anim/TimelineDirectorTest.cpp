/*
 * Drives TimelineDirector through whole engine frames and checks when a timeline is evaluated, at
 * which time and against which bound object. On each evaluation the mixer of the cue track adds a
 * line to a trace with the playback time, the bound object and a 1 or 0 per clip, and it sets the
 * clip's trigger on the bound Animator. Tests then compare the trace and the animator's state. The
 * engine, the timeline registry and the trace pointer are global, so the fixture sets them up and
 * clears them around each test.
 */
#include "platform/anim/TimelineDirector.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/anim/AnimTypes.h"
#include "platform/anim/AnimationAssets.h"
#include "platform/anim/Animator.h"
#include "platform/anim/TimelineRegistry.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"

namespace tako {
namespace {

struct CueBehaviour : ClipBehaviourOf<CueBehaviour> {
    std::string Trigger;
    bool IsExecuted = false;
    // Ties field names to members, which lets the JSON template {"Trigger": "go"} in the content
    // test fill the behaviour.
    static void Fields(FieldList<CueBehaviour>& f) {
        f.Add("Trigger", &CueBehaviour::Trigger);
        f.Add("IsExecuted", &CueBehaviour::IsExecuted);
    }
};
struct CueAsset : ClipAssetOf<CueBehaviour> {};

// Global because the tests never create the mixer themselves and so cannot hand it a trace. It
// points into the running fixture and is null otherwise.
std::vector<std::string>* gTrace = nullptr;

// Fires its clips' triggers once each on the bound object's animator and traces every evaluation.
struct CueMixer : MixerBehaviour {
    void ProcessFrame(const TrackBinding& binding, std::span<const MixerInput> inputs) override {
        // to_string writes six decimals, so the first four characters of 0.200000 are 0.20. This
        // holds for times from 0 to below 10.
        std::string line = "t=" + std::to_string(Playback().Time()).substr(0, 4);
        line += binding.Object() ? " on " + binding.Object()->Name() : " unbound";
        for (const MixerInput& in : inputs) {
            auto& cue = in.As<CueBehaviour>();
            line += in.Weight > 0.0f ? " 1" : " 0";
            // IsExecuted limits the cue to one firing. Without it each frame inside the clip would
            // set the trigger again, also after the animator had used it up.
            if (in.Weight > 0.0f && !cue.IsExecuted) {
                cue.IsExecuted = true;
                // The cue already counts as executed here, so if the binding yields no Animator
                // the trigger is skipped and not tried again.
                if (Animator* animator = binding.As<Animator>()) animator->SetTrigger(cue.Trigger);
            }
        }
        if (gTrace) gTrace->push_back(line);
    }
};
struct CueTrack : TrackOf<CueAsset, CueMixer, TrackBindingKind::Object> {};

class Watcher : public Component {
    TAKO_COMPONENT(Watcher, Component)
public:
    // Either hook may stay empty. It is tested before the call because calling an empty
    // std::function throws.
    std::function<void()> OnUpdate;
    std::function<void()> OnLateUpdate;
    void Update() override {
        if (OnUpdate) OnUpdate();
    }
    void LateUpdate() override {
        if (OnLateUpdate) OnLateUpdate();
    }
};

class TimelineDirectorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterCoreTypes();
        RegisterAnimTypes();
    }
    void SetUp() override {
        Engine::Instance().Reset();
        gTrace = &trace;
        // Registered for each test and not once per suite, because TearDown clears the registry.
        TAKO_REGISTER_TIMELINE_TRACK(CueTrack);
        TAKO_REGISTER_TIMELINE_CLIP(CueAsset);
    }
    void TearDown() override {
        Engine::Instance().Reset();
        // The fixture owns the vector and is destroyed after TearDown, so the pointer must not
        // outlive this call.
        gTrace = nullptr;
        TimelineRegistry::Clear();
    }

    // One cue track: "go" over [0.2, 0.4).
    static std::shared_ptr<TimelineAsset> CueTimeline() {
        auto asset = std::make_shared<TimelineAsset>("cues");
        auto& track = asset->AddTrack<CueTrack>("cues");
        auto cue = std::make_unique<CueAsset>();
        cue->Template.Trigger = "go";
        // Start 0.2 and duration 0.2 put the end of the clip, and with it the end of the timeline,
        // at 0.4. The track takes over the clip asset.
        track.AddClip(0.2, 0.2, std::move(cue), "go");
        return asset;
    }
    static void Frame(double dt) { Engine::Instance().Frame(dt); }

    std::vector<std::string> trace;
};

TEST_F(TimelineDirectorTest, PlayOnStartEvaluatesFromZeroThenAddsTheFrameTime) {
    LogCapture capture;
    SceneObject& o = SceneObject::Create("Cutscene");
    TimelineDirector& d = o.AddComponent<TimelineDirector>();
    d.SetAsset(CueTimeline());
    // The first frame evaluates at 0 and does not add its own 0.1. Later frames add theirs first,
    // which gives 0.10 and 0.20, and the cue becomes active in the third frame because its start
    // is inclusive.
    Frame(0.1);
    Frame(0.1);
    Frame(0.1);
    EXPECT_EQ(trace, (std::vector<std::string>{"t=0.00 unbound 0", "t=0.10 unbound 0", "t=0.20 unbound 1"}));
    EXPECT_TRUE(d.IsPlaying());
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "TimelineDirector on \"Cutscene\": track 0 (\"cues\") has no binding",
                                 LogSource::Platform));
    // 0.2 + 1.0 would pass the end, so the time is held at the duration of 0.4.
    Frame(1.0);
    EXPECT_DOUBLE_EQ(d.Time(), 0.4) << "held at the end";
}

TEST_F(TimelineDirectorTest, WithoutPlayOnStartNothingRunsUntilPlay) {
    SceneObject& o = SceneObject::Create("Cutscene");
    TimelineDirector& d = o.AddComponent<TimelineDirector>();
    d.SetPlayOnStart(false);
    d.SetAsset(CueTimeline());
    Frame(0.1);
    EXPECT_TRUE(trace.empty());
    // A time set before Play is where playback begins. The first frame evaluates at exactly 0.3,
    // inside the clip, without adding 0.1.
    d.SetTime(0.3);
    d.Play();
    Frame(0.1);
    EXPECT_EQ(trace, (std::vector<std::string>{"t=0.30 unbound 1"}));
}

TEST_F(TimelineDirectorTest, TimelinesRunAfterUpdateAndBeforeTheAnimators) {
    SceneObject& target = SceneObject::Create("Friend");
    Animator& animator = target.AddComponent<Animator>();
    animator.SetController(AnimatorController::Parse(R"({
      "parameters": [{"name": "go", "kind": "trigger"}],
      "states": [{"name": "Wait"}, {"name": "Gone"}],
      "transitions": [{"from": "Wait", "to": "Gone", "conditions": [{"parameter": "go"}]}]})", "test"));
    SceneObject& o = SceneObject::Create("Cutscene");
    TimelineDirector& d = o.AddComponent<TimelineDirector>();
    d.SetAsset(CueTimeline());
    d.SetBinding(0, &target);
    // Starting at 0.2 makes the cue active in the very first frame, so one Frame is enough to see
    // the whole order.
    d.SetTime(0.2);

    Watcher& w = o.AddComponent<Watcher>();
    std::vector<std::string> seen;
    // The trace size tells whether the timeline has run yet. Update sees 0 lines and the state
    // Wait, LateUpdate sees 1 line and Gone. If animators ran before timelines, the trigger would
    // still be waiting and LateUpdate would see Wait.
    w.OnUpdate = [&] { seen.push_back("update " + animator.CurrentState().Name + " " + std::to_string(trace.size())); };
    w.OnLateUpdate = [&] { seen.push_back("late " + animator.CurrentState().Name + " " + std::to_string(trace.size())); };
    Frame(0.1);
    EXPECT_EQ(seen, (std::vector<std::string>{"update Wait 0", "late Gone 1"}));
    EXPECT_EQ(trace, std::vector<std::string>{"t=0.20 on Friend 1"});
}

TEST_F(TimelineDirectorTest, DisabledOrInactiveDirectorsDoNotEvaluate) {
    SceneObject& o = SceneObject::Create("Cutscene");
    TimelineDirector& d = o.AddComponent<TimelineDirector>();
    d.SetAsset(CueTimeline());
    Frame(0.1);
    d.SetEnabled(false);
    Frame(0.1);
    o.SetActive(false);
    d.SetEnabled(true);
    Frame(0.1);
    // Only the first of the three frames was evaluated: the second found the director disabled,
    // the third found its object inactive.
    EXPECT_EQ(trace.size(), 1u);
    EXPECT_DOUBLE_EQ(d.Time(), 0.0);
    o.SetActive(true);
    // The director resumes and does not start over: it adds 0.1 to the kept time of 0, where a
    // restart would have traced t=0.00 again.
    Frame(0.1);
    EXPECT_EQ(trace.back(), "t=0.10 unbound 0") << "playing state and time were kept";
}

TEST_F(TimelineDirectorTest, BindingToADestroyedObjectReadsNull) {
    SceneObject& target = SceneObject::Create("Target");
    SceneObject& o = SceneObject::Create("Cutscene");
    TimelineDirector& d = o.AddComponent<TimelineDirector>();
    d.SetAsset(CueTimeline());
    // The binding is made through a component, yet it can be read back as the object, as its
    // transform or as a component type.
    d.SetBinding(0, &target.GetTransform());
    EXPECT_EQ(d.Binding(0).Object(), &target);
    EXPECT_EQ(d.Binding(0).GetTransform(), &target.GetTransform());
    EXPECT_EQ(d.Binding(0).As<Transform>(), &target.GetTransform());
    Frame(0.1);
    // The director is not told about the destruction. The binding itself must notice it, so that
    // the next evaluation runs unbound.
    Destroy(target);
    Frame(0.1);
    EXPECT_FALSE(d.Binding(0).IsSet());
    EXPECT_EQ(trace.back(), "t=0.10 unbound 0");
}

TEST_F(TimelineDirectorTest, AuthoredFieldsAndContentLoading) {
    namespace fs = std::filesystem;
    // The clock value in the name keeps this run apart from folders that other runs may have left
    // in the temporary directory.
    const fs::path root = fs::temp_directory_path() /
                          ("tako-anim-content-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(root / "timelines");
    fs::create_directories(root / "anim" / "clips");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before anything loads them.
    std::ofstream(root / "timelines" / "Cues.json") << R"({"tracks": [{"kind": "CueTrack", "clips": [
        {"start": 0, "duration": 1, "asset": {"kind": "CueAsset", "template": {"Trigger": "go"}}}]}]})";
    std::ofstream(root / "anim" / "clips" / "Shared.json") << R"({"name": "Shared", "length": 2})";
    std::ofstream(root / "anim" / "Marker.json") << R"({"parameters": [{"name": "go", "kind": "trigger"}],
        "clips": ["anim/clips/Shared"], "states": [{"name": "S", "clip": "Shared"}]})";
    Resources::SetContentRoot(root);
    // Assets already cached would hide the files just written, so the cache is emptied before the
    // first load.
    AnimationAssets::Clear();

    const TypeInfo& type = TimelineDirector::StaticTypeInfo();
    for (const char* name : {"Asset", "PlayOnStart", "EndMode", "Bindings"}) {
        EXPECT_NE(type.FindField(name), nullptr) << name;
    }
    EXPECT_EQ(type.FindField("EndMode")->enumNames, (std::vector<std::string>{"Hold", "Loop"}));

    SceneObject& o = SceneObject::Create("Cutscene");
    TimelineDirector& d = o.AddComponent<TimelineDirector>();
    d.SetAssetPath("timelines/Cues");
    ASSERT_NE(d.Asset(), nullptr);
    // This compares pointers and not contents, so a second load of the same path must return the
    // very same asset.
    EXPECT_EQ(d.Asset(), AnimationAssets::LoadTimeline("timelines/Cues")) << "loaded once and shared";
    EXPECT_DOUBLE_EQ(d.Duration(), 1.0);

    Animator& a = o.AddComponent<Animator>();
    a.SetControllerPath("anim/Marker");
    ASSERT_NE(a.Controller(), nullptr);
    // The controller file names the clip only by its path, so a length of 2 shows that the
    // separate clip file was found and read.
    EXPECT_EQ(a.Clips().at(0).Length, 2.0f);

    // The content root and the cache are reset before the folder is deleted, so later tests do not
    // inherit a root that no longer exists.
    Resources::Reset();
    AnimationAssets::Clear();
    fs::remove_all(root);
}

}  // namespace
}  // namespace tako
