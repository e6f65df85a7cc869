/*
 * Checks the two looping tracks of a level, inside and outside, whose volumes follow the angle of
 * the view. The angle is folded into a half turn, each track's share is computed from it, and the
 * share scales the authored volume of 0.8. A fade at the level's end suspends this cross-fade
 * until the next level's music takes over. Scene changes are played through Boot and Load to see
 * whether the same voices carry on, give way to others or stop.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/audio/AudioSceneFixture.h"

namespace tako::test {
namespace {

class LevelMusicTest : public AudioSceneTest {
protected:
    // A level scene's sound: the view at `angle`, the manager and the level music on it.
    static void LevelScene(std::vector<Sound> sounds, float angle, bool continues = true) {
        // The view comes first: the level music looks it up through the level manager, so it has
        // to be there when the music is created.
        MakeView(angle);
        MakeManager(std::move(sounds), [continues](SceneObject& m) { AddLevelMusic(m, continues); });
    }
    // Looked up afresh at each call, because a scene change may put another object in its place.
    // It may only be called while level music exists.
    static SoundEvent_PlaySliderBGM& Playing() { return *SoundEvent_PlaySliderBGM::Instance(); }
    static float InsideVolume() { return Playing().insideSound()->source->Volume(); }
    static float OutsideVolume() { return Playing().outsideSound()->source->Volume(); }
    // Smoothstep for t from 0 to 1, flat at both ends: a third of the way gives 1/9 * (3 - 2/3),
    // about 0.26, and two thirds about 0.74.
    static float Ease(float t) { return t * t * (3.0f - 2.0f * t); }
};

TEST_F(LevelMusicTest, TheViewAngleFoldsIntoAHalfTurnAroundTheInsideView) {
    struct Case {
        float degrees;
        float folded;
    };
    // Whole half turns are added or taken away until the angle is above -90 and at most 90: 135 -
    // 180 = -45, 450 - 360 = 90, -100 + 180 = 80. The edge belongs to the positive side, so 90
    // stays while 90.5 becomes -89.5.
    const std::vector<Case> cases = {{0, 0},     {30, 30},   {90, 90},   {90.5f, -89.5f}, {135, -45},
                                     {180, 0},   {270, 90},  {359, -1},  {450, 90},       {-100, 80}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(SoundEvent_PlaySliderBGM::FoldAngle(c.degrees), c.folded) << c.degrees;
}

TEST_F(LevelMusicTest, EachTrackFadesWithASmoothstepOverItsQuarterOfTheTurn) {
    struct Case {
        float angle;
        float inside;
        float outside;
    };
    // Inside is full within 45 degrees of 0 and fades out toward 90 on either side; outside does
    // the reverse. At 45 both are full, so the shares do not add up to 1. At 60 inside has faded
    // for 15 of its 45 degrees: 1 - 0.26 = 0.74.
    const std::vector<Case> cases = {
        {0, 1, 0},
        {30, 1, Ease(30.0f / 45.0f)},
        {45, 1, 1},
        {60, 1 - Ease(15.0f / 45.0f), 1},
        {90, 0, 1},
        {-30, 1, 1 - Ease(15.0f / 45.0f)},
        {-45, 1, 1},
        {-60, Ease(30.0f / 45.0f), 1},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(SoundEvent_PlaySliderBGM::InsideShare(c.angle), c.inside, 1e-6f) << c.angle;
        EXPECT_NEAR(SoundEvent_PlaySliderBGM::OutsideShare(c.angle), c.outside, 1e-6f) << c.angle;
    }
}

TEST_F(LevelMusicTest, BothTracksLoopTogetherAndFollowTheTurnOfTheView) {
    SaveSwitches(true, true);
    LevelScene(LevelSounds(), 90.0f);
    // Both start at once, the outside one alone heard at 90 degrees from the first sample.
    ASSERT_NE(VoiceOf("inside"), nullptr);
    ASSERT_NE(VoiceOf("outside"), nullptr);
    EXPECT_TRUE(VoiceOf("inside")->loop);
    EXPECT_FLOAT_EQ(VoiceOf("inside")->volume, 0.0f);
    EXPECT_FLOAT_EQ(VoiceOf("outside")->volume, 0.8f);
    Slider& view = *SceneObject::Find("GameLevelManager")->GetComponent<GameLevelManager>()->Slider();
    // 330 folds to -30 and so tests the negative side, where outside is at 0.74 of 0.8, about
    // 0.59.
    for (float angle : {60.0f, 30.0f, 0.0f, 330.0f}) {
        Turn(view, angle);
        // The volumes are updated once a frame, so a turn is not heard until a frame has run.
        Frames(1);
        const float a = SoundEvent_PlaySliderBGM::FoldAngle(angle);
        EXPECT_FLOAT_EQ(Playing().sliderRotation, a);
        EXPECT_FLOAT_EQ(InsideVolume(), 0.8f * SoundEvent_PlaySliderBGM::InsideShare(a)) << angle;
        EXPECT_FLOAT_EQ(OutsideVolume(), 0.8f * SoundEvent_PlaySliderBGM::OutsideShare(a)) << angle;
        EXPECT_FLOAT_EQ(VoiceOf("outside")->volume, OutsideVolume()) << "the device follows";
    }
    // Following the view only changes volumes; a restart would put the two tracks out of step.
    EXPECT_EQ(Starts("inside"), 1);
    EXPECT_EQ(Starts("outside"), 1);
}

TEST_F(LevelMusicTest, TheLevelEndFadeHoldsTheMusicDownUntilTheNextLevelBringsItBack) {
    SaveSwitches(true, true);
    const std::vector<Sound> sounds = LevelSounds();
    AddScene("LevelA", [sounds] { LevelScene(sounds, 0.0f); });
    AddScene("LevelB", [sounds] { LevelScene(sounds, 90.0f); });
    Boot({"LevelA", "LevelB"});
    Frames(1);
    // Fades over 1.5 s down to a fifth of the volume, not to silence: 0.8 * 0.2 = 0.16.
    Playing().FadeOutBgmSounds(1.5f, 0.2f);
    Frames(38);  // 0.76 s: halfway
    // Half of the way from full to a fifth is 0.6, so about 0.48.
    EXPECT_NEAR(InsideVolume(), 0.8f * (1.0f - 0.8f * 0.5f), 0.02f);
    Frames(50);
    EXPECT_NEAR(InsideVolume(), 0.16f, 1e-5f);
    // With the cross-fade running, a view at 90 degrees would silence the inside track, so a
    // volume still at 0.16 shows that it is suspended.
    Turn(*SceneObject::Find("GameLevelManager")->GetComponent<GameLevelManager>()->Slider(), 90.0f);
    Frames(5);
    EXPECT_NEAR(InsideVolume(), 0.16f, 1e-5f) << "the cross-fade stays off";
    EXPECT_TRUE(Playing().fadeOut);

    // The next level of the chapter keeps the same voices going and turns the music back up.
    Load("LevelB");
    EXPECT_EQ(Starts("inside"), 1);
    EXPECT_NE(VoiceOf("inside"), nullptr);
    Frames(25);
    // Read midway through the rise, to show that the music comes back gradually and does not jump
    // to full volume.
    EXPECT_GT(OutsideVolume(), 0.16f + 0.1f);
    EXPECT_LT(OutsideVolume(), 0.8f - 0.1f);
    Frames(30);
    EXPECT_FALSE(Playing().fadeOut);
    EXPECT_FLOAT_EQ(OutsideVolume(), 0.8f);
    // The cross-fade is in charge again: at 90 degrees inside has no share and outside has all of
    // its own.
    EXPECT_FLOAT_EQ(InsideVolume(), 0.0f);
}

TEST_F(LevelMusicTest, WhatTheNextSceneDoesWithTheLevelMusic) {
    struct Case {
        const char* what;
        bool continues;           // the first level's BGMcontinue
        bool nextHasMusic;        // the next scene sets level music up
        const char* nextInside;   // its tracks
        int insideStarts;         // starts of the first level's inside track in the end
        bool firstTracksPlaying;  // after the next scene has run a while
    };
    const std::vector<Case> cases = {
        {"the same tracks go on", true, true, "inside", 1, true},
        {"other tracks take over, the old ones fade away", true, true, "menu", 1, false},
        {"music that does not continue ends with its scene", false, false, "inside", 1, false},
        {"continuing music outlives a scene without music", true, false, "inside", 1, true},
    };
    for (const Case& c : cases) {
        // Every case registers its own builders under the same two scene names, so the previous
        // ones are unregistered first.
        TearDown();
        SetUp();
        SaveSwitches(true, true);
        std::vector<Sound> next = LevelSounds();
        // Replacing only the inside track is enough to make the next level's music count as
        // different.
        next[0] = Music(Clip(c.nextInside));
        const std::vector<Sound> first = LevelSounds();
        AddScene("LevelA", [first, c] { LevelScene(first, 0.0f, c.continues); });
        AddScene("LevelB", [next, c] {
            if (c.nextHasMusic) LevelScene(next, 0.0f);
        });
        Boot({"LevelA", "LevelB"});
        Frames(2);
        Load("LevelB");
        Frames(60);  // past the 1 s in which old music gives way
        // One start in every case: music that goes on keeps its voice, and music that ends is not
        // started again.
        EXPECT_EQ(Starts("inside"), c.insideStarts) << c.what;
        EXPECT_EQ(VoiceOf("inside") != nullptr, c.firstTracksPlaying) << c.what;
        if (std::string(c.nextInside) == "menu") {
            ASSERT_NE(SoundEvent_PlaySliderBGM::Instance(), nullptr) << c.what;
            EXPECT_EQ(Playing().insideSound()->name, "menu") << c.what;
            // The new inside track has reached its full volume, as the view is at 0 degrees.
            EXPECT_FLOAT_EQ(VoiceOf("menu")->volume, 0.8f) << c.what;
            // Finding the current owner under this name shows that the replaced music's object no
            // longer exists.
            EXPECT_EQ(SceneObject::Find("SliderBGM"), &Playing().Owner()) << c.what << ": the old one is gone";
        }
    }
}

// Muted music refuses the fade altogether: the flag stays down, and after 0.6 s, longer than the
// fade asked for, the volume is still the full 0.8 behind the mute.
TEST_F(LevelMusicTest, TheLevelEndFadeDoesNothingWhileTheMusicIsMuted) {
    SaveSwitches(false, true);
    LevelScene(LevelSounds(), 0.0f);
    Frames(1);
    Playing().FadeOutBgmSounds(0.5f, 0.2f);
    EXPECT_FALSE(Playing().fadeOut);
    Frames(30);
    EXPECT_FLOAT_EQ(InsideVolume(), 0.8f);
    EXPECT_TRUE(Playing().insideSound()->source->Mute());
}

}  // namespace
}  // namespace tako::test
