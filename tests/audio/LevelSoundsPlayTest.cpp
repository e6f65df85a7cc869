// Level003 played headless by the runner from scripts (tests/audio/scripts/), after a start scene that leaves
// the saved progress with the music and effect switches: the script's facts check what the game plays, the
// trace shows what the device heard.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/HeadlessRunner.h"
#include "app/PlatformRuntime.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Scenes.h"
#include "platform/io/Files.h"
#include "save/GameRecords.h"
#include "startup/InitializeGame.h"
#include "save/PersistentDataManager.h"
#include "tests/support/TempDir.h"

namespace tako::test {
namespace {

namespace fs = std::filesystem;

// What the start scene leaves: a fresh game's records with the two switches as saved.
class SavedSwitchesStart : public Component {
    TAKO_COMPONENT(SavedSwitchesStart, Component)

public:
    // Static, because the scene's builder creates the component by itself and captures nothing:
    // Play sets these two first, and Start reads them when the scene runs.
    static inline bool bgmOn = true;
    static inline bool sfxOn = true;
    void Start() override {
        Ostrel::SceneManagement::PersistentDataManager::Instance().IsSaveToCloud = false;
        // The records have to be initialised before PersistentGameData is dereferenced. The
        // switches are set last, so they replace whatever the fresh records hold for these two
        // keys.
        GameRecords::InitializeLocalRecords(InitializeGame::GetSystemLangugage(), 1);
        auto& progress = *GameRecords::PersistentGameData();
        progress.BooleanDictionary.Set("BgmOn", bgmOn);
        progress.BooleanDictionary.Set("SfxOn", sfxOn);
    }
};

// One line of the trace. The type is kept beside the parsed object so that the tests can filter on
// it directly.
struct TraceLine {
    std::string type;
    nlohmann::json json;
};

class LevelSoundsPlay : public ::testing::Test {
protected:
    // One directory serves the whole suite. Each Play writes play.script and trace.jsonl there
    // under the same names, so its results must be read before the next run.
    static void SetUpTestSuite() { _dir = std::make_unique<testing::TempDir>("tako-level-sounds"); }
    static void TearDownTestSuite() { _dir.reset(); }
    void SetUp() override {
        RuntimeOptions runtime;
        runtime.contentDir = TAKO_CONTENT_DIR;
        runtime.dataDir = (*_dir / "data").string();
        // A fatal failure in SetUp makes gtest skip the test body, so no script runs without a
        // runtime.
        ASSERT_TRUE(InstallRuntime(runtime));
        Scenes::Register("SoundsStart", [] { SceneObject::Create("Start").AddComponent<SavedSwitchesStart>(); });
    }
    void TearDown() override {
        Engine::Instance().Reset();
        Scenes::Unregister("SoundsStart");
    }

    // Runs the script after loading Level003 from the start scene; the trace's lines.
    std::vector<TraceLine> Play(const std::string& script, bool bgmOn, bool sfxOn) {
        SavedSwitchesStart::bgmOn = bgmOn;
        SavedSwitchesStart::sfxOn = sfxOn;
        // A test may call Play more than once, as the switched-off groups do, so what the previous
        // run left in the engine goes first.
        Engine::Instance().Reset();
        AudioSystem::Instance().SetBackend(nullptr);  // `expect sound` counts from the device's start
        const fs::path file = *_dir / "play.script";
        // The one frame before the load lets the start scene's Start write the switches before
        // Level003 comes up. The stream is a temporary that closes at the end of this statement,
        // so the script is complete on disk before the runner opens it.
        std::ofstream(file) << "frames 1\nload Level003\n"
                            << Files::ReadAllText(fs::path(TAKO_AUDIO_SCRIPTS) / script);
        RunnerOptions options;
        options.scene = "SoundsStart";
        options.scriptPath = file.string();
        options.tracePath = (*_dir / "trace.jsonl").string();
        // A failed run does not stop here: the whole trace goes into the message and the lines are
        // still parsed for the caller.
        EXPECT_EQ(HeadlessRunner(options).Run(), RunnerOk) << script << ":\n" << Files::ReadAllText(options.tracePath);
        std::vector<TraceLine> lines;
        std::istringstream in(Files::ReadAllText(options.tracePath));
        for (std::string line; std::getline(in, line);) {
            nlohmann::json json = nlohmann::json::parse(line);
            // Braced initialisers are evaluated from left to right, so the type is copied out
            // before the object is moved from. In a plain function call this order would not be
            // guaranteed.
            lines.push_back({json["type"].get<std::string>(), std::move(json)});
        }
        return lines;
    }
    // The "sound" lines, or the "music_volume" lines of one clip.
    static std::vector<nlohmann::json> Of(const std::vector<TraceLine>& lines, const std::string& type,
                                          const std::string& clip = {}) {
        std::vector<nlohmann::json> out;
        for (const TraceLine& l : lines) {
            // An empty clip matches every line of the type. The type is tested first because the
            // line is const here, and operator[] on a const json needs the key to exist: a line of
            // another type may have no "clip".
            if (l.type == type && (clip.empty() || l.json["clip"] == clip)) out.push_back(l.json);
        }
        return out;
    }

