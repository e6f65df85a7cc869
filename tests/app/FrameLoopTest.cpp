/*
 * Drives the frame loop with a recording presenter and checks the order of calls within a frame,
 * the trace it writes, and the frames on which screenshots and quitting take effect. The presenter
 * and a probe component in the test scene append to one shared list, which shows the engine's
 * update in its place among the presenter's calls. Tests that need a booted loop get it from the
 * fixture, which first rebuilds the engine state and the trace, so one test can run several cases.
 */
#include "app/FrameLoop.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/PlatformRuntime.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/input/InputInjector.h"
#include "platform/io/Log.h"
#include "platform/render/NullRenderBackend.h"
#include "support/TempDir.h"

namespace tako {
namespace {

// Shared by the presenter and the probe, which the scene creates out of the test's reach; SetUp
// clears it for each test.
std::vector<std::string> calls;

// Writes down each call of the contract; PollInput may do what a platform's events would.
class RecordingPresenter final : public FramePresenter {
public:
    std::function<void()> onPoll;

    void PollInput() override {
        calls.push_back("poll");
        // Called after the poll is recorded and before the engine's frame, so input injected here
        // belongs to the frame about to run.
        if (onPoll) onPoll();
    }
    double FrameTime() override {
        calls.push_back("time");
        // A quarter is exact in binary, so summed frame times can be compared without a tolerance.
        return 0.25;
    }
    void Present() override { calls.push_back("present"); }
    void Pace() override { calls.push_back("pace"); }
};

// Marks where the engine's frame falls among the presenter's calls.
class UpdateProbe : public Component {
    TAKO_COMPONENT(UpdateProbe, Component)

public:
    static void Fields(FieldList<UpdateProbe>&) {}
    void Update() override { calls.push_back("update"); }
};

class FrameLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallPlatformModules();
        Engine::Instance().Reset();
        Log::SetConsoleEnabled(false);  // the failures below are meant
        _trace = RunnerTrace(_tracePath);
        calls.clear();
        Scenes::SetBuildList({"LoopScene", "OtherScene"});
        Scenes::Register("LoopScene", [] { SceneObject::Create("Probe").AddComponent<UpdateProbe>(); });
        Scenes::Register("OtherScene", [] { SceneObject::Create("Empty"); });
    }
    void TearDown() override {
        // The loop goes first, while the engine and the scenes it was booted on are still in
        // place.
        _loop.reset();
        Log::SetConsoleEnabled(true);
        Engine::Instance().Reset();
        Scenes::Unregister("LoopScene");
        Scenes::Unregister("OtherScene");
    }

    // A fresh game and trace, the loop booted on LoopScene and `frames` frames run.
    FrameLoop& Booted(int frames = 0) {
        // The test framework has already run SetUp once; tearing down and setting up again gives
        // each case of a table its own frame count and trace.
        TearDown();
        SetUp();
        _loop.emplace(_presenter, _trace);
        EXPECT_TRUE(_loop->Boot("LoopScene"));
        for (int i = 0; i < frames; ++i) _loop->Step();
        return *_loop;
    }

    // The trace's lines of one type.
    std::vector<nlohmann::json> Lines(const std::string& type) const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(_tracePath);
        for (std::string text; std::getline(in, text);) {
            auto line = nlohmann::json::parse(text);
            // Lines of other types are skipped, so a test can count one type without caring what
            // else was traced.
            if (line["type"] == type) lines.push_back(line);
        }
        return lines;
    }

    testing::TempDir _dir{"tako-frame-loop"};
    // Built from _dir, which therefore has to be declared first. Likewise _loop stands last, so
    // that it is destroyed before the presenter and the trace it was given.
    std::string _tracePath = (_dir / "trace.jsonl").string();
    RunnerTrace _trace;
    RecordingPresenter _presenter;
    std::optional<FrameLoop> _loop;
};

TEST_F(FrameLoopTest, EachFrameRunsInputTimeFramePresentAndPaceInOrder) {
    FrameLoop& loop = Booted();
    // Drops anything recorded while booting, so that the list holds just the two steps below.
    calls.clear();
    loop.Step();
    loop.Step();
    const std::vector<std::string> frame = {"poll", "time", "update", "present", "pace"};
    std::vector<std::string> twice = frame;
    twice.insert(twice.end(), frame.begin(), frame.end());
    EXPECT_EQ(calls, twice);
    EXPECT_EQ(Time::FrameCount(), 2);
    EXPECT_DOUBLE_EQ(Time::NowDouble(), 0.5);  // the presenter's frame time, twice
}

