/*
 * Drives AudioSource through whole engine frames on a silent device and checks both sides: what
 * the source reports (IsPlaying, Time, OneShotCount, Volume) and what the device recorded in its
 * voices and event log. Play, Stop and SetClip show on the device at once, while changes of
 * volume, mute and loop wait for the audio phase of the next Frame. Playback time moves only in
 * frames, so a voice started in frame 0 first advances in frame 1. Tests read the log through
 * Events, whose exact order is part of what they check.
 */
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/io/Log.h"

namespace tako::test {
namespace {

// Runs test code in Update, between the start of a frame and its audio phase.
class UpdateHook : public Component {
    TAKO_COMPONENT(UpdateHook, Component)
public:
    std::function<void()> OnUpdate;
    void Update() override {
        if (OnUpdate) OnUpdate();
    }
};

class AudioSourceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterCoreTypes();
        RegisterAudioTypes();
    }
    // Events() is compared as a whole list, so each test needs an empty log and a frame counter at
    // 0. The null backend puts the system on the silent device that Device() reads.
    void SetUp() override {
        Engine::Instance().Reset();
        AudioSystem::Instance().SetBackend(nullptr);
        one = AudioClip::Make("one", 1.0);
        blip = AudioClip::Make("blip", 0.25);
    }
    // The engine is reset while one and blip still exist; they are destroyed with the fixture,
    // after this method. The build list is emptied so that the scenes of one test do not reach the
    // next.
    void TearDown() override {
        Engine::Instance().Reset();
        Scenes::SetBuildList({});
    }

    // Builds the path "Level/<name>", which is how the log names the source. The parent is there
    // for tests that deactivate or destroy it. A null clip means one, so a test that wants no clip
    // at all has to call SetClip(nullptr) itself.
    AudioSource& MakeSource(const std::string& name = "Speaker", AudioClip* clip = nullptr) {
        SceneObject& level = SceneObject::Create("Level");
        AudioSource& s = SceneObject::Create(name, &level).AddComponent<AudioSource>();
        s.SetClip(clip != nullptr ? clip : one.get());
        return s;
    }
    // Looked up on each call and not kept, because SetBackend swaps the device. Silent() is
    // dereferenced unchecked, so a silent backend must be in place.
    static SilentAudioBackend& Device() { return *AudioSystem::Instance().Silent(); }
    // With the default of 0.25 s the 1 s clip takes four frames. Quarters are exact in binary, so
    // the sums carry no rounding error.
    static void Frame(double dt = 0.25) { Engine::Instance().Frame(dt); }
    static void Frames(int n, double dt = 0.25) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }
    // The device log as "source clip Event", optionally with the frame in front.
    static std::vector<std::string> Events(bool withFrames = false) {
        // Entries keep the order of the log, so a comparison with this list also checks which
        // event came first.
        std::vector<std::string> out;
        for (const AudioLogEntry& e : Device().Log()) {
            out.push_back((withFrames ? std::to_string(e.frame) + " " : "") + e.source + " " + e.clip + " " +
                          AudioEventName(e.event));
        }
        return out;
    }

    std::unique_ptr<AudioClip> one;   // 1 s
    std::unique_ptr<AudioClip> blip;  // 0.25 s
};

