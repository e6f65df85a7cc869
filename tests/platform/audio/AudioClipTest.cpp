/*
 * Tests how sound clips are loaded, first from a small content tree written to the temp folder and
 * then from the game's own content folder. The fixture builds good and damaged files, points
 * Resources at them and empties the asset cache, so its tests can load by resource name, by path
 * or not from a file at all. The remaining tests read the committed sounds and boot a scene whose
 * audio sources are authored in JSON. The asset cache, content root, engine and scene list are
 * shared by the whole process, so what a test sets up there has to be undone before the next one
 * runs.
 */
#include "platform/audio/AudioClip.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AudioTestBytes.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Assets.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Scenes.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"

namespace tako::test {
namespace {

namespace fs = std::filesystem;

// Creates the parent folders first, because an ofstream opens no file in a folder that does not
// exist. Binary mode keeps the bytes exactly as given.
void WriteFile(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Gives each test a fresh content tree and an empty asset cache. The cache matters as much as the
// files: every test uses the same paths, so a clip left from an earlier one could be returned
// without its file being read.
class AudioClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        root = fs::temp_directory_path() / ("tako-audio-clips-" + std::to_string(::getpid()));
        // An earlier process with the same id may have ended before its TearDown, so leftovers go
        // first.
        fs::remove_all(root);
        WavSpec half;
        // 11025 frames at the default rate of 22050 Hz last 0.5 s, the length expected of the
        // click below.
        half.frames = 11025;
        WriteFile(root / "audio/sfx_click.wav", MakeWav(half));
        WriteFile(root / "audio/theme.ogg", MakeOgg(2, 44100, 44100 * 3));
        // Six bytes carry the RIFF tag but end before the WAVE tag, which belongs at bytes 8 to
        // 11.
        WriteFile(root / "audio/broken.wav", {'R', 'I', 'F', 'F', 0, 0});
        std::vector<std::uint8_t> garbled = MakeOgg(1, 22050, 5000);
        garbled.resize(300);  // cut inside its headers
        WriteFile(root / "audio/music/garbled.ogg", garbled);
        Assets::Clear();
        RegisterAudioTypes();
        Resources::SetContentRoot(root);
    }
    // Undoes SetUp in reverse: cached clips go first, then the content root they were found under,
    // and the files last.
    void TearDown() override {
        Assets::Clear();
        Resources::Reset();
        fs::remove_all(root);
    }
    fs::path root;
};

TEST_F(AudioClipTest, LoadsByResourceNameOnceAndSharesTheAsset) {
    AudioClip* click = AudioClip::Load("audio/sfx_click");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->Name(), "sfx_click");
    EXPECT_EQ(click->Path(), "audio/sfx_click.wav");
    EXPECT_FLOAT_EQ(click->Length(), 0.5f);
    EXPECT_TRUE(click->HasFile());
    // Compares pointers, not contents: a second load has to return the very same object.
    EXPECT_EQ(AudioClip::Load("audio/sfx_click"), click);
    // Scene files name assets by path with extension; both ways reach the same clip.
    EXPECT_EQ(Assets::Load<AudioClip>("audio/sfx_click.wav"), click);

    AudioClip* theme = Assets::Load<AudioClip>("audio/theme.ogg");
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(theme->Name(), "theme");
    EXPECT_FLOAT_EQ(theme->Length(), 3.0f);
    EXPECT_EQ(theme->Format().kind, AudioFileKind::OggVorbis);
}

