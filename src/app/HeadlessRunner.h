#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/FrameLoop.h"
#include "app/HeadlessPresenter.h"
#include "app/RunnerScript.h"
#include "app/RunnerTrace.h"
#include "platform/input/PointerEvent.h"
#include "platform/io/Log.h"
#include "platform/services/FakeClock.h"

namespace tako {

class Component;

struct RunnerOptions {
    std::string scene;  // by name; empty with buildIndex < 0: the build list's first scene
    int buildIndex = -1;
    int frames = -1;  // without a script: frames to run (default 60); with one: extra frames after it
    double dt = 1.0 / 60.0;
    int screenWidth = 1280;
    int screenHeight = 720;
    std::string scriptPath;
    std::string tracePath;
    bool appendTrace = false;  // go on after what the trace file holds (the demo's later levels)
    std::uint64_t seed = 0;
    bool touchInput = false;     // taps and swipes as touches (phones) instead of the mouse
    std::string screenshotPath;  // a PNG of frame screenshotFrame, whatever the script does then
    int screenshotFrame = -1;
    std::string turnScreenshotPath;  // a PNG 1.5 s after the script's first swipe, once the view has settled
};

// Exit codes of `tako --headless`.
enum RunnerExit : int {
    RunnerOk = 0,
    RunnerExpectationFailed = 1,
    RunnerBadInput = 2,   // invalid command line or script line
    RunnerRunFailed = 3,  // the first scene could not start, or game code threw
};

// Drives the engine with a fixed frame time from an input script, checks `expect` lines and writes the trace.
// The platform and the game must be installed before Run (see PlatformRuntime). Frames run through the frame
// loop with `presenter` (an offscreen surface, say), or without one headless at the options' frame time; a
// given presenter must keep that frame time and outlive the runner.
class HeadlessRunner {
public:
    explicit HeadlessRunner(RunnerOptions options, FramePresenter* presenter = nullptr);
    ~HeadlessRunner();
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;

    // Parses the script (when given), boots the first scene and runs everything. Returns a RunnerExit.
    int Run();
    // Runs already parsed commands on a booted engine (tests use this directly).
    int RunCommands(const std::vector<ScriptCommand>& commands);

    int FailedExpectations() const { return _failed; }
    int MetExpectations() const { return _met; }

private:
    // False, with the message on standard error, when the trace file could not be opened.
    bool TraceUsable() const;
    void Frames(int count);
    void WaitSeconds(double seconds);
    void WaitIdle(const ScriptCommand& command);
    void Fail(const ScriptCommand& command, const std::string& detail);
    void Execute(const ScriptCommand& command);
    void Tap(double x, double y);
    void Swipe(double dx, double dy, double seconds, double fromX, double fromY);
    // On mouse platforms a press is a left click, a swipe a right-button drag (as the desktop input reads them).
    void Press(double x, double y, PointerButton button = PointerButton::Left);
    void Release(double x, double y, PointerButton button = PointerButton::Left);
    void Drag(double x, double y);
    void Expect(const ScriptCommand& command);
    void Dump(const ScriptCommand& command);
    // enable and call: the component of type args[1] (or derived) on the object at args[0].
    Component& CommandComponent(const ScriptCommand& command);
    void Call(const ScriptCommand& command);
    void Screenshot(const std::string& path);
    // The script's clock, installed as the device clock at its first `clock` command (from the time then).
    FakeClock& ScriptClock();

    RunnerOptions _options;
    RunnerTrace _trace;
    HeadlessPresenter _headless;
    FrameLoop _loop;
    std::vector<LogEntry> _log;  // for the log facts
    LogListenerToken _logToken = 0;
    bool _turnScreenshotAsked = false;
    int _failed = 0;
    int _met = 0;
    std::shared_ptr<FakeClock> _clock;
};

}  // namespace tako
