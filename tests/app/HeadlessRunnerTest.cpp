/*
 * Runs small scripts through the headless runner against a scene built in code, and checks exit
 * codes, trace text and frame counts. A probe component turns the input it sees into log lines,
 * which the scripts then query with their own expectations, so injected input is followed from the
 * script to the game and back. RunScript writes the script, runs it to its end and leaves a trace
 * for Trace to read. Engine state is global, so tests that count frames or run many scripts
 * rebuild the fixture between runs.
 */
#include "app/HeadlessRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/PlatformRuntime.h"
#include "app/RunnerFacts.h"
#include "platform/core/Engine.h"
#include "platform/core/MethodRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/io/Log.h"
#include "platform/render/Camera.h"

namespace tako {
namespace {

// Reports mouse presses and releases with their positions, and counts its frames.
class InputProbe : public Component {
    TAKO_COMPONENT(InputProbe, Component)

public:
    static void Fields(FieldList<InputProbe>&) {}
    // The prefix lets a script tell this call's line from the probe's input lines.
    void Say(std::string text) { Log::Info("said " + text); }
    void Disabled() override { Log::Info("probe off"); }
    void Update() override {
        float held = Input::Axis("LeftMouseClick");
        Vec2 at = Input::MousePosition();
        // Compared with the state of the previous frame, so a button held over many frames logs
        // one press and, later, one release. Positions are cut to whole pixels to keep the
        // expected text simple.
        if (held > 0 && !_held) Log::Info("press " + std::to_string(int(at.x)) + " " + std::to_string(int(at.y)));
        if (held == 0 && _held) Log::Info("release " + std::to_string(int(at.x)) + " " + std::to_string(int(at.y)));
        for (const auto& touch : Input::Touches()) {
            // Only the first phase is logged, giving one line per finger however long it stays
            // down. The word differs from the mouse's so that a script can tell the two apart.
            if (touch.Phase == TouchPhase::Began) Log::Info("touch " + std::to_string(int(touch.Position.x)));
        }
        _held = held > 0;
    }

private:
    bool _held = false;
};

class HeadlessRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallPlatformModules();
        // The initialiser of a static runs once per process, so the method is registered once
        // although SetUp runs many times.
        static const bool registered = [] {
            MethodRegistry::Register<InputProbe>("Say", &InputProbe::Say);
            return true;
        }();
        (void)registered;
        Engine::Instance().Reset();
        Scenes::SetBuildList({"RunnerScene"});
        Scenes::Register("RunnerScene", [] {
            SceneObject& cameraObject = SceneObject::Create("Camera");
            cameraObject.SetTag("MainCamera");
            Camera& camera = cameraObject.AddComponent<Camera>();
            camera.SetOrthographicSize(10);
            // The camera looks from the middle of the world, so Target, at height 0, appears at
            // half the screen's height, y = 360. Changing the camera's size or position, or
            // Target's, moves the pixel that the tap test expects.
            cameraObject.GetTransform().SetPosition(Vec3{0, 0, -10});
            SceneObject& probe = SceneObject::Create("Probe");
            probe.AddComponent<InputProbe>();
            // Made a child of Probe, which is why scripts name it Probe/Target.
            SceneObject& target = SceneObject::Create("Target", &probe);
            target.GetTransform().SetPosition(Vec3{5, 0, 0});
            SceneObject& hidden = SceneObject::Create("Hidden", &probe);
            // Inactive from the start: expectations and dumps must find such objects too.
            hidden.SetActive(false);
        });
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        _dir = std::filesystem::temp_directory_path() / ("tako-runner-" + std::to_string(::getpid()));
        std::filesystem::create_directories(_dir);
    }
    void TearDown() override {
        Engine::Instance().Reset();
        Scenes::Unregister("RunnerScene");
        std::filesystem::remove_all(_dir);
    }

