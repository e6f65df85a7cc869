/*
 * Plays a level's sounds through an audio manager on the silent device and checks the result in
 * two places: the manager's own lists and flags, and the log of what the device was told to start.
 * Effects pass through a short list of recent plays that blocks repeats, while music and looping
 * effects bypass it. Time moves only through Frames, at 0.02 s a frame, so ages and fades are
 * counted in frames. Saved switches have to be written before the manager is made, because it
 * takes its mute state from them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/SoundEventDirect.h"
#include "tests/audio/AudioSceneFixture.h"

namespace tako::test {
namespace {

class AudioManagerTest : public AudioSceneTest {};

// An effect's life lies between 0.16 s, where a second play is still swallowed, and 0.26 s, where
// it starts the clip again.
TEST_F(AudioManagerTest, AnEffectIsKeptFromRepeatingForItsLifeCountedInPhysicsSteps) {
    struct Case {
        const char* what;
        double gap;  // seconds between the two plays, in 0.02 s frames of one physics step each
        // Device starts expected in total, the first play included.
        int starts;
    };
    const std::vector<Case> cases = {
        {"at once", 0.0, 1},
        {"after 0.16 s", 0.16, 1},
        {"after 0.26 s", 0.26, 2},
    };
    for (const Case& c : cases) {
        // The expected starts are counted per case, so each case resets the engine and sets the
        // audio up anew instead of sharing the one set-up the test framework does.
        TearDown();
        SetUp();
        AudioManager& manager = MakeManager(LevelSounds());
        const auto swap = manager.allSounds()[2];
        manager.Play(swap);
        // Adding 0.5 rounds to the nearest frame, since the cast alone would drop one if the
        // division came out just below a whole number: 0.16 s gives 8 frames, 0.26 s gives 13.
        Frames(static_cast<int>(c.gap / 0.02 + 0.5));
        manager.Play(swap);
        EXPECT_EQ(Starts("swap"), c.starts) << c.what;
    }
}

TEST_F(AudioManagerTest, AnExpiredEffectLeavesTheListWithEveryOlderOneAndTheNewerStay) {
    AudioManager& manager = MakeManager(LevelSounds());
    const auto swap = manager.allSounds()[2];
    const auto tap = manager.allSounds()[3];
    const auto pipe = manager.allSounds()[4];
    manager.Play(swap);
    Frames(3);
    manager.Play(tap);
    Frames(5);
    manager.Play(pipe);
    // The newest play comes first, so the entries to expire first are at the end of the list.
    EXPECT_EQ(manager.recentlyPlayed(), (std::vector<AudioManager::SoundPtr>{pipe, tap, swap}));
    Frames(3);  // swap is 0.22 s old, tap 0.16 s
    EXPECT_EQ(manager.recentlyPlayed(), (std::vector<AudioManager::SoundPtr>{pipe, tap}));
    // The lives are kept in a second list parallel to the sounds; both must shrink together or
    // lives would be matched to the wrong sounds.
    EXPECT_EQ(manager.recentlyPlayedLife().size(), 2u);
    // Swap has left the list, so it is free to start a second time, whereas tap and pipe would
    // still be held back.
    manager.Play(swap);
    EXPECT_EQ(Starts("swap"), 2);
    // 0.4 s outlasts every life, including that of the swap just played.
    Frames(20);
    EXPECT_TRUE(manager.recentlyPlayed().empty());
}

// Covers the two kinds of sound that a repeated Play restarts: music (index 0) and an effect
// marked as looping (index 4).
TEST_F(AudioManagerTest, MusicAndLoopingEffectsStartTheirOwnSource) {
    std::vector<Sound> sounds = LevelSounds();
    sounds[4].loop = true;  // a looping effect
    AudioManager& manager = MakeManager(sounds);
    for (int index : {0, 4}) {
        const auto sound = manager.allSounds()[static_cast<std::size_t>(index)];
        manager.Play(sound);
        EXPECT_TRUE(sound->IsPlaying()) << index;
        manager.Play(sound);  // starts again from the beginning
        EXPECT_EQ(Starts(sound->name), 2) << sound->name << ": not kept from repeating";
    }
    // Neither kind was entered in the list, which is why the second Play was not swallowed.
    EXPECT_TRUE(manager.recentlyPlayed().empty());
    EXPECT_FLOAT_EQ(VoiceOf("inside")->volume, 0.8f);
    EXPECT_TRUE(VoiceOf("inside")->loop);
    EXPECT_EQ(VoiceOf("inside")->group, AudioGroup::Music);
    // Looping changes how the effect starts but not its group, so the effects switch still governs
    // it.
    EXPECT_EQ(VoiceOf("pipe")->group, AudioGroup::Effects);
}

TEST_F(AudioManagerTest, TheSavedSwitchesMuteTheirGroupBeforeAnythingIsHeard) {
    struct Case {
        bool bgmOn;
        bool sfxOn;
    };
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        TearDown();
        SetUp();
        // The order matters: the manager reads the switches as it is created, and the level music
        // on it looks for the view through the level manager.
        SaveSwitches(c.bgmOn, c.sfxOn);
        MakeView(0.0f);
        AudioManager& manager = MakeManager(LevelSounds(), [](SceneObject& m) { AddLevelMusic(m); });
        manager.Play(manager.allSounds()[2]);
        // The second play falls within the life of the first, so it must add no start, whether or
        // not effects are muted.
        manager.Play(manager.allSounds()[2]);
        Frames(1);
        const std::string what = std::string("BgmOn ") + (c.bgmOn ? "on" : "off") + ", SfxOn " + (c.sfxOn ? "on" : "off");
        EXPECT_EQ(manager.IsMuted(Sound::Type::BGM), !c.bgmOn) << what;
        EXPECT_EQ(manager.allSounds()[0]->source->Mute(), !c.bgmOn) << what;
        EXPECT_EQ(manager.allSounds()[3]->source->Mute(), !c.sfxOn) << what;
        // The device heard every sound start in its group's state: a muted group is never heard, not even
        // for a frame.
        for (const AudioLogEntry& e : Device().Log()) {
            // Other kinds of log entry are skipped; only starts show the mute state a sound was
            // first heard in.
            if (e.event != AudioEvent::Play && e.event != AudioEvent::OneShot) continue;
            EXPECT_EQ(e.muted, e.group == AudioGroup::Music ? !c.bgmOn : !c.sfxOn) << what << ": " << e.clip;
        }
        // Inside is started by the level music, not by a Play here; muted music still runs,
        // silently.
        EXPECT_EQ(Starts("inside"), 1) << what;
        // A muted effect still counts as played.
        EXPECT_EQ(Starts("swap"), 1) << what;
        EXPECT_EQ(manager.recentlyPlayed().size(), 1u) << what;
    }
}

// The level music plays through sources of its own, so muting the music group has to reach both
// those and the manager's sounds, and leave the effects alone.
TEST_F(AudioManagerTest, MuteAndUnmuteSwitchAGroupAndTheLevelMusicWithIt) {
    SaveSwitches(true, true);
    MakeView(0.0f);
    AudioManager& manager = MakeManager(LevelSounds(), [](SceneObject& m) { AddLevelMusic(m); });
    const SoundEvent_PlaySliderBGM& music = *SoundEvent_PlaySliderBGM::Instance();
    manager.Mute(Sound::Type::BGM);
    EXPECT_TRUE(music.isMute);
    EXPECT_TRUE(music.insideSound()->source->Mute());
    EXPECT_TRUE(manager.allSounds()[1]->isMuted);
    EXPECT_FALSE(manager.allSounds()[2]->source->Mute());
    manager.Unmute(Sound::Type::BGM);
    manager.Mute(Sound::Type::SFX);
    EXPECT_FALSE(music.outsideSound()->source->Mute());
    EXPECT_TRUE(manager.allSounds()[2]->source->Mute());

    LogCapture log;
    // A value outside the enum is logged as an error and changes no group; music stays unmuted
    // from the call above.
    manager.Mute(static_cast<Sound::Type>(7));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "WRONG SOUND TYPE"));
    EXPECT_FALSE(manager.IsMuted(Sound::Type::BGM));
}

TEST_F(AudioManagerTest, WithoutTheProgressRecordItWarnsAndMutesNothing) {
    // The capture has to begin before the manager is made, as the warning is logged during its
    // creation. SaveSwitches is deliberately not called, so there is no progress record to read.
    LogCapture log;
    AudioManager& manager = MakeManager(LevelSounds());
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "PersistentGameData not created. Start from \"StartScene\" to ensure game data saves persistently"));
    EXPECT_FALSE(manager.IsMuted(Sound::Type::BGM));
    EXPECT_FALSE(manager.IsMuted(Sound::Type::SFX));
}

// The static named the first manager for ever: after a scene change it pointed at a destroyed one.
TEST_F(AudioManagerTest, TheInstanceIsTheLiveManagerAcrossSceneChanges) {
    SaveSwitches(true, true);
    const std::vector<Sound> sounds = LevelSounds();
    // The builders run later, at Boot and Load, so they hold copies of the sounds. The two
    // managers differ in size, 5 sounds against 1, which tells them apart below.
    AddScene("First", [sounds] { MakeManager(sounds); });
    AddScene("Second", [sounds] { MakeManager({sounds[3]}); });
    Boot({"First", "Second"});
    AudioManager* first = AudioManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->allSounds().size(), 5u);
    Load("Second");
    ASSERT_NE(AudioManager::Instance(), nullptr);
    EXPECT_EQ(AudioManager::Instance()->allSounds().size(), 1u);
    AudioManager::Instance()->Play(AudioManager::Instance()->allSounds()[0]);
    EXPECT_EQ(Starts("tap"), 1);

    // A second manager in the same scene gives way.
    LogCapture log;
    AudioManager& extra = MakeManager(sounds);
    EXPECT_TRUE(extra.IsDestroyed());
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "is a second audio manager and removes itself"));
    // Still one sound: the manager that was there first keeps the instance, and the extra one with
    // five sounds never takes it over.
    EXPECT_EQ(AudioManager::Instance()->allSounds().size(), 1u);
    // The instance is cleared by the destruction itself; no frame runs in between.
    Destroy(AudioManager::Instance()->Owner());
    EXPECT_EQ(AudioManager::Instance(), nullptr);
}

// Three objects carry the same two bad indexes, 12 and -1, so six bad references must yield only
// two errors, one for each distinct index.
TEST_F(AudioManagerTest, AnIndexOutsideTheSoundsIsReportedOnceAndStaysSilent) {
    SaveSwitches(true, true);
    LogCapture log;
    AudioManager& manager = MakeManager(LevelSounds());
    for (int i = 0; i < 3; ++i) {
        SceneObject& node = SceneObject::Create("Node");
        AddEvent(node, [](SoundEvent& e) { e.soundListIndex = 12; });
        SoundEventDirect& direct = node.AddComponent<SoundEventDirect>();
        direct.EditorEventTypes = {SoundEventDirect::EventType::Sound1, SoundEventDirect::EventType::Sound2};
        // Paired by position with the event types: Sound1 asks for -1, which does not exist, and
        // Sound2 for 3, which is tap.
        direct.EditorSoundIndexes = {-1, 3};
    }
    // Gives a report repeated in every frame the chance to show up in the count.
    Frames(30);
    int errors = 0;
    for (const LogEntry& e : log.Entries()) errors += e.level == LogLevel::Error ? 1 : 0;
    EXPECT_EQ(errors, 2) << "one for 12, one for -1";
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "asks for sound 12 of the audio manager, which has 0 to 4"));
    // All three objects share the name, and Find returns one of them, so tap is asked for once.
    for (SoundEventDirect* direct : SceneObject::Find("Node")->GetComponents<SoundEventDirect>()) {
        direct->PlaySound(SoundEventDirect::EventType::Sound1);
        direct->PlaySound(SoundEventDirect::EventType::Sound2);
    }
    EXPECT_EQ(Starts("tap"), 1) << "the good entry still plays";
    manager.Play(manager.allSounds()[2]);
    EXPECT_EQ(Starts("swap"), 1);
}

TEST_F(AudioManagerTest, ASoundWithoutItsClipIsSilentWithoutALogLine) {
    SaveSwitches(true, true);
    Sound lost = Effect(Clip("tap"));
    lost.clip = nullptr;  // its file could not be read (reported by the clip loader)
    AudioManager& manager = MakeManager({lost});
    // Capturing starts after the manager is made, so only what Play logs is judged.
    LogCapture log;
    for (int i = 0; i < 3; ++i) {
        manager.Play(manager.allSounds()[0]);
        // 0.4 s is longer than an effect's life, so each of the three plays is a real attempt and
        // not one swallowed as a repeat.
        Frames(20);
    }
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_TRUE(Device().Log().empty());
}

TEST_F(AudioManagerTest, TheMusicFadeLowersEveryTrackToSilenceThenStopsThem) {
    struct Case {
        bool bgmOn;
        // Half of the authored 0.8 when music is on. Muted music has nothing to fade and is
        // already silent and stopped by then.
        float halfway;  // the manager's music volume after half the fade
    };
    for (const Case c : {Case{true, 0.4f}, Case{false, 0.0f}}) {
        TearDown();
        SetUp();
        SaveSwitches(c.bgmOn, true);
        AudioManager& manager = MakeManager(LevelSounds(), [](SceneObject& m) { AddLevelMusic(m); });
        const auto menu = manager.allSounds()[0];
        manager.Play(menu);
        Frames(1);
        manager.FadeOutBGM(1.0f);
        Frames(25);  // 0.5 s
        // The tolerance allows for one frame of the fade, 0.8 * 0.02 = 0.016.
        EXPECT_NEAR(menu->source->Volume(), c.halfway, 0.02f) << c.bgmOn;
        EXPECT_EQ(menu->IsPlaying(), c.bgmOn);
        // 51 frames in all, 1.02 s, one frame past the end of the fade.
        Frames(26);
        EXPECT_FALSE(menu->IsPlaying()) << c.bgmOn;
        // The level music's tracks are separate from the manager's sounds and must be stopped by
        // the same fade.
        for (const auto& track : SoundEvent_PlaySliderBGM::Instance()->BgmSounds()) {
            EXPECT_FALSE(track->IsPlaying()) << c.bgmOn << " " << track->name;
        }
    }
}

// Both tracks are turned down to 0.1, but only the unmuted one returns to its authored 0.8; the
// muted one keeps the volume it had.
TEST_F(AudioManagerTest, TurnOnBGMGivesUnmutedMusicItsVolumeBack) {
    SaveSwitches(true, true);
    AudioManager& manager = MakeManager(LevelSounds());
    const auto inside = manager.allSounds()[0];
    const auto outside = manager.allSounds()[1];
    inside->source->SetVolume(0.1f);
    outside->source->SetVolume(0.1f);
    outside->source->SetMute(true);
    manager.TurnOnBGM();
    EXPECT_FLOAT_EQ(inside->source->Volume(), 0.8f);
    EXPECT_FLOAT_EQ(outside->source->Volume(), 0.1f);
    EXPECT_EQ(manager.FindSound("pipe"), manager.allSounds()[4]);
    // An unknown name gives null, so callers have to check the result.
    EXPECT_EQ(manager.FindSound("nothing"), nullptr);
}

}  // namespace
}  // namespace tako::test