TEST_F(FrameLoopTest, TracesTheScenePressesAndLogLinesWhileItLives) {
    // A press that arrives with the platform's events of frame 3 is seen in that frame.
    _presenter.onPoll = [] {
        // The poll comes before the engine counts the frame: while frame 3 is being polled,
        // FrameCount is still 2.
        if (Time::FrameCount() + 1 == 3) {
            InputInjector::MouseMove({30.0f, 40.0f});
            InputInjector::MouseButton(PointerButton::Left, true);
        }
    };
    {
        // The inner scope ends the loop's life before the last log line, which must then be absent
        // from the trace.
        FrameLoop loop(_presenter, _trace);
        EXPECT_FALSE(loop.Boot("NoSuchScene"));
        ASSERT_TRUE(loop.Boot("LoopScene"));
        Log::Info("between frames");
        for (int i = 0; i < 4; ++i) loop.Step();
        Scenes::Load("OtherScene");
        // The load may take some frames to become active; the limit of 10 turns a load that never
        // finishes into a failed assertion instead of an endless loop.
        for (int i = 0; i < 10 && Scenes::Active().Name != "OtherScene"; ++i) loop.Step();
        ASSERT_EQ(Scenes::Active().Name, "OtherScene");
    }
    Log::Info("after the loop");

    const auto scenes = Lines("scene");
    // The refused boot of NoSuchScene leaves an error line but no scene line. LoopScene is traced
    // at frame 0, before any step, and OtherScene has index 1 as the second entry of the build
    // list.
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[0]["name"], "LoopScene");
    EXPECT_EQ(scenes[0]["frame"], 0);
    EXPECT_EQ(scenes[1]["name"], "OtherScene");
    EXPECT_EQ(scenes[1]["buildIndex"], 1);

    const auto presses = Lines("press");
    // The button is never released, yet the frames after the third add no further press line.
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0]["frame"], 3);
    EXPECT_EQ(presses[0]["source"], "mouse");
    EXPECT_EQ(presses[0]["x"], 30.0);
    EXPECT_EQ(presses[0]["y"], 40.0);

    std::vector<std::string> logged;
    for (const auto& line : Lines("log")) logged.push_back(line["text"]);
    EXPECT_NE(std::find(logged.begin(), logged.end(), "between frames"), logged.end());
    EXPECT_EQ(std::find(logged.begin(), logged.end(), "after the loop"), logged.end());

    const auto errors = Lines("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0]["message"], "the first scene could not start");
}

// Screenshots come on the frame asked for, or on the next one once it has passed; each failure is one warning
// (the render system's) and one trace line.
TEST_F(FrameLoopTest, ScreenshotsComeOnTheirFrameOnce) {
    struct Case {
        int framesBefore;  // run before asking
        int askedFor;
        int takenOn;
    };
    // In {5, 2, 6} frame 2 has passed when it is asked for, so the next frame, 6, delivers. In {4,
    // 5, 5} the frame asked for is the very next one and is not late.
    const Case cases[] = {{0, 3, 3}, {2, 3, 3}, {5, 2, 6}, {4, 5, 5}};
    for (const Case& c : cases) {
        FrameLoop& loop = Booted(c.framesBefore);
        std::vector<int> doneOn;
        loop.ScreenshotAt(c.askedFor, (_dir / "shot.png").string(), [&](const ScreenshotResult& result) {
            EXPECT_FALSE(result.ok);  // the null backend draws nothing
            doneOn.push_back(Time::FrameCount());
        });
        LogCapture log;
        // Eight steps go past the expected frame in each case, so a second callback, warning or
        // trace line would be noticed.
        for (int i = 0; i < 8; ++i) loop.Step();
        EXPECT_EQ(doneOn, std::vector<int>{c.takenOn}) << "asked for frame " << c.askedFor;
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "asked for frame " << c.askedFor;
        const auto shots = Lines("screenshot");
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_EQ(shots[0]["frame"], c.takenOn);
        EXPECT_EQ(shots[0]["ok"], false);
        EXPECT_EQ(shots[0]["message"], NullRenderBackend::NoPixelsMessage);
    }
}

TEST_F(FrameLoopTest, QuitAfterEndsTheRunWithThatFrame) {
    struct Case {
        int framesBefore;
        int quitAfter;
        int lastFrame;
    };
    // In {4, 2, 5} the limit has passed before Run is called; one more frame, the fifth, still
    // runs before the quit.
    const Case cases[] = {{0, 3, 3}, {0, 1, 1}, {4, 2, 5}};
    for (const Case& c : cases) {
        FrameLoop& loop = Booted(c.framesBefore);
        loop.QuitAfter(c.quitAfter);
        loop.Run();
        EXPECT_TRUE(Engine::Instance().HasQuit());
        EXPECT_EQ(Time::FrameCount(), c.lastFrame) << "quit after " << c.quitAfter;
    }
}

}  // namespace
}  // namespace tako