    // Overwrites the script, trace and scene of the given options; the rest, such as the frame
    // time or touch input, is the caller's choice.
    int RunScript(const std::string& script, RunnerOptions options = {}) {
        auto path = _dir / "script.txt";
        // The temporary stream closes at the end of this statement, so the whole script is on disk
        // before the runner opens it.
        std::ofstream(path) << script;
        options.scriptPath = path.string();
        options.tracePath = (_dir / "trace.jsonl").string();
        options.scene = "RunnerScene";
        HeadlessRunner runner(options);
        return runner.Run();
    }

    std::string Trace() const {
        std::ifstream in(_dir / "trace.jsonl");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path _dir;
};

TEST_F(HeadlessRunnerTest, TapsAndExpectationsPass) {
    // The first tap is in pixels; the second names an object, and the runner works out its pixel
    // through the camera. 5 / 17.78 is 0.28125, and 1.28125 * 640 gives 820.
    int status = RunScript(
        "tap 100 200\n"
        "expect log info \"press 100 200\"\n"
        "expect log info \"release 100 200\"\n"
        "tap node Probe/Target\n"
        "expect log info \"press 820 360\"\n"  // x = (5 / (10 * 16/9) + 1) * 640
        "expect active Probe/Hidden false\n"
        "expect active Probe/Target true\n"
        "expect position Probe/Target 5 0 0\n"
        "expect scene RunnerScene\n"
        "dump Probe\n");
    EXPECT_EQ(status, RunnerOk) << Trace();
    const std::string trace = Trace();
    EXPECT_NE(trace.find("\"type\":\"scene\",\"name\":\"RunnerScene\""), std::string::npos) << trace;
    EXPECT_NE(trace.find("\"type\":\"expect_met\""), std::string::npos);
    EXPECT_NE(trace.find("\"type\":\"dump\""), std::string::npos);
    EXPECT_NE(trace.find("\"path\":\"Probe/Hidden\""), std::string::npos);
    // The exit code already says that nothing failed; this checks that the trace agrees.
    EXPECT_EQ(trace.find("expect_failed"), std::string::npos);
}

// Scripts switch components and call their registered methods, as authored bindings do.
TEST_F(HeadlessRunnerTest, EnableAndCallReachTheComponentsOfAnObject) {
    // The quotes make two words one argument. The expectations come after all three commands, so
    // they must find lines logged earlier in the run and not just the latest one.
    const int status = RunScript(
        "call Probe InputProbe Say \"hello there\"\n"
        "call Probe InputProbe Say again\n"
        "enable Probe InputProbe false\n"
        "expect log info \"said hello there\"\n"
        "expect log info \"said again\"\n"
        "expect log info \"probe off\"\n");
    EXPECT_EQ(status, RunnerOk) << Trace();
}

TEST_F(HeadlessRunnerTest, TouchPlatformsTapWithFingers) {
    RunnerOptions options;
    options.touchInput = true;
    // The second expectation makes sure that the finger does not also show up as a mouse press.
    EXPECT_EQ(RunScript("tap 321 10\nexpect log info \"touch 321\"\nexpect nolog any press\n", options), RunnerOk)
        << Trace();
}

TEST_F(HeadlessRunnerTest, WaitsCountWholeFramesOfGameTime) {
    RunnerOptions options;
    options.dt = 0.1;
    // With no extra frames the run ends with its script, so the count below is the script's own.
    options.frames = 0;
    RunScript("wait 0.5\nframes 2\n", options);
    // Half a second at 0.1 s a frame is 5 frames, and 2 more make 7, or 0.7 s. The time needs a
    // tolerance because 0.1 has no exact binary form.
    EXPECT_EQ(Time::FrameCount(), 7);
    EXPECT_NEAR(Time::NowDouble(), 0.7, 1e-9);
}

TEST_F(HeadlessRunnerTest, ExitCodesNameWhatWentWrong) {
    struct Case {
        const char* script;
        int status;
        const char* traceFragment;
    };
    // An expectation that can be judged but does not hold gives RunnerExpectationFailed, even when
    // its object is absent, as with Nowhere. A command that cannot be understood or carried out
    // gives RunnerBadInput, as when the object to tap is missing.
    const Case cases[] = {
        {"expect position Probe/Target 1 0 0\n", RunnerExpectationFailed, "\"type\":\"expect_failed\",\"line\":1"},
        {"expect active Nowhere true\n", RunnerExpectationFailed, "no object at 'Nowhere'"},
        {"frames 1\nexpect weather sunny\n", RunnerBadInput, "script line 2: unknown fact 'weather'"},
        {"wait 1\njump\n", RunnerBadInput, "script line 2: unknown command 'jump'"},
        {"expect position Probe/Target x 0 0\n", RunnerBadInput, "usage: expect position"},
        {"tap node Missing\n", RunnerBadInput, "script line 1: no object at 'Missing' to tap"},
        {"key Sideways\n", RunnerBadInput, "unknown key 'Sideways'"},
        {"expect sound Click 1e30\n", RunnerBadInput, "'1e30' is not a count from 0 to 2147483647"},
        {"expect position Probe/Target 5 0 0 -1\n", RunnerBadInput, "the tolerance must be 0 or more"},
        {"call Nowhere InputProbe Say hi\n", RunnerBadInput, "script line 1: no object at 'Nowhere'"},
        {"enable Probe Light true\n", RunnerBadInput, "no Light on 'Probe'"},
        {"enable Probe InputProbe maybe\n", RunnerBadInput, "'maybe' is not true or false"},
        {"call Probe InputProbe Shout hi\n", RunnerBadInput, "no method Shout registered for InputProbe"},
        {"call Probe InputProbe Say\n", RunnerBadInput, "InputProbe.Say takes a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RunScript(c.script), c.status) << c.script;
        // Bad input must be explained in the trace as well, not by the exit code alone.
        EXPECT_NE(Trace().find(c.traceFragment), std::string::npos) << c.script << "\n" << Trace();
        // Each script gets a fresh engine and folder, so no case can match text left by the one
        // before. The final SetUp is paired with the framework's own TearDown.
        TearDown();
        SetUp();
    }
}

// Without a rendering backend a screenshot fails: one warning, one trace line, and the run goes on.
TEST_F(HeadlessRunnerTest, AScreenshotWithoutPixelsFailsOnce) {
    LogCapture log;
    // RunnerOk shows that a failed screenshot does not count as a failed expectation.
    EXPECT_EQ(RunScript("screenshot shot.png\nexpect scene RunnerScene\n"), RunnerOk) << Trace();
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_NE(Trace().find("\"type\":\"screenshot\",\"path\":\"shot.png\",\"ok\":false"), std::string::npos) << Trace();
}

// Counts the frames it is asked for; its frame time is the runner's.
class CountingPresenter final : public FramePresenter {
public:
    int polls = 0;
    int presents = 0;
    void PollInput() override { ++polls; }
    double FrameTime() override { return 0.1; }
    void Present() override { ++presents; }
    void Pace() override {}
};

TEST_F(HeadlessRunnerTest, FramesRunThroughTheGivenPresenter) {
    // Written by hand because RunScript offers no way to pass a presenter.
    std::ofstream(_dir / "script.txt") << "wait 0.5\nframes 2\n";
    RunnerOptions options;
    options.scene = "RunnerScene";
    options.scriptPath = (_dir / "script.txt").string();
    options.dt = 0.1;
    options.frames = 0;
    // Declared before the runner, which holds a pointer to it, so that it outlives the runner.
    CountingPresenter presenter;
    HeadlessRunner runner(options, &presenter);
    EXPECT_EQ(runner.Run(), RunnerOk);
    // Five frames of waiting and two more: each frame polls once and presents once.
    EXPECT_EQ(presenter.polls, 7);
    EXPECT_EQ(presenter.presents, 7);
    EXPECT_NEAR(Time::NowDouble(), 0.7, 1e-9);
}

TEST_F(HeadlessRunnerTest, GameModulesAddFacts) {
    RunnerFacts::Register(
        "probe-count", "expect probe-count N", [](const std::vector<std::string>& args, const FactContext&) {
            int n = static_cast<int>(FindAllOfType<InputProbe>().size());
            // The arguments start after the fact's name, so args.at(0) is N. A mismatch reports
            // the number actually found.
            return n == std::stoi(args.at(0)) ? FactResult::Pass() : FactResult::Fail(std::to_string(n));
        });
    EXPECT_EQ(RunScript("expect probe-count 1\n"), RunnerOk);
    EXPECT_EQ(RunScript("expect probe-count 2\n"), RunnerExpectationFailed);
}

TEST_F(HeadlessRunnerTest, AnUnwritableTraceIsABadCommandLine) {
    RunnerOptions options;
    options.scene = "RunnerScene";
    options.tracePath = (_dir / "no-such-folder" / "trace.jsonl").string();
    ::testing::internal::CaptureStderr();
    // Built after the capture of stderr has begun, so the message is caught whether it comes from
    // the constructor or from Run.
    HeadlessRunner runner(options);
    EXPECT_EQ(runner.Run(), RunnerBadInput);
    const std::string message = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(
        message.find("--trace: cannot write the trace file '" + options.tracePath + "': No such file or directory"),
        std::string::npos)
        << message;
    EXPECT_EQ(Time::FrameCount(), 0);  // refused before the first scene started
}

// `wait idle` runs frames until the game's idle fact has held for a tenth of a second, and fails the run at its limit.
TEST_F(HeadlessRunnerTest, WaitIdleRunsUntilTheLevelRestsOrItsLimit) {
    const RunnerFacts::Check* gameIdle = RunnerFacts::Find("idle");
    // Copied before the name is registered anew, so that the game's own check can be put back at
    // the end.
    const RunnerFacts::Check saved = gameIdle != nullptr ? *gameIdle : RunnerFacts::Check();
    const std::string savedUsage = RunnerFacts::Usage("idle");
    // At rest on frames 10 and 11 (too short to count), then from frame 40 on.
    RunnerFacts::Register("idle", "expect idle true|false", [](const std::vector<std::string>&, const FactContext&) {
        const int frame = Time::FrameCount();
        // Frames 10 and 11 together last 2/60 s, about 0.033 s, which is below the tenth of a
        // second needed; a wait that accepted the first idle frame would stop far too early.
        const bool idle = (frame >= 10 && frame < 12) || frame >= 40;
        return idle ? FactResult::Pass("at rest") : FactResult::Fail("the probe moves");
    });
    RunnerOptions options;
    options.frames = 0;
    EXPECT_EQ(RunScript("wait idle\n", options), RunnerOk) << Trace();
    // Frame 40 begins at 39/60 s; a tenth of a second later is the end of frame 45.
    EXPECT_EQ(Time::FrameCount(), 45);

    // Restarts the frame count, on which the replaced fact depends; otherwise the second run would
    // begin past frame 40 and be idle at once.
    TearDown();
    SetUp();
    EXPECT_EQ(RunScript("frames 1\nwait idle 0.25\nexpect scene RunnerScene\n", options), RunnerExpectationFailed);
    EXPECT_EQ(Time::FrameCount(), 16);  // one frame, then a quarter of a second: the run goes on after the failure
    EXPECT_NE(Trace().find("\"type\":\"expect_failed\",\"line\":2,\"expect\":\"wait idle 0.25\","
                           "\"detail\":\"not idle after 0.25 s: the probe moves\""),
              std::string::npos)
        << Trace();
    // The one met is the scene expectation after the failed wait, which shows that the script was
    // carried on.
    EXPECT_NE(Trace().find("\"met\":1,\"failed\":1"), std::string::npos) << Trace();

    // The checks above use EXPECT, not ASSERT, so a failed one still reaches this line and later
    // tests find the game's fact again.
    if (gameIdle != nullptr) RunnerFacts::Register("idle", savedUsage, saved);
}

}  // namespace
}  // namespace tako
