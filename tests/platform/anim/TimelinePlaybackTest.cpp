/*
 * Plays small timelines built from recording clips, tracks and mixers, and checks the times,
 * weights and behaviours that result. Evaluate reaches RecordMixer::ProcessFrame track by track;
 * that appends a Call to the log behind gLog and then runs the test's optional action, so a test
 * can change the playback in mid-evaluation. The two tracks of MakeAsset give calls in pairs,
 * track 0 first. The format tests parse JSON instead, which finds its types by name in a registry
 * that must be filled beforehand.
 */
#include "platform/anim/TimelinePlayback.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/TimelineRegistry.h"

namespace tako {
namespace {

enum class Mood { Calm, Busy };

// CopiedLabel is left out of Fields, so no template in JSON can set it; it shows whether
// Initialise ran. IsExecuted is false in a fresh copy and set by a test action, which tells a kept
// behaviour from a rebuilt one.
struct RecordBehaviour : ClipBehaviourOf<RecordBehaviour> {
    int Value = 0;
    bool IsExecuted = false;
    int CopiedLabel = 0;
    Vec3 Offset{};
    Mood Feeling = Mood::Calm;
    std::vector<int> Steps;
    static void Fields(FieldList<RecordBehaviour>& f) {
        f.Add("Value", &RecordBehaviour::Value);
        f.Add("IsExecuted", &RecordBehaviour::IsExecuted);
        f.Add("Offset", &RecordBehaviour::Offset);
        f.Enum("Feeling", &RecordBehaviour::Feeling, {"Calm", "Busy"});
        f.Add("Steps", &RecordBehaviour::Steps);
    }
};

struct RecordAsset : ClipAssetOf<RecordBehaviour> {
    int Label = 0;
    static void Fields(FieldList<RecordAsset>& f) { f.Add("Label", &RecordAsset::Label); }

protected:
    void Initialise(RecordBehaviour& b, const TimelineClip&) const override { b.CopiedLabel = Label; }
};

struct OtherBehaviour : ClipBehaviourOf<OtherBehaviour> {};
struct OtherAsset : ClipAssetOf<OtherBehaviour> {};

// One ProcessFrame call as the mixer saw it.
struct Call {
    int track;
    double time;
    std::vector<float> weights;
};

struct Log {
    std::vector<Call> calls;
    // Runs inside ProcessFrame, after the call is recorded.
    std::function<void(int track, TimelinePlayback&, std::span<const MixerInput>)> action;
};

// Mixers are made by their track, which has no handle to the test, so they find the log through
// this pointer. ProcessFrame does not check it for null: evaluate a timeline only between SetUp
// and TearDown.
Log* gLog = nullptr;

struct RecordMixer : MixerBehaviour {
    void ProcessFrame(const TrackBinding&, std::span<const MixerInput> inputs) override {
        // The time is read live from the playback, so a SetTime made by track 0's action already
        // shows in track 1's record. The weights belong to the evaluation and do not follow it.
        Call call{Track, Playback().Time(), {}};
        for (const MixerInput& in : inputs) call.weights.push_back(in.Weight);
        gLog->calls.push_back(call);
        if (gLog->action) gLog->action(Track, Playback(), inputs);
    }
    int Track = 0;
};

struct RecordTrack : TrackOf<RecordAsset, RecordMixer> {
    int Id = 0;
    static void Fields(FieldList<RecordTrack>& f) { f.Add("Id", &RecordTrack::Id); }
    std::unique_ptr<MixerBehaviour> CreateMixer(int inputCount) override {
        auto mixer = TrackOf::CreateMixer(inputCount);
        // The cast holds because TrackOf is given RecordMixer as its mixer type. Without the Id,
        // calls from both tracks would be recorded as track 0.
        static_cast<RecordMixer&>(*mixer).Track = Id;
        ++MixersMade;
        return mixer;
    }
    int MixersMade = 0;
};

class TimelinePlaybackTest : public ::testing::Test {
protected:
    void SetUp() override { gLog = &log; }
    void TearDown() override { gLog = nullptr; }