    static inline std::unique_ptr<testing::TempDir> _dir;
};

TEST_F(LevelSoundsPlay, TheSwapSoundsOncePerSwitchAndTheMusicCrossFadesWithTheTurn) {
    const std::vector<TraceLine> lines = Play("Level003Swap.script", true, true);
    // The sound is quiet in the log (other modules may still report what the level lacks).
    for (const TraceLine& l : lines) {
        if (l.type != "log") continue;
        const std::string text = l.json["text"].get<std::string>();
        // The search is case sensitive, hence both spellings of the two words.
        for (const char* word : {"Audio", "audio", "Sound", "sound", "PersistentGameData"}) {
            EXPECT_EQ(text.find(word), std::string::npos) << l.json.dump();
        }
    }
    int swaps = 0;
    for (const nlohmann::json& s : Of(lines, "sound")) {
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test: "ch1_inside" is music, "sfx_swap" is not.
        const bool music = s["clip"].get<std::string>().rfind("ch1_", 0) == 0;
        EXPECT_EQ(s["group"], music ? "music" : "effects") << s.dump();
        EXPECT_EQ(s["muted"], false) << s.dump();
        swaps += s["clip"] == "sfx_swap" ? 1 : 0;
    }
    EXPECT_EQ(swaps, 2);
    // Each track starts once, and fades: every turn moves it through many volumes in small steps.
    for (const char* clip : {"ch1_inside", "ch1_outside"}) {
        EXPECT_EQ(Of(lines, "sound", clip).size(), 1u) << clip;
        const std::vector<nlohmann::json> volumes = Of(lines, "music_volume", clip);
        // The lower bound also keeps the loop below from passing on an empty list.
        ASSERT_GE(volumes.size(), 20u) << clip;
        // The fade is measured from the volume the track started with, so a jump in the very first
        // change counts as well.
        double last = Of(lines, "sound", clip).front()["volume"].get<double>();
        for (const nlohmann::json& v : volumes) {
            const double now = v["volume"].get<double>();
            // A change from 0.9 to 0.75 between two lines passes, one from 1.0 straight to 0.0 is
            // a cut.
            EXPECT_LT(std::abs(now - last), 0.2) << clip << " cuts at frame " << v["frame"];
            EXPECT_GE(now, 0.0);
            EXPECT_LE(now, 1.0);
            last = now;
        }
    }
}

TEST_F(LevelSoundsPlay, ASwitchedOffGroupIsSilentFromItsFirstSoundAndTheOtherPlays) {
    struct Case {
        const char* script;
        bool bgmOn;
        bool sfxOn;
    };
    // Each case switches off one group and leaves the other on, so a switch acting on the wrong
    // group fails in both.
    for (const Case c : {Case{"Level003MusicOff.script", false, true}, Case{"Level003EffectsOff.script", true, false}}) {
        const std::vector<TraceLine> lines = Play(c.script, c.bgmOn, c.sfxOn);
        int music = 0;
        int effects = 0;
        for (const nlohmann::json& s : Of(lines, "sound")) {
            const bool isMusic = s["group"] == "music";
            (isMusic ? music : effects) += 1;
            // With music off and effects on, a music line must say muted and an effect line must
            // not. This is asked of every sound line, so one that starts audible and is muted
            // afterwards fails too.
            EXPECT_EQ(s["muted"], isMusic ? !c.bgmOn : !c.sfxOn) << c.script << ": " << s.dump();
        }
        // The two tracks are counted in both runs: a muted track still starts and is still traced,
        // only flagged.
        EXPECT_EQ(music, 2) << c.script;
        EXPECT_GE(effects, 4) << c.script << ": the pipe, a tap, footsteps and the swap";
        // Later volume changes must keep the flag, so a fade cannot bring a switched-off track
        // back.
        for (const nlohmann::json& v : Of(lines, "music_volume")) {
            EXPECT_EQ(v["muted"], !c.bgmOn) << c.script << ": " << v.dump();
        }
    }
}

}  // namespace
}  // namespace tako::test