// No frame runs in this test: each row acts on a fresh source in frame 0, and the results must be
// there as soon as the calls return.
TEST_F(AudioSourceTest, PlayOneShotStopAndIsPlayingRules) {
    // The last four fields are the state expected after act: IsPlaying, the number of one-shots
    // still sounding, the complete event log and the number of warnings.
    struct Case {
        const char* name;
        std::function<void(AudioSource&, AudioClip& blip)> act;
        bool playing;
        int oneShots;
        std::vector<std::string> events;
        int warnings;
    };
    // Start of an event text; a row adds clip and event, giving for instance "Level/Speaker one
    // Play".
    const std::string sp = "Level/Speaker ";
    // Event order matters in these rows: a second Play logs the Stop of the running clip before
    // the new Play, and Stop ends the own clip first and then the one-shots.
    const std::vector<Case> cases = {
        {"Play starts the own clip", [](AudioSource& s, AudioClip&) { s.Play(); }, true, 0, {sp + "one Play"}, 0},
        {"a one-shot is not IsPlaying", [](AudioSource& s, AudioClip& b) { s.PlayOneShot(&b); }, false, 1,
         {sp + "blip OneShot"}, 0},
        {"one-shots overlap",
         [](AudioSource& s, AudioClip& b) {
             // Each call gets a voice of its own, even for the same clip, so three calls leave
             // three one-shots and no Stop in the log.
             s.PlayOneShot(&b);
             s.PlayOneShot(&b, 0.5f);
             s.PlayOneShot(&b);
         },
         false, 3, {sp + "blip OneShot", sp + "blip OneShot", sp + "blip OneShot"}, 0},
        {"Play restarts", [](AudioSource& s, AudioClip&) { s.Play(); s.Play(); }, true, 0,
         {sp + "one Play", sp + "one Stop", sp + "one Play"}, 0},
        {"Play leaves one-shots alone", [](AudioSource& s, AudioClip& b) { s.PlayOneShot(&b); s.Play(); s.Play(); },
         true, 1, {sp + "blip OneShot", sp + "one Play", sp + "one Stop", sp + "one Play"}, 0},
        {"Stop ends the own clip and the one-shots",
         [](AudioSource& s, AudioClip& b) { s.Play(); s.PlayOneShot(&b); s.PlayOneShot(&b); s.Stop(); }, false, 0,
         {sp + "one Play", sp + "blip OneShot", sp + "blip OneShot", sp + "one Stop", sp + "blip Stop",
          sp + "blip Stop"},
         0},
        {"Stop on a quiet source", [](AudioSource& s, AudioClip&) { s.Stop(); }, false, 0, {}, 0},
        {"a new clip stops the old one", [](AudioSource& s, AudioClip& b) { s.Play(); s.SetClip(&b); }, false, 0,
         {sp + "one Play", sp + "one Stop"}, 0},
        {"disabling stops everything",
         [](AudioSource& s, AudioClip& b) {
             // Nothing calls Stop here; SetEnabled(false) alone has to end both voices, the own
             // clip first.
             s.Play();
             s.PlayOneShot(&b);
             s.SetEnabled(false);
         },
         false, 0, {sp + "one Play", sp + "blip OneShot", sp + "one Stop", sp + "blip Stop"}, 0},
        {"deactivating stops everything",
         [](AudioSource& s, AudioClip&) {
             // The parent is switched off, not the source's own object, so the change has to reach
             // the source down the hierarchy.
             s.Play();
             s.Owner().Parent()->SetActive(false);
         },
         false, 0, {sp + "one Play", sp + "one Stop"}, 0},
        {"no clip", [](AudioSource& s, AudioClip&) { s.SetClip(nullptr); s.Play(); s.PlayOneShot(nullptr); }, false, 0,
         {}, 2},
        {"disabled source",
         [](AudioSource& s, AudioClip& b) {
             // Disabling a quiet source logs no event. Play and PlayOneShot are then refused with
             // one warning each, which makes the two expected.
             s.SetEnabled(false);
             s.Play();
             s.PlayOneShot(&b);
         },
         false, 0, {}, 2},
        {"inactive object", [](AudioSource& s, AudioClip&) { s.Owner().SetActive(false); s.Play(); }, false, 0, {}, 1},
    };
    for (const Case& c : cases) {
        // The reset frees the previous row's source, and the new backend starts an empty log, so
        // rows cannot affect each other.
        Engine::Instance().Reset();
        AudioSystem::Instance().SetBackend(nullptr);
        AudioSource& s = MakeSource();
        // Created after MakeSource, so that only warnings raised by act are counted.
        LogCapture capture;
        c.act(s, *blip);
        EXPECT_EQ(s.IsPlaying(), c.playing) << c.name;
        EXPECT_EQ(s.OneShotCount(), c.oneShots) << c.name;
        EXPECT_EQ(Events(), c.events) << c.name;
        EXPECT_EQ(capture.Count(LogLevel::Warning), c.warnings) << c.name;
        // The device must agree with the source: one voice for the own clip if it plays, plus one
        // for each one-shot. Play, PlayOneShot, Play therefore leaves 1 + 1 = 2 voices, not 3.
        EXPECT_EQ(static_cast<int>(Device().Voices().size()), (c.playing ? 1 : 0) + c.oneShots) << c.name;
        if (c.playing) {
            EXPECT_EQ(s.Time(), 0.0f) << c.name;
        }
    }
}