    // Track 0: [0, 1) [1, 2) [2.5, 3); track 1: [0.5, 1.5).
    std::shared_ptr<TimelineAsset> MakeAsset() {
        auto asset = std::make_shared<TimelineAsset>("test");
        auto& a = asset->AddTrack<RecordTrack>("a");
        a.Id = 0;
        // Label is 100 times the value, so a mixed-up copy shows: clip 1 has 11 and 1100. The last
        // clip ends at 2.5 + 0.5 = 3, the timeline's duration.
        for (auto [start, duration, value] : {std::tuple{0.0, 1.0, 10}, {1.0, 1.0, 11}, {2.5, 0.5, 12}}) {
            auto clip = std::make_unique<RecordAsset>();
            clip->Template.Value = value;
            clip->Label = value * 100;
            a.AddClip(start, duration, std::move(clip));
        }
        auto& b = asset->AddTrack<RecordTrack>("b");
        b.Id = 1;
        b.AddClip(0.5, 1.0, std::make_unique<RecordAsset>());
        return asset;
    }

    // Samples the weights at exactly `time` from a freshly built graph. An empty result means the
    // track was not processed, unlike zeros, which mean no clip was active.
    std::vector<float> WeightsAt(TimelinePlayback& p, double time, int track = 0) {
        log.calls.clear();
        p.SetTime(time);
        p.Stop();
        // Stop has rewound the time to 0, so it must be set again before Play.
        p.SetTime(time);
        p.Play();
        // The first evaluation after Play ignores its delta, so 0.5 has no effect: 0.999 is
        // sampled as 0.999, not 1.499.
        p.Evaluate(0.5);
        for (const Call& c : log.calls) {
            if (c.track == track) return c.weights;
        }
        return {};
    }

