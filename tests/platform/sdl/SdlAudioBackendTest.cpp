/*
 * Plays clips through the SDL audio backend without needing real sound hardware. The tests choose
 * SDL's driver through the SDL_AUDIODRIVER variable, then open the device directly or through the
 * deferred wrapper, which accepts voices while the device is still opening. The variable has to be
 * set before either is created. Each test then starts voices from content files and checks by
 * their ids what is playing.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"
#include "platform/sdl/SdlAudioBackend.h"
#include "platform/sdl/SdlDeferredAudio.h"

namespace tako::test {
namespace {

class SdlAudio : public ::testing::Test {
protected:
    void SetUp() override { Resources::SetContentRoot(TAKO_SOURCE_CONTENT_DIR); }
    // Undoes the state that outlives a test: the audio system's backend, the driver variable and
    // the content root. A variable left set would choose the driver for the next test too.
    void TearDown() override {
        AudioSystem::Instance().SetBackend(nullptr);
        unsetenv("SDL_AUDIODRIVER");
        Resources::Reset();
    }
    // The mixer on SDL's dummy driver, and a looping start of a committed clip.
    static std::unique_ptr<SdlAudioBackend> OpenDummy() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        auto device = SdlAudioBackend::Open(error);
        // Does not end the test by itself, so callers that go on to use the device check for null
        // as well.
        EXPECT_NE(device, nullptr) << error;
        return device;
    }
    static VoiceStart Looping(const AudioClip* clip) {
        VoiceStart start;
        start.clip = clip;
        start.loop = true;
        return start;
    }
    // A looping voice of a clip from a content file.
    VoiceStart LoopingClip() {
        // The fixture keeps the clip because the voice start holds only a pointer to it. A second
        // call would replace the clip under an earlier start. Callers check clip for null before
        // they use the result.
        clip = AudioClip::LoadFile("audio/sfx_button.wav");
        VoiceStart start;
        start.clip = clip.get();
        start.loop = true;
        return start;
    }
    std::unique_ptr<AudioClip> clip;
};

TEST_F(SdlAudio, WithoutADeviceTheGamePlaysSilentlyAndSaysSoOnce) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    const VoiceStart start = LoopingClip();
    ASSERT_NE(clip, nullptr);
    LogCapture log;
    SdlDeferredAudio audio;
    // Started before the outcome of the opening is known. Once it has failed, this voice counts as
    // not playing and a new start gets kNoVoice.
    const VoiceId early = audio.Start(start);
    EXPECT_FALSE(audio.WaitUntilOpen());
    EXPECT_FALSE(audio.IsPlaying(early));
    EXPECT_EQ(audio.Start(start), kNoVoice);
    audio.Advance(0.1f);
    int lines = 0;
    // Several calls ran into the missing device, but only one line may tell of it.
    for (const LogEntry& e : log.Entries()) lines += e.text.find("no sound device") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1);
}

// Voices started while the device opens go to it once it is open, with what was set meanwhile.
TEST_F(SdlAudio, VoicesStartedWhileTheDeviceOpensPlayOnIt) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    VoiceStart start = LoopingClip();
    ASSERT_NE(clip, nullptr);
    SdlDeferredAudio audio;
    const VoiceId music = audio.Start(start);
    const VoiceId stopped = audio.Start(start);
    ASSERT_NE(music, kNoVoice);
    // Set before the wait, while the device may still be opening: the volume and the stop have to
    // be kept with the waiting voices, so that the stopped one does not start to play later.
    audio.SetVolume(music, 0.5f);
    audio.Stop(stopped, VoiceEnd::Stopped);
    ASSERT_TRUE(audio.WaitUntilOpen());
    EXPECT_TRUE(audio.IsPlaying(music));
    EXPECT_FALSE(audio.IsPlaying(stopped));
    audio.Advance(1.0f);
    EXPECT_TRUE(audio.IsPlaying(music)) << "a looping voice keeps playing";
    audio.Stop(music, VoiceEnd::Stopped);
    EXPECT_FALSE(audio.IsPlaying(music));
    auto made = AudioClip::Make("tone", 1.0);
    start.clip = made.get();
    EXPECT_EQ(audio.Start(start), kNoVoice) << "a clip made in code has no sound";
}

TEST_F(SdlAudio, TheDummyDevicePlaysAndStopsFileClips) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto device = SdlAudioBackend::Open(error);
    ASSERT_NE(device, nullptr) << error;
    VoiceStart start = LoopingClip();
    ASSERT_NE(clip, nullptr);
    const VoiceId voice = device->Start(start);
    ASSERT_NE(voice, kNoVoice);
    EXPECT_TRUE(device->IsPlaying(voice));
    device->SetVolume(voice, 0.5f);
    device->SetMuted(voice, true);
    EXPECT_TRUE(device->IsPlaying(voice)) << "muted voices keep playing";
    device->Stop(voice, VoiceEnd::Stopped);
    EXPECT_FALSE(device->IsPlaying(voice));
    // Calls on a voice that is over are harmless, also after its channel was reused.
    const VoiceId next = device->Start(start);
    // The old id is used after a new voice has started, perhaps on the same channel. It must not
    // stop or silence the new one.
    device->Stop(voice, VoiceEnd::Stopped);
    device->SetVolume(voice, 0.0f);
    EXPECT_TRUE(device->IsPlaying(next));

    auto made = AudioClip::Make("tone", 1.0);
    start.clip = made.get();
    EXPECT_EQ(device->Start(start), kNoVoice) << "a clip made in code has no sound";
}

TEST_F(SdlAudio, TheDummyDeviceDecodesOggMusicAndLoopsIt) {
    auto device = OpenDummy();
    ASSERT_NE(device, nullptr);
    auto clip = AudioClip::LoadFile("audio/music/credits.ogg");
    ASSERT_NE(clip, nullptr);
    LogCapture log;
    const VoiceId voice = device->Start(Looping(clip.get()));
    ASSERT_NE(voice, kNoVoice) << "SDL_mixer could not decode the Ogg Vorbis music";
    EXPECT_TRUE(device->IsPlaying(voice));
    // Decoding has to work without a single log line, not just return a voice.
    EXPECT_TRUE(log.Entries().empty());
    device->Stop(voice, VoiceEnd::Stopped);
}

}  // namespace
}  // namespace tako::test