// The expected log at the end depends on the exact frame of every call, so adding or moving a
// Frame() changes it.
TEST_F(AudioSourceTest, MuteSilencesOnlyVolumeReadsBackAndTimeGoesOn) {
    AudioSource& s = MakeSource();
    s.SetVolume(0.7f);
    s.Play();
    Frame();  // frame 1: 0.25 s
    s.SetMute(true);
    EXPECT_TRUE(s.Mute());
    EXPECT_FLOAT_EQ(s.Volume(), 0.7f);
    EXPECT_FALSE(Device().Voices()[0]->muted);  // reaches the device in the audio phase
    // The audio phase of this frame passes the mute on and still moves the clock, from 0.25 to 0.5
    // s. The volume stays at 0.7 because mute is a separate flag on the voice.
    Frame();  // frame 2
    EXPECT_TRUE(Device().Voices()[0]->muted);
    EXPECT_FLOAT_EQ(Device().Voices()[0]->volume, 0.7f);
    EXPECT_FLOAT_EQ(s.Volume(), 0.7f);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_FLOAT_EQ(s.Time(), 0.5f);

    // A one-shot on a muted source plays, silently.
    s.PlayOneShot(blip.get());
    EXPECT_EQ(s.OneShotCount(), 1);
    // Voices are in starting order, so index 1 is the one-shot. It is muted without a frame in
    // between, since a new voice starts with the source's current mute state; that is also why the
    // log has no Mute entry for blip.
    EXPECT_TRUE(Device().Voices()[1]->muted);
    Frame();  // frame 3
    s.SetMute(false);
    Frame();  // frame 4: the one-shot ended in frame 3, the own clip reaches its end now
    EXPECT_FLOAT_EQ(s.Volume(), 0.7f);
    // In frame 4 the Unmute comes before the End: settings reach the device before the clock takes
    // the clip from 0.75 to 1.0 s.
    const std::vector<std::string> expected = {
        "0 Level/Speaker one Play",     "2 Level/Speaker one Mute",  "2 Level/Speaker blip OneShot",
        "3 Level/Speaker blip End",     "4 Level/Speaker one Unmute", "4 Level/Speaker one End"};
    EXPECT_EQ(Events(true), expected);
}