// Every way of failing has to return null and log exactly one error, so neither a silent failure
// nor the same failure reported at two levels passes.
TEST_F(AudioClipTest, MissingAndMalformedFilesGiveNullWithOnePlatformError) {
    struct Case {
        const char* name;
        // Returns the base type, so that one table holds both AudioClip::Load, which takes a name
        // without extension, and Assets::Load, which takes a path.
        std::function<Asset*()> load;
        std::string fragment;
    };
    const std::vector<Case> cases = {
        {"unknown resource", [] { return AudioClip::Load("audio/nothing"); }, "no sound resource \"audio/nothing\""},
        {"malformed header", [] { return AudioClip::Load("audio/broken"); }, "\"audio/broken.wav\" is not usable"},
        {"damaged music", [] { return AudioClip::Load("audio/music/garbled"); },
         "\"audio/music/garbled.ogg\" is not usable: not an Ogg Vorbis stream"},
        {"missing scene reference", [] { return Assets::Load("audio/gone.wav"); }, "no sound \"audio/gone.wav\""},
        {"path leaving the content", [] { return Assets::Load("../secret.wav"); }, "cannot read \"../secret.wav\""},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so the count of one error belongs to this load alone.
        LogCapture capture;
        EXPECT_EQ(c.load(), nullptr) << c.name;
        EXPECT_EQ(capture.Count(LogLevel::Error), 1) << c.name;
        EXPECT_TRUE(capture.ContainsFragment(LogLevel::Error, c.fragment)) << c.name;
    }
}

// Covers lengths that make no sense too: -1.0 and NaN both have to become 0. NaN equals nothing,
// not even itself, so a length that stayed NaN would fail the comparison.
TEST_F(AudioClipTest, ClipsMadeInCodeHaveTheirLengthAndNoFile) {
    EXPECT_FLOAT_EQ(AudioClip::Make("beep", 0.25)->Length(), 0.25f);
    EXPECT_FALSE(AudioClip::Make("beep", 0.25)->HasFile());
    EXPECT_EQ(AudioClip::Make("none", -1.0)->Length(), 0.0f);
    EXPECT_EQ(AudioClip::Make("nan", std::nan(""))->Length(), 0.0f);
}

// The game's own sounds, as generated and committed: every one readable and in the agreed format. Each
// chapter's two level tracks are loops of one length, so that they stay together while they cross-fade.
TEST(GameSoundsTest, CommittedEffectsAndMusicAreReadableAndInTheirFormats) {
    const fs::path dir = fs::path(TAKO_SOURCE_CONTENT_DIR) / "audio";
    // Fatal, because the directory_iterator below throws when the folder does not exist.
    ASSERT_TRUE(fs::is_directory(dir));
    Resources::SetContentRoot(TAKO_SOURCE_CONTENT_DIR);
    int effects = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        // Skips the music folder; the iterator does not descend into it, and its tracks are
        // checked by name further down.
        if (!entry.is_regular_file()) continue;
        const std::string stem = entry.path().stem().string();
        EXPECT_EQ(entry.path().extension(), ".wav") << stem;
        // LoadFile hands over a clip that the test owns, unlike the shared pointer from Load, so
        // each one is freed at the end of its pass.
        const std::unique_ptr<AudioClip> clip = AudioClip::LoadFile("audio/" + stem + ".wav");
        ASSERT_NE(clip, nullptr) << stem;
        EXPECT_EQ(clip->Format().channels, 1) << stem;
        EXPECT_EQ(clip->Format().sampleRate, 22050) << stem;
        EXPECT_GT(clip->Length(), 0.0f) << stem;
        EXPECT_LE(clip->Length(), 3.0f) << stem;
        ++effects;
    }
    // An empty folder would pass the loop without checking anything.
    EXPECT_GT(effects, 0);

    // Uses EXPECT and returns the clip even when it is null, because a fatal ASSERT can't be used
    // in a function that returns a value. Callers therefore assert on the result before they use
    // it.
    auto music = [](const std::string& name) {
        std::unique_ptr<AudioClip> clip = AudioClip::LoadFile("audio/music/" + name + ".ogg");
        EXPECT_NE(clip, nullptr) << name;
        if (clip) {
            EXPECT_EQ(clip->Format().kind, AudioFileKind::OggVorbis) << name;
            EXPECT_EQ(clip->Format().channels, 2) << name;
            EXPECT_EQ(clip->Format().sampleRate, 44100) << name;
        }
        return clip;
    };
    std::uintmax_t bytes = 0;
    for (int chapter = 1; chapter <= 6; ++chapter) {
        const std::string stem = "ch" + std::to_string(chapter);
        const std::unique_ptr<AudioClip> inside = music(stem + "_inside");
        const std::unique_ptr<AudioClip> outside = music(stem + "_outside");
        ASSERT_TRUE(inside && outside) << stem;
        EXPECT_GE(inside->Length(), 60.0f) << stem;
        // Compares frames, not seconds: loops that differ by one frame drift one frame further
        // apart on every pass.
        EXPECT_EQ(inside->Format().frameCount, outside->Format().frameCount) << stem;
    }
    for (const char* alone : {"menu", "credits"}) {
        const std::unique_ptr<AudioClip> clip = music(alone);
        ASSERT_NE(clip, nullptr) << alone;
        EXPECT_GE(clip->Length(), 30.0f) << alone;
    }
    // Adds up everything in the folder, so a stray file counts towards the limit of 8 MiB as well.
    for (const auto& entry : fs::directory_iterator(dir / "music")) bytes += entry.file_size();
    EXPECT_LT(bytes, 8u * 1024 * 1024) << "the music should stay small";
    Resources::Reset();
}

