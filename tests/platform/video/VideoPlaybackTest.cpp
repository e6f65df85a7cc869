// The player's rules without decoding: what headless runs and the start scene's tests rely on.
#include "VideoTestSupport.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputInjector.h"
#include "platform/input/InputSystem.h"
#include "platform/io/Log.h"

namespace tako::test {
namespace {

// With decoding off a player still opens its clip for the length and keeps time, but has no
// texture and no frame number.
class NullPlayback : public VideoTest {
protected:
    void SetUp() override {
        VideoTest::SetUp();
        VideoSystem::Instance().SetDecoding(VideoDecoding::Off);
    }
};

TEST_F(NullPlayback, PlaysForTheClipsLengthInGameTimeWithoutDecoding) {
    LogCapture log;
    VideoPlayer& player = MakePlayer("video/intro.webm");
    player.Play();
    EXPECT_TRUE(player.IsPrepared());
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_NEAR(player.Length(), 4.5, 0.01);
    EXPECT_EQ(player.Texture(), nullptr);
    // The frame of Play() does not advance the time; each later one adds its frame time.
    Frame();
    EXPECT_DOUBLE_EQ(player.Time(), kFrame);
    // The added one is the frame already run above. Together they are 4.5 s at 60 frames a second,
    // 270.
    const int frames = 1 + FramesWhilePlaying(player);
    EXPECT_EQ(frames, 270);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_TRUE(player.IsPrepared());
    EXPECT_FALSE(player.HasFailed());
    EXPECT_DOUBLE_EQ(player.Time(), player.Length());
    // No picture is ever shown in this mode, so the frame number stays at -1 even after the end.
    EXPECT_EQ(player.Frame(), -1);
    EXPECT_TRUE(log.Entries().empty());
}

// Brackets the end from both sides: the time before the last game frame is still short of the
// length, the time after it is not. With steps of 0.3 s the fourth frame goes from 0.9 to 1.2 s,
// and the player's own time is held at the length of 1.0 s.
TEST_F(NullPlayback, EndsInTheFirstFrameWhoseGameTimeReachesTheLength) {
    for (const double dt : {0.02, 0.05, 1.0 / 30.0, 0.3}) {
        SCOPED_TRACE(dt);
        Engine::Instance().Reset();
        VideoPlayer& player = MakePlayer("video/count.webm");
        player.Play();
        const double start = Time::NowDouble();
        double before = start;
        while (player.IsPlaying()) {
            // Taken before each frame, so after the loop it holds the time at which the final
            // frame began.
            before = Time::NowDouble();
            Frame(dt);
        }
        // Up to rounding: 30 frames of 1/30 s make the clip's one second.
        EXPECT_GE(Time::NowDouble() - start, player.Length() - 1e-9);
        EXPECT_LT(before - start, player.Length() - 1e-9);
        EXPECT_DOUBLE_EQ(player.Time(), player.Length());
    }
}

TEST_F(NullPlayback, PauseHoldsTheTimeAndPlayGoesOnFromThere) {
    VideoPlayer& player = MakePlayer("video/count.webm");
    player.Play();
    for (int i = 0; i < 30; ++i) Frame();
    player.Pause();
    const double paused = player.Time();
    EXPECT_NEAR(paused, 0.5, 1e-5);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_TRUE(player.IsPaused());
    EXPECT_TRUE(player.IsPrepared()) << "a paused clip counts as ended for whoever waits";
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_DOUBLE_EQ(player.Time(), paused);
    player.Play();
    EXPECT_FALSE(player.IsPaused());
    Frame();
    EXPECT_NEAR(player.Time(), paused + kFrame, 1e-6);
    // 30 frames before the pause, one after it and these 29 make the clip's 60; the ten paused
    // frames do not count.
    EXPECT_EQ(FramesWhilePlaying(player), 29);
}

TEST_F(NullPlayback, StopRewindsAndPlayAfterTheEndStartsAgain) {
    VideoPlayer& player = MakePlayer("video/count.webm");
    player.Play();
    for (int i = 0; i < 20; ++i) Frame();
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(player.IsPaused());
    EXPECT_EQ(player.Time(), 0.0);
    // Stopping rewinds but keeps the clip open, unlike disabling the player.
    EXPECT_TRUE(player.IsPrepared());
    player.Play();
    // A full 60 frames, not the 40 that were left when the clip was stopped.
    EXPECT_EQ(FramesWhilePlaying(player), 60);
    EXPECT_DOUBLE_EQ(player.Time(), player.Length());
    player.Play();
    // Checked before any frame runs: Play() itself rewinds a clip that has ended.
    EXPECT_EQ(player.Time(), 0.0);
    EXPECT_EQ(FramesWhilePlaying(player), 60);
}

// A second Play() must not rewind. If it did, the time would be one frame here and not two.
TEST_F(NullPlayback, PlayWhilePlayingChangesNothing) {
    VideoPlayer& player = MakePlayer("video/count.webm");
    player.Play();
    Frame();
    player.Play();
    Frame();
    EXPECT_NEAR(player.Time(), 2 * kFrame, 1e-6);
}

TEST_F(NullPlayback, ALoopingClipStartsOverAndKeepsPlaying) {
    VideoPlayer& player = MakePlayer("video/count.webm");
    player.SetLooping(true);
    player.Play();
    for (int i = 0; i < 150; ++i) Frame();
    EXPECT_TRUE(player.IsPlaying());
    // 150 frames are 2.5 s, so two wraps leave 0.5 s. The part of a step beyond the end is carried
    // over, not dropped.
    EXPECT_NEAR(player.Time(), 0.5, 1e-4);
}

// Both ways of switching off must close the clip, so the player is no longer prepared and no
// longer counted as open.
TEST_F(NullPlayback, SwitchingThePlayerOffStopsAndClosesTheClip) {
    const struct {
        const char* what;
        void (*off)(VideoPlayer&);
    } cases[] = {
        {"component disabled", [](VideoPlayer& p) { p.SetEnabled(false); }},
        {"object deactivated", [](VideoPlayer& p) { p.Owner().SetActive(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Instance().Reset();
        VideoPlayer& player = MakePlayer("video/count.webm");
        player.Play();
        Frame();
        c.off(player);
        EXPECT_FALSE(player.IsPlaying());
        EXPECT_FALSE(player.IsPrepared());
        EXPECT_EQ(player.Time(), 0.0);
        EXPECT_EQ(VideoSystem::Instance().OpenPlayerCount(), 0);
        // Capturing starts only now, so the warning found must come from the Play() call on the
        // switched-off player.
        LogCapture log;
        player.Play();
        EXPECT_FALSE(player.IsPlaying());
        EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "is disabled or inactive"));
    }
}

TEST_F(NullPlayback, PlayOnAwakeStartsWhenTheObjectIsSwitchedOn) {
    SceneObject& object = SceneObject::Create("IntroVideo");
    // The object is off while the clip and the flag are set, so both are in place when it wakes.
    // Setting the flag alone starts nothing.
    object.SetActive(false);
    VideoPlayer& player = object.AddComponent<VideoPlayer>();
    player.SetClip("video/count.webm");
    player.SetPlayOnAwake(true);
    EXPECT_FALSE(player.IsPlaying());
    object.SetActive(true);
    EXPECT_TRUE(player.IsPlaying());
}

TEST_F(NullPlayback, AnotherClipClosesTheFirstAndClearsAFailure) {
    LogCapture log;
    VideoPlayer& player = MakePlayer("video/garbage.webm");
    player.Play();
    EXPECT_TRUE(player.HasFailed());
    // A new clip name wipes the failure but opens nothing yet; that happens in the next Play().
    player.SetClip("video/count.webm");
    EXPECT_FALSE(player.HasFailed());
    EXPECT_FALSE(player.IsPrepared());
    player.Play();
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_NEAR(player.Length(), 1.0, 1e-3);
}

TEST_F(NullPlayback, DestroyedAndFreedPlayersLeaveTheVideoPhase) {
    VideoPlayer& destroyed = MakePlayer("video/count.webm");
    destroyed.Play();
    MakePlayer("video/count.webm", "Other").Play();
    EXPECT_EQ(VideoSystem::Instance().OpenPlayerCount(), 2);
    Destroy(destroyed.Owner());
    EXPECT_EQ(VideoSystem::Instance().OpenPlayerCount(), 1);
    // Runs the video phase once with a destroyed player behind it, to see that it has left no
    // stale entry.
    Frame();
    Engine::Instance().Reset();
    EXPECT_EQ(VideoSystem::Instance().OpenPlayerCount(), 0);
}

// The start scene's wait for a video, as it will be written: start it, wait 2 seconds, then each frame go on
// once the video is no longer playing and is prepared, and pause it when a touch has just begun.
class IntroLikeWait : public Component {
    TAKO_COMPONENT(IntroLikeWait, Component)
public:
    Ref<VideoPlayer> video;
    // Negative while the wait goes on, which is how RunUntilDone() knows it is not over.
    int doneAtFrame = -1;

    Routine Run() {
        video->Play();
        co_await WaitSeconds{2.0};
        while (true) {
            // Checked before the touches, so a pause made below is noticed in the next frame.
            // Being prepared is required as well because a player that has not opened its clip is
            // not playing either.
            if (!video->IsPlaying() && video->IsPrepared()) break;
            for (const Touch& touch : Input::Touches()) {
                if (touch.Phase == TouchPhase::Began) video->Pause();
            }
            co_await NextFrame{};
        }
        doneAtFrame = Time::FrameCount();
    }
};

class IntroWait : public NullPlayback {
protected:
    static void SetUpTestSuite() {
        NullPlayback::SetUpTestSuite();
        // The engine outlives a single suite run, so the input system must be added just once per
        // process even if the tests are repeated.
        static bool added = false;
        if (!added) Engine::Instance().AddSystem(InputSystem::Instance());
        added = true;
    }
    void SetUp() override {
        NullPlayback::SetUp();
        // Clears touches an earlier test may have left, which would otherwise pause the clip.
        Input::Reset();
    }
    IntroLikeWait& Start(const std::string& clip) {
        VideoPlayer& player = MakePlayer(clip);
        IntroLikeWait& wait = player.Owner().AddComponent<IntroLikeWait>();
        // Must be set before the routine starts, because its first step already uses the video.
        wait.video = player;
        wait.StartRoutine(wait.Run());
        return wait;
    }
    // Runs frames until the wait is over; the frame it ended in.
    static int RunUntilDone(const IntroLikeWait& wait, int tapAtFrame = -1) {
        // Gives up after 2000 frames and then returns -1, so a wait that never ends fails the
        // comparison instead of hanging.
        for (int frame = 1; frame <= 2000 && wait.doneAtFrame < 0; ++frame) {
            if (frame == tapAtFrame) InputInjector::TouchDown(0, {640.0f, 360.0f});
            // Frames count from 1, so the default of -1 matches neither line: it would need frame
            // -1 for the touch and frame 0 for its release.
            if (frame == tapAtFrame + 1) InputInjector::TouchUp(0);
            Frame();
        }
        return wait.doneAtFrame;
    }
};

TEST_F(IntroWait, GoesOnWhenTheClipHasPlayedToItsEnd) {
    IntroLikeWait& wait = Start("video/intro.webm");
    // The clip ends in the video phase of frame 270; the routine sees it in the next frame.
    EXPECT_EQ(RunUntilDone(wait), 271);
}

TEST_F(IntroWait, ATapPausesTheClipAndTheWaitGoesOnAtTheNextCheck) {
    IntroLikeWait& wait = Start("video/intro.webm");
    // The touch begins in frame 150 after that frame's check, so the wait ends in 151. The pause
    // comes before frame 150 advances the video, which leaves 149 frames of playing time.
    EXPECT_EQ(RunUntilDone(wait, 150), 151);
    EXPECT_TRUE(wait.video->IsPaused());
    EXPECT_NEAR(wait.video->Time(), 149 * kFrame, 1e-4);
}

TEST_F(IntroWait, ATapDuringTheFirstTwoSecondsIsNotSeen) {
    IntroLikeWait& wait = Start("video/intro.webm");
    // Frame 60 is one second in, while the routine sleeps until frame 120. By then the touch has
    // been released, so the clip plays to its end as if untouched.
    EXPECT_EQ(RunUntilDone(wait, 60), 271);
}

TEST_F(IntroWait, AClipThatCannotPlayEndsTheWaitAfterItsTwoSeconds) {
    LogCapture log;
    IntroLikeWait& wait = Start("video/missing.webm");
    // The 2 s wait is over in frame 120, which checks at once.
    EXPECT_EQ(RunUntilDone(wait), 120);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

}  // namespace
}  // namespace tako::test