TEST_F(AudioSourceTest, VolumeIsClampedAndOneShotsScaleIt) {
    struct Case {
        float set;
        float read;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Out-of-range values go to the nearer end, infinities included. NaN has no nearer end and
    // reads back as 0.
    const std::vector<Case> cases = {{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 1.0f},
                                     {2.0f, 1.0f},  {inf, 1.0f},  {-inf, 0.0f}, {std::nanf(""), 0.0f}};
    AudioSource& s = MakeSource();
    for (const Case& c : cases) {
        s.SetVolume(c.set);
        EXPECT_EQ(s.Volume(), c.read) << c.set;
    }

    // A one-shot's volume is the source volume times its scale, clamped to 0..1: 0.8 * 0.5 = 0.4,
    // 0.8 * 2 = 1.6 which becomes 1, and 0.8 * -1 which becomes 0.
    s.SetVolume(0.8f);
    s.Play();
    s.PlayOneShot(blip.get(), 0.5f);
    s.PlayOneShot(blip.get(), 2.0f);
    s.PlayOneShot(blip.get(), -1.0f);
    auto volumes = [] {
        std::vector<float> out;
        for (const auto* v : Device().Voices()) out.push_back(v->volume);
        return out;
    };
    EXPECT_EQ(volumes(), (std::vector<float>{0.8f, 0.4f, 1.0f, 0.0f}));
    s.SetVolume(0.4f);
    EXPECT_EQ(volumes(), (std::vector<float>{0.8f, 0.4f, 1.0f, 0.0f}));  // applied in the audio phase
    // 0.1 s is shorter than blip, so all four voices are still there to compare. The third is now
    // 0.4 * 2 = 0.8, which shows that the scale of 2 was kept and only the product is clamped.
    Frame(0.1);
    EXPECT_EQ(volumes(), (std::vector<float>{0.4f, 0.2f, 0.8f, 0.0f}));
}

TEST_F(AudioSourceTest, NonLoopingClipsEndAfterTheirLengthAtTheirPitch) {
    struct Case {
        double length;
        float pitch;
        double dt;
        int endFrame;  // -1: still playing after 40 frames
    };
    // A clip ends in the first frame in which the sum of dt * pitch reaches its length. For 0.3 s
    // that is 0.25 after frame 1 and 0.5 after frame 2, so it ends in frame 2. An empty clip still
    // lasts until frame 1, and at pitch 0 or -1 the end is not reached.
    const std::vector<Case> cases = {
        {1.0, 1.0f, 0.25, 4},  {1.0, 2.0f, 0.25, 2},   {1.0, 0.5f, 0.25, 8}, {0.3, 1.0f, 0.25, 2},
        {1.0, 1.0f, 0.125, 8}, {0.0, 1.0f, 0.25, 1},   {1.0, 0.0f, 0.25, -1}, {1.0, -1.0f, 0.25, -1},
        {1.0, 1.0f, 1.0, 3},  // frame times are clamped to 1/3 s
    };
    for (const Case& c : cases) {
        Engine::Instance().Reset();
        AudioSystem::Instance().SetBackend(nullptr);
        const std::unique_ptr<AudioClip> clip = AudioClip::Make("clip", c.length);
        AudioSource& s = MakeSource("Speaker", clip.get());
        s.SetPitch(c.pitch);
        s.Play();  // frame 0: time starts moving in frame 1
        const std::string label = std::to_string(c.length) + " s at pitch " + std::to_string(c.pitch) + ", dt " +
                                  std::to_string(c.dt);
        // Stops one frame short of the expected end, where the clip must still play; the single
        // Frame below must then end it. Together they pin the exact frame. With endFrame 1 no
        // frame runs first, so IsPlaying is checked right after Play.
        const int frames = c.endFrame < 0 ? 40 : c.endFrame - 1;
        for (int i = 0; i < frames; ++i) Frame(c.dt);
        EXPECT_TRUE(s.IsPlaying()) << label;
        if (c.endFrame < 0) continue;
        Frame(c.dt);
        EXPECT_FALSE(s.IsPlaying()) << label;
        // A finished source reads 0 and not its clip's length.
        EXPECT_EQ(s.Time(), 0.0f) << label;
        EXPECT_EQ(Events(true).back(), std::to_string(c.endFrame) + " Level/Speaker clip End") << label;
        EXPECT_TRUE(Device().Voices().empty()) << label;
        EXPECT_EQ(AudioSystem::Instance().PlayingSourceCount(), 0) << label;
    }
}

TEST_F(AudioSourceTest, TimeStartsInTheFrameAfterPlayWhereverPlayIsCalled) {
    AudioSource& s = MakeSource();
    UpdateHook& hook = s.Owner().AddComponent<UpdateHook>();
    int frame = 0;
    // The hook calls Play in Update, before the audio phase of the same frame. That phase must
    // leave the new voices at 0, just as if Play had been called between frames.
    hook.OnUpdate = [&] {
        if (++frame == 1) {
            s.Play();
            s.PlayOneShot(blip.get());
        }
    };
    Frame();
    EXPECT_EQ(s.Time(), 0.0f);
    EXPECT_EQ(s.OneShotCount(), 1);
    Frame();
    EXPECT_FLOAT_EQ(s.Time(), 0.25f);
    EXPECT_EQ(s.OneShotCount(), 0);  // 0.25 s one-shot: over in the first frame that moves it
    const std::vector<std::string> expected = {"1 Level/Speaker one Play", "1 Level/Speaker blip OneShot",
                                               "2 Level/Speaker blip End"};
    EXPECT_EQ(Events(true), expected);
}

TEST_F(AudioSourceTest, LoopingClipsWrapAndEndOnceLoopIsTurnedOff) {
    AudioSource& s = MakeSource();
    s.SetLoop(true);
    s.Play();
    // Six frames make 1.5 s, which wraps to 0.5 s. The wrap itself logs nothing: the list at the
    // end holds only Play and End.
    Frames(6);  // 1.5 s into a 1 s clip
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_FLOAT_EQ(s.Time(), 0.5f);
    ASSERT_EQ(Device().Voices().size(), 1u);
    EXPECT_TRUE(Device().Voices()[0]->loop);
    EXPECT_FLOAT_EQ(Device().Voices()[0]->position, 0.5f);  // the silent device keeps the same clock
    // Turning loop off does not cut the sound. The current pass runs on from 0.5 s through 0.75 in
    // frame 7 to its end in frame 8.
    s.SetLoop(false);
    Frame();  // 0.75
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_FALSE(Device().Voices()[0]->loop);
    Frame();  // reaches 1.0: over
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(Events(true), (std::vector<std::string>{"0 Level/Speaker one Play", "8 Level/Speaker one End"}));
}

TEST_F(AudioSourceTest, ADestroyedSourceStopsAtOnce) {
    struct Case {
        const char* name;
        std::function<void(AudioSource&)> destroy;
    };
    const std::vector<Case> cases = {
        {"its object", [](AudioSource& s) { Destroy(s.Owner()); }},
        {"the component", [](AudioSource& s) { Destroy(s); }},
        {"a parent", [](AudioSource& s) { Destroy(*s.Owner().Parent()); }},
    };
    for (const Case& c : cases) {
        Engine::Instance().Reset();
        AudioSystem::Instance().SetBackend(nullptr);
        AudioSource& s = MakeSource();
        s.SetLoop(true);
        s.Play();
        // Uses the 1 s clip because blip would already be over in frame 1, before the destruction
        // in frame 2.
        s.PlayOneShot(one.get());
        // The hook sits on a root object of its own, so it outlives all three ways of destroying
        // the source.
        SceneObject& other = SceneObject::Create("Other");
        UpdateHook& hook = other.AddComponent<UpdateHook>();
        // A value no correct run gives, so the check below also fails if the hook never reached
        // frame 2.
        std::size_t voicesAfter = 99;
        hook.OnUpdate = [&] {
            if (Time::FrameCount() != 2) return;
            c.destroy(s);
            // Read inside the same Update, right after the call: the voices must be gone already,
            // not at the end of the frame.
            voicesAfter = Device().Voices().size();
        };
        Frames(3);
        EXPECT_EQ(voicesAfter, 0u) << c.name;
        // Two Destroyed entries, one for the own clip and one for the one-shot; both name the clip
        // one.
        const std::vector<std::string> expected = {"0 Level/Speaker one Play", "0 Level/Speaker one OneShot",
                                                   "2 Level/Speaker one Destroyed", "2 Level/Speaker one Destroyed"};
        EXPECT_EQ(Events(true), expected) << c.name;
        EXPECT_EQ(AudioSystem::Instance().PlayingSourceCount(), 0) << c.name;
    }

    // Freed without hooks (engine reset): nothing keeps playing on the device.
    AudioSource& s = MakeSource();
    s.Play();
    Engine::Instance().Reset();
    EXPECT_TRUE(Device().Voices().empty());
    EXPECT_EQ(AudioSystem::Instance().PlayingSourceCount(), 0);
}

TEST_F(AudioSourceTest, SourcesOnSurvivorsKeepPlayingAcrossASceneLoad) {
    AudioClip* clip = one.get();
    Scenes::SetBuildList({"First", "Second"});
    Scenes::Register("First", [clip] {
        // Play on awake: starts when the scene activates.
        SceneObject& music = SceneObject::Create("SliderBGM");
        AudioSource& m = music.AddComponent<AudioSource>();
        m.SetClip(clip);
        m.SetLoop(true);
        // The counterpart to the music: it plays the same clip but is not kept, so the load has to
        // end it.
        SceneObject::Create("Local").AddComponent<AudioSource>().SetClip(clip);
        SceneObject::Create("Ear").AddComponent<AudioListener>();
    });
    Scenes::Register("Second", [] { SceneObject::Create("Other"); });
    // Boot activates the first scene of the build list in frame 0. Both sources play afterwards
    // although nothing here calls Play.
    ASSERT_TRUE(Engine::Instance().Boot());
    SceneObject* music = SceneObject::Find("SliderBGM");
    ASSERT_NE(music, nullptr);
    AudioSource& m = *music->GetComponent<AudioSource>();
    EXPECT_TRUE(m.IsPlaying());
    EXPECT_TRUE(SceneObject::Find("Local")->GetComponent<AudioSource>()->IsPlaying());
    KeepAcrossLoads(*music);

    Frame();  // 1: 0.25
    Scenes::Load("Second");
    // The load may take a few frames. The limit of 4 turns a load that never finishes into a
    // failed assertion instead of an endless loop.
    for (int i = 0; i < 4 && Scenes::Active().Name != "Second"; ++i) Frame();
    ASSERT_EQ(Scenes::Active().Name, "Second");
    const int loadedFrame = Time::FrameCount();
    EXPECT_EQ(SceneObject::Find("Local"), nullptr);
    EXPECT_TRUE(m.IsPlaying());
    // The music has moved 0.25 s in every frame since frame 0, those of the load included. If the
    // scene is active in frame 2 the time is 0.5; in frame 5 it would be 1.25, wrapped to 0.25.
    EXPECT_FLOAT_EQ(m.Time(), std::fmod(0.25f * static_cast<float>(loadedFrame), 1.0f));
    // The music has a single Play entry, so it was neither stopped nor restarted by the load.
    const std::vector<std::string> expected = {"0 SliderBGM one Play", "0 Local one Play",
                                               std::to_string(loadedFrame) + " Local one Destroyed"};
    EXPECT_EQ(Events(true), expected);
    Frames(3);
    EXPECT_TRUE(m.IsPlaying());
    EXPECT_EQ(Device().Voices().size(), 1u);
}

TEST_F(AudioSourceTest, ANewDeviceTakesOverPlayingVoicesAtTheirTimes) {
    AudioSource& s = MakeSource();
    s.SetLoop(true);
    s.SetMute(true);
    s.Play();
    s.PlayOneShot(one.get(), 0.5f);
    Frames(2);
    // Replaces the device while two voices are sounding. Device() returns the new one from here
    // on, so the voices and log read below are its own.
    AudioSystem::Instance().SetBackend(std::make_unique<SilentAudioBackend>());
    const std::vector<const SilentAudioBackend::Voice*> voices = Device().Voices();
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_FLOAT_EQ(voices[0]->position, 0.5f);
    EXPECT_TRUE(voices[0]->loop);
    EXPECT_TRUE(voices[0]->muted);
    EXPECT_FLOAT_EQ(voices[1]->position, 0.5f);
    // The scale given to PlayOneShot has to survive the change as well: source volume 1 times 0.5.
    EXPECT_FLOAT_EQ(voices[1]->volume, 0.5f);
    EXPECT_TRUE(voices[1]->oneShot);
    Frames(2);  // the one-shot (1 s) ends on the new device's log
    // Both voices use the clip one, so the log line alone does not tell which ended. IsPlaying
    // below shows that the looping own clip goes on, so the End belongs to the one-shot.
    EXPECT_EQ(Events(true).back(), "4 Level/Speaker one End");
    EXPECT_TRUE(s.IsPlaying());
}

}  // namespace
}  // namespace tako::test
