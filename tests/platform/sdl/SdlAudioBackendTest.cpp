#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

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
    static VoiceStart Music(const AudioClip* clip) {
        VoiceStart start = Looping(clip);
        start.group = AudioGroup::Music;
        return start;
    }
    // Lets the device's thread mix for a while, with an audio phase now and then.
    static void Run(SdlAudioBackend& device, int milliseconds) {
        for (int t = 0; t < milliseconds; t += 10) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            device.Advance(0.01f);
        }
    }
    // A looping voice of a clip from a content file.
    VoiceStart LoopingClip() {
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
    const VoiceId early = audio.Start(start);
    EXPECT_FALSE(audio.WaitUntilOpen());
    EXPECT_FALSE(audio.IsPlaying(early));
    EXPECT_EQ(audio.Start(start), kNoVoice);
    audio.Advance(0.1f);
    int lines = 0;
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

// Music is streamed from its compressed bytes: a level's two tracks play at once, and going through every
// chapter's music holds no more than the files of what plays, never the decoded sound (about 14 MB a track).
TEST_F(SdlAudio, MusicStreamsAndOnlyWhatPlaysIsHeld) {
    auto device = OpenDummy();
    ASSERT_NE(device, nullptr);
    LogCapture log;
    std::size_t mostHeld = 0;
    for (int chapter = 1; chapter <= 6; ++chapter) {
        const std::string stem = "audio/music/ch" + std::to_string(chapter);
        auto inside = AudioClip::LoadFile(stem + "_inside.ogg");
        auto outside = AudioClip::LoadFile(stem + "_outside.ogg");
        ASSERT_NE(inside, nullptr);
        ASSERT_NE(outside, nullptr);
        const VoiceId a = device->Start(Music(inside.get()));
        const VoiceId b = device->Start(Music(outside.get()));
        ASSERT_NE(a, kNoVoice);
        ASSERT_NE(b, kNoVoice);
        device->SetVolume(a, 0.5f);
        Run(*device, 60);
        EXPECT_TRUE(device->IsPlaying(a));
        EXPECT_TRUE(device->IsPlaying(b));
        EXPECT_EQ(device->StreamedVoices(), 2u) << chapter;
        const auto files = std::filesystem::file_size(Resources::ContentPath(inside->Path())) +
                           std::filesystem::file_size(Resources::ContentPath(outside->Path()));
        EXPECT_EQ(device->HeldBytes(), files) << chapter;
        mostHeld = std::max(mostHeld, device->HeldBytes());
        device->Stop(a, VoiceEnd::Stopped);
        device->Stop(b, VoiceEnd::Destroyed);
        EXPECT_FALSE(device->IsPlaying(a));
        Run(*device, 80);  // the stop's fade, then the stream is let go
        EXPECT_EQ(device->StreamedVoices(), 0u) << chapter;
        EXPECT_EQ(device->HeldBytes(), 0u) << chapter;
    }
    EXPECT_LT(mostHeld, 2u << 20);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SdlAudio, EffectsNoVoicePlaysAreFreedBeyondWhatIsKept) {
    auto device = OpenDummy();
    ASSERT_NE(device, nullptr);
    device->SetKeptChunkBytes(0);
    auto effect = AudioClip::LoadFile("audio/sfx_door.wav");
    auto other = AudioClip::LoadFile("audio/sfx_pipe.wav");
    ASSERT_NE(effect, nullptr);
    VoiceStart once = Looping(effect.get());
    once.loop = false;
    const VoiceId voice = device->Start(once);
    ASSERT_NE(voice, kNoVoice);
    const std::size_t decoded = device->HeldBytes();
    EXPECT_GT(decoded, 0u) << "an effect is decoded whole";
    device->Stop(voice, VoiceEnd::Stopped);
    EXPECT_EQ(device->HeldBytes(), decoded) << "kept while its channel fades out";
    Run(*device, 100);
    EXPECT_EQ(device->HeldBytes(), 0u);

    // With room to keep them, played effects stay decoded for the next time.
    device->SetKeptChunkBytes(SdlAudioBackend::kKeptChunkBytes);
    VoiceStart short1 = Looping(other.get());
    short1.loop = false;
    device->Stop(device->Start(short1), VoiceEnd::Stopped);
    Run(*device, 100);
    EXPECT_GT(device->HeldBytes(), 0u);
}

TEST_F(SdlAudio, AMusicFileThatCannotBeStreamedIsReportedOnceAndSilent) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / ("tako-sdl-music-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "audio");
    std::filesystem::copy_file(std::filesystem::path(TAKO_SOURCE_CONTENT_DIR) / "audio/music/credits.ogg", root / "audio/gone.ogg",
                               std::filesystem::copy_options::overwrite_existing);
    Resources::SetContentRoot(root);
    auto clip = AudioClip::LoadFile("audio/gone.ogg");
    ASSERT_NE(clip, nullptr);
    std::filesystem::remove(root / "audio/gone.ogg");  // gone after its header was read
    auto device = OpenDummy();
    ASSERT_NE(device, nullptr);
    LogCapture log;
    EXPECT_EQ(device->Start(Music(clip.get())), kNoVoice);
    EXPECT_EQ(device->Start(Music(clip.get())), kNoVoice);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "\"audio/gone.ogg\" cannot be read"));
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace tako::test