// A scene file names the clip by content path; the authored settings go through the same rules as code.
TEST(AudioSceneFileTest, AuthoredSourcesLoadTheirClipAndPlayOnAwake) {
    RegisterCoreTypes();
    RegisterAudioTypes();
    Engine::Instance().Reset();
    // With no backend of its own, the test reads what was played from the log of Silent() below.
    AudioSystem::Instance().SetBackend(nullptr);
    Resources::SetContentRoot(TAKO_SOURCE_CONTENT_DIR);
    Scenes::SetBuildList({"AudioScene"});
    Scenes::Register("AudioScene", [] {
        // The first source asks for volume 2 to show that it is limited to 1. The second is muted
        // and does not play on awake, so it should leave no trace in the play log.
        SceneLoader::Build(R"({"objects": [
            {"name": "AudioManager", "components": [
              {"type": "AudioSource", "fields": {"clip": {"asset": "audio/music/ch1_inside"}, "volume": 2, "loop": true}},
              {"type": "AudioSource", "fields": {"clip": {"asset": "audio/sfx_button"}, "playOnAwake": false, "mute": true}}]},
            {"name": "Camera", "components": [{"type": "AudioListener"}]}]})",
                                       "scenes/AudioScene.json");
    });
    // Starts after the set-up, so the check for zero errors covers the boot and the scene it
    // builds.
    LogCapture capture;
    ASSERT_TRUE(Engine::Instance().Boot());
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    const std::vector<AudioSource*> sources = SceneObject::Find("AudioManager")->GetComponents<AudioSource>();
    ASSERT_EQ(sources.size(), 2u);
    ASSERT_NE(sources[0]->Clip(), nullptr);
    EXPECT_EQ(sources[0]->Clip()->Name(), "ch1_inside");
    EXPECT_GE(sources[0]->Clip()->Length(), 60.0f);
    EXPECT_EQ(sources[0]->Volume(), 1.0f);
    EXPECT_TRUE(sources[0]->Loop());
    EXPECT_TRUE(sources[0]->IsPlaying());
    EXPECT_FALSE(sources[1]->IsPlaying());
    EXPECT_TRUE(sources[1]->Mute());
    // The whole log is compared: one Play from the first source, and no entry at all for the
    // second.
    const std::vector<AudioLogEntry> expected = {{0, "AudioManager", "ch1_inside", AudioEvent::Play}};
    EXPECT_EQ(AudioSystem::Instance().Silent()->Log(), expected);
    // The scene goes before the asset cache, because its sources refer to clips held there.
    Engine::Instance().Reset();
    Scenes::Unregister("AudioScene");
    Scenes::SetBuildList({});
    Assets::Clear();
    Resources::Reset();
}

}  // namespace
}  // namespace tako::test