    Log log;
};

TEST_F(TimelinePlaybackTest, WeightsAreHalfOpenAndAdjacentClipsNeverBothOne) {
    TimelinePlayback p;
    p.SetAsset(MakeAsset());
    struct Case {
        double time;
        std::vector<float> weights;
    };
    // At 1.0 clip 0 has ended and clip 1 has begun, so there is no moment with both or neither.
    // 2.0 and 2.49 fall in the gap. The zeros at -0.1 show that a negative time is not pulled up
    // to 0, where clip 0 would be active.
    const Case cases[] = {
        {0.0, {1, 0, 0}},   {0.999, {1, 0, 0}}, {1.0, {0, 1, 0}},   {1.5, {0, 1, 0}},
        {2.0, {0, 0, 0}},   {2.49, {0, 0, 0}},  {2.5, {0, 0, 1}},   {2.999, {0, 0, 1}},
        {3.0, {0, 0, 0}},   {-0.1, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WeightsAt(p, c.time), c.weights) << "time " << c.time;
    }
    EXPECT_EQ(WeightsAt(p, 1.5, 1), std::vector<float>{0}) << "track b's clip ends at 1.5";
    EXPECT_EQ(WeightsAt(p, 0.5, 1), std::vector<float>{1});
}

TEST_F(TimelinePlaybackTest, FirstEvaluationUsesThePlayTimeLaterOnesAddDelta) {
    TimelinePlayback p;
    p.SetAsset(MakeAsset());
    p.Evaluate(0.1);
    EXPECT_TRUE(log.calls.empty()) << "not playing";
    p.SetTime(0.25);
    p.Play();
    p.Evaluate(0.1);
    p.Evaluate(0.1);
    p.Evaluate(0.2);
    // With two calls per evaluation, track 0 is at indices 0, 2 and 4. The times are 0.25 with the
    // first delta dropped, 0.25 + 0.1 = 0.35, then 0.35 + 0.2 = 0.55.
    ASSERT_EQ(log.calls.size(), 6u) << "both tracks, every evaluation";
    EXPECT_DOUBLE_EQ(log.calls[0].time, 0.25);
    EXPECT_EQ(log.calls[0].track, 0);
    EXPECT_EQ(log.calls[1].track, 1);
    EXPECT_NEAR(log.calls[2].time, 0.35, 1e-12);
    EXPECT_NEAR(log.calls[4].time, 0.55, 1e-12);
    EXPECT_NEAR(p.Time(), 0.55, 1e-12);

    // Pause keeps the time; the first evaluation after resuming adds nothing either.
    p.Pause();
    p.Evaluate(1.0);
    EXPECT_EQ(log.calls.size(), 6u);
    p.Play();
    p.Evaluate(1.0);
    EXPECT_NEAR(log.calls.back().time, 0.55, 1e-12);
}

TEST_F(TimelinePlaybackTest, TimeWrittenInsideProcessFrameIsTheBaseOfTheNextEvaluation) {
    TimelinePlayback p;
    p.SetAsset(MakeAsset());
    int evaluations = 0;
    log.action = [&](int track, TimelinePlayback& playback, std::span<const MixerInput>) {
        // For track 1 the && stops before the increment, so this counts evaluations rather than
        // calls and the jump happens once.
        if (track == 0 && evaluations++ == 0) playback.SetTime(1.0);  // jump to clip 1's start
    };
    p.Play();
    p.Evaluate(0.1);
    ASSERT_EQ(log.calls.size(), 2u);
    EXPECT_EQ(log.calls[0].weights, (std::vector<float>{1, 0, 0}));
    EXPECT_DOUBLE_EQ(log.calls[1].time, 1.0) << "the written value is visible at once";
    EXPECT_EQ(log.calls[1].weights, std::vector<float>{0})
        << "but the evaluation keeps the time it began with: track b's clip starts at 0.5";
    // The base is the written 1.0, giving 1.1 inside clip 1's range [1, 2). From the old time 0 it
    // would be 0.1, still in clip 0.
    p.Evaluate(0.1);
    EXPECT_NEAR(log.calls[2].time, 1.1, 1e-12);
    EXPECT_EQ(log.calls[2].weights, (std::vector<float>{0, 1, 0})) << "the jump lands inside the clip";
}

// Holding is what a playback does when SetEndMode is not called. The four evaluations run at 2.8,
// at 3.1 cut back to 3.0, and twice more at 3.0.
TEST_F(TimelinePlaybackTest, HoldStopsAtTheEndAndKeepsEvaluating) {
    TimelinePlayback p;
    p.SetAsset(MakeAsset());
    EXPECT_DOUBLE_EQ(p.Duration(), 3.0);
    p.SetTime(2.8);
    p.Play();
    for (int i = 0; i < 4; ++i) p.Evaluate(0.3);
    ASSERT_EQ(log.calls.size(), 8u) << "evaluation goes on every frame at the end";
    EXPECT_DOUBLE_EQ(log.calls[2].time, 3.0);
    EXPECT_DOUBLE_EQ(log.calls[6].time, 3.0);
    // Clip 2's range excludes its end, so a held timeline shows mixers a frame with no active clip
    // while the state remains playing.
    EXPECT_EQ(log.calls[6].weights, (std::vector<float>{0, 0, 0}));
    EXPECT_TRUE(p.IsPlaying());
}

TEST_F(TimelinePlaybackTest, LoopWrapsToTheStart) {
    TimelinePlayback p;
    p.SetAsset(MakeAsset());
    p.SetEndMode(TimelineEndMode::Loop);
    p.SetTime(2.75);
    p.Play();
    // Evaluated at 2.75, as Play drops this delta; the next call reaches 3.25, which wraps to
    // 0.25.
    p.Evaluate(0.5);
    p.Evaluate(0.5);
    EXPECT_NEAR(log.calls[2].time, 0.25, 1e-12);
    EXPECT_EQ(log.calls[2].weights, (std::vector<float>{1, 0, 0}));
    EXPECT_NEAR(p.Time(), 0.25, 1e-12);
    p.SetTime(3.0);
    p.Evaluate(0.0);
    EXPECT_NEAR(p.Time(), 0.0, 1e-12) << "exactly the duration wraps to 0";
    // SetTime during play does not make the next delta drop out as Play does, so all of 6.2 is
    // added. Taking off the duration just once would leave 6.1.
    p.SetTime(2.9);
    p.Evaluate(6.2);  // 9.1 -> 0.1 after three passes
    EXPECT_NEAR(p.Time(), 0.1, 1e-9);
}

TEST_F(TimelinePlaybackTest, BehavioursAreTemplateCopiesThatPersistUntilRebuilt) {
    TimelinePlayback p;
    auto asset = MakeAsset();
    p.SetAsset(asset);
    EXPECT_FALSE(p.HasGraph());
    log.action = [](int, TimelinePlayback&, std::span<const MixerInput> inputs) {
        for (const MixerInput& in : inputs) {
            if (in.Weight > 0.0f) in.As<RecordBehaviour>().IsExecuted = true;
        }
    };
    p.Play();
    ASSERT_TRUE(p.HasGraph());
    // Looks the behaviour up anew on each use, because Stop and a new asset replace the objects.
    // The unchecked cast relies on these tracks holding RecordAsset clips.
    auto behaviour = [&](int track, int clip) { return static_cast<RecordBehaviour*>(p.Behaviour(track, clip)); };
    EXPECT_EQ(behaviour(0, 1)->Value, 11);
    EXPECT_EQ(behaviour(0, 1)->CopiedLabel, 1100) << "the asset copies its own fields in";
    EXPECT_EQ(p.Mixer(0)->InputCount(), 3);
    EXPECT_EQ(p.Mixer(1)->InputCount(), 1);
    EXPECT_EQ(p.Behaviour(0, 3), nullptr);

    // Editing the template later does not reach the built behaviours.
    static_cast<RecordAsset&>(*asset->Tracks()[0]->Clips()[0].Asset).Template.Value = 99;
    p.Evaluate(0.0);
    EXPECT_TRUE(behaviour(0, 0)->IsExecuted);
    EXPECT_FALSE(behaviour(0, 1)->IsExecuted);
    EXPECT_EQ(behaviour(0, 0)->Value, 10);

    RecordBehaviour* first = behaviour(0, 0);
    p.Pause();
    p.Play();
    // 5.0 is past the last clip, so the action marks nothing here; the flag found true below must
    // be left from the earlier evaluation.
    p.SetTime(5.0);
    p.Evaluate(0.1);
    EXPECT_EQ(behaviour(0, 0), first) << "pause and play keep the graph";
    EXPECT_TRUE(first->IsExecuted);

    p.Stop();
    EXPECT_FALSE(p.HasGraph());
    EXPECT_EQ(p.Time(), 0.0) << "stop rewinds";
    p.Play();
    // Stop let go of the graph, so `first` must not be read any more. The flag is compared, not
    // the address, since a new behaviour may land in the same memory.
    EXPECT_FALSE(behaviour(0, 0)->IsExecuted) << "stop then play builds fresh behaviours";
    EXPECT_EQ(behaviour(0, 0)->Value, 99);

    p.Evaluate(0.0);
    EXPECT_TRUE(behaviour(0, 0)->IsExecuted);
    p.SetAsset(MakeAsset());
    EXPECT_TRUE(p.IsPlaying());
    EXPECT_FALSE(behaviour(0, 0)->IsExecuted) << "a new asset rebuilds at once while playing";
    // The counter belongs to the new asset's track, so 1 means the swap built its graph exactly
    // once.
    EXPECT_EQ(static_cast<RecordTrack&>(*p.Asset()->Tracks()[0]).MixersMade, 1);
}

TEST_F(TimelinePlaybackTest, StoppingFromAMixerEndsTheEvaluationSafely) {
    TimelinePlayback p;
    p.SetAsset(MakeAsset());
    log.action = [](int track, TimelinePlayback& playback, std::span<const MixerInput> inputs) {
        if (track == 0) {
            // The mixer running this action belongs to the graph that Stop lets go of, so it too
            // has to outlive the call.
            playback.Stop();
            // The behaviours of the evaluation in progress stay valid until it ends.
            EXPECT_EQ(inputs[0].As<RecordBehaviour>().Value, 10);
        }
    };
    p.Play();
    p.Evaluate(0.0);
    EXPECT_EQ(log.calls.size(), 1u) << "the tracks after the stop are not processed";
    EXPECT_FALSE(p.HasGraph());
    EXPECT_EQ(p.State(), TimelinePlayState::Stopped);
}

// With no asset there is no track 3 to look up, so the binding must come back unset and the
// duration as 0.
TEST_F(TimelinePlaybackTest, PlayWithoutAnAssetDoesNothing) {
    TimelinePlayback p;
    p.Play();
    EXPECT_EQ(p.State(), TimelinePlayState::Stopped);
    p.Evaluate(0.1);
    EXPECT_EQ(p.Duration(), 0.0);
    EXPECT_FALSE(p.Binding(3).IsSet());
}

// AddClip itself makes these checks, so no timeline or playback is needed. The track's duration is
// the clip's end, 2 + 3 = 5, not its length of 3.
TEST(TimelineTrack, RefusesClipsOfAnotherKindAndNegativeDurations) {
    RecordTrack track;
    EXPECT_THROW(track.AddClip(0, 1, std::make_unique<OtherAsset>()), std::invalid_argument);
    EXPECT_THROW(track.AddClip(0, -1, std::make_unique<RecordAsset>()), std::invalid_argument);
    EXPECT_THROW(track.AddClip(0, 1, nullptr), std::invalid_argument);
    track.AddClip(2, 3, std::make_unique<RecordAsset>(), "x");
    EXPECT_EQ(track.Duration(), 5.0);
}

// The registered names are the "kind" values in the JSON. OtherAsset is registered too, so that a
// RecordTrack refuses it for its type and not as an unknown kind. The registry is shared by the
// process, hence the clearing after each test.
class TimelineFormatTest : public ::testing::Test {
protected:
    void SetUp() override {
        TAKO_REGISTER_TIMELINE_TRACK(RecordTrack);
        TAKO_REGISTER_TIMELINE_CLIP(RecordAsset);
        TAKO_REGISTER_TIMELINE_CLIP(OtherAsset);
    }
    void TearDown() override { TimelineRegistry::Clear(); }
};

// The two clips cover both spellings of a value: Offset as an array or an x, y, z object, Feeling
// by name or number. The duration is the later end, 0 + 2 = 2, against 0.5 + 1.25 = 1.75 for the
// first clip.
TEST_F(TimelineFormatTest, ReadsTracksClipsAssetFieldsAndTemplates) {
    const auto asset = TimelineAsset::Parse(R"({
      "name": "Intro",
      "tracks": [
        {"kind": "RecordTrack", "name": "Main", "Id": 7, "clips": [
          {"start": 0.5, "duration": 1.25, "displayName": "first",
           "asset": {"kind": "RecordAsset", "Label": 3,
                     "template": {"Value": 4, "Offset": [1, 2, 3], "Feeling": "Busy", "Steps": [5, 6]}}},
          {"duration": 2, "asset": {"kind": "RecordAsset", "template": {"Offset": {"x": 1, "y": 0, "z": -1}, "Feeling": 0}}}
        ]},
        {"kind": "RecordTrack"}
      ]})", "timelines/Intro");
    EXPECT_EQ(asset->Name(), "Intro");
    ASSERT_EQ(asset->Tracks().size(), 2u);
    auto& track = static_cast<RecordTrack&>(*asset->Tracks()[0]);
    EXPECT_EQ(track.Name(), "Main");
    EXPECT_EQ(track.Id, 7);
    ASSERT_EQ(track.Clips().size(), 2u);
    const TimelineClip& first = track.Clips()[0];
    EXPECT_EQ(first.Start, 0.5);
    EXPECT_EQ(first.Duration, 1.25);
    EXPECT_EQ(first.DisplayName, "first");
    const auto& firstAsset = static_cast<const RecordAsset&>(*first.Asset);
    EXPECT_EQ(firstAsset.Label, 3);
    EXPECT_EQ(firstAsset.Template.Value, 4);
    EXPECT_EQ(firstAsset.Template.Offset, (Vec3{1, 2, 3}));
    EXPECT_EQ(firstAsset.Template.Feeling, Mood::Busy);
    EXPECT_EQ(firstAsset.Template.Steps, (std::vector<int>{5, 6}));
    const auto& secondAsset = static_cast<const RecordAsset&>(*track.Clips()[1].Asset);
    EXPECT_EQ(track.Clips()[1].Start, 0.0);
    EXPECT_EQ(secondAsset.Template.Offset, (Vec3{1, 0, -1}));
    EXPECT_EQ(secondAsset.Template.Feeling, Mood::Calm);
    EXPECT_DOUBLE_EQ(asset->Duration(), 2.0);
    EXPECT_TRUE(asset->Tracks()[1]->Clips().empty());
}

TEST_F(TimelineFormatTest, RejectsMalformedTimelines) {
    struct Case {
        const char* json;
        const char* fragment;
    };
    // Some fragments include the path to the bad value, such as tracks[0].Id, so the reported
    // position is tested too. The last case fixes an order: its OtherAsset clip sits on a track
    // that refuses that kind, yet the error names the template field, so the asset's fields are
    // read before the track sees the clip.
    const Case cases[] = {
        {R"({})", "missing \"tracks\""},
        {R"({"tracks": [{"kind": "Nope"}]})", "tracks[0].kind: unknown track kind \"Nope\""},
        {R"({"tracks": [{"kind": "RecordTrack", "Bogus": 1}]})", "unknown key \"Bogus\""},
        {R"({"tracks": [{"kind": "RecordTrack", "Id": "seven"}]})", "tracks[0].Id: expected an integer"},
        {R"({"tracks": [{"kind": "RecordTrack", "clips": [{"asset": {"kind": "RecordAsset"}}]}]})", "missing \"duration\""},
        {R"({"tracks": [{"kind": "RecordTrack", "clips": [{"duration": -1, "asset": {"kind": "RecordAsset"}}]}]})",
         "must not be negative"},
        {R"({"tracks": [{"kind": "RecordTrack", "clips": [{"duration": 1, "asset": {"kind": "Missing"}}]}]})",
         "unknown clip asset kind"},
        {R"({"tracks": [{"kind": "RecordTrack", "clips": [{"duration": 1, "asset": {"kind": "OtherAsset"}}]}]})",
         "does not take OtherAsset clips"},
        {R"({"tracks": [{"kind": "RecordTrack", "clips": [{"duration": 1, "asset": {"kind": "RecordAsset",
             "template": {"Feeling": "Angry"}}}]}]})", "template.Feeling: unknown value \"Angry\""},
        {R"({"tracks": [{"kind": "RecordTrack", "clips": [{"duration": 1, "asset": {"kind": "RecordAsset",
             "template": {"Offset": [1, 2]}}}]}]})", "expected 3 numbers"},
        {R"({"tracks": [{"kind": "RecordTrack", "clips": [{"duration": 1, "asset": {"kind": "OtherAsset",
             "template": {"Value": 1}}}]}]})", "no such field"},
    };
    for (const Case& c : cases) {
        try {
            TimelineAsset::Parse(c.json, "timelines/Bad");
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const AnimationFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace tako
