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

namespace tako::test {
namespace {

class SdlAudio : public ::testing::Test {
protected:
    void SetUp() override { Resources::SetContentRoot(TAKO_SOURCE_CONTENT_DIR); }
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
        EXPECT_NE(device, nullptr) << error;
        return device;
    }
    static VoiceStart Looping(const AudioClip* clip) {
        VoiceStart start;
        start.clip = clip;
        start.loop = true;
        return start;
    }
};

TEST_F(SdlAudio, NoDeviceKeepsTheSilentBackendAndSaysSoOnce) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    AudioSystem::Instance().SetBackend(nullptr);
    LogCapture log;
    EXPECT_FALSE(SdlAudioBackend::Install());
    EXPECT_NE(AudioSystem::Instance().Silent(), nullptr);
    int lines = 0;
    for (const LogEntry& e : log.Entries()) lines += e.text.find("no sound device") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1);
}

TEST_F(SdlAudio, TheDummyDevicePlaysAndStopsFileClips) {
    auto device = OpenDummy();
    ASSERT_NE(device, nullptr);
    auto clip = AudioClip::LoadFile("audio/sfx_button.wav");
    ASSERT_NE(clip, nullptr);
    VoiceStart start = Looping(clip.get());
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
    EXPECT_TRUE(log.Entries().empty());
    device->Stop(voice, VoiceEnd::Stopped);
}

}  // namespace
}  // namespace tako::test
