/*
 * Plays a parsed input script against the engine in fixed time steps and reports the outcome as an
 * exit code and trace events. Run checks the trace file, the script and the first scene before
 * booting, then RunCommands hands the commands to Execute, which injects input and steps frames so
 * that the game sees it. Expectations read the scene and the log lines gathered by the listener. A
 * failed one is counted and the script goes on, whereas a ScriptError ends it. Counts, log and
 * fake clock carry over from one RunCommands call to the next.
 */
#include "app/HeadlessRunner.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "app/RunnerFacts.h"
#include "platform/core/Engine.h"
#include "platform/core/MethodRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/InputInjector.h"
#include "platform/input/Key.h"
#include "platform/math/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/services/Clock.h"
#include "platform/services/System.h"
#include "platform/services/UrlOpener.h"

namespace tako {

namespace {

using Kind = ScriptCommand::Kind;

// Climbs the parents and puts each name in front, so a Handle under Door under Level gives
// "Level/Door/Handle". Siblings with the same name share a path; the id in a dump tells them
// apart.
std::string PathOf(const SceneObject& object) {
    std::string path = object.Name();
    for (const SceneObject* p = object.Parent(); p != nullptr; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}

// Called from the constructor's initialiser list, where no exit code can be returned; TraceUsable
// reads the trace's error later, before anything runs.
RunnerTrace OpenTrace(const RunnerOptions& options) {
    return options.tracePath.empty() ? RunnerTrace() : RunnerTrace(options.tracePath, options.appendTrace);
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read script '" + path + "'");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A misspelt key becomes an error that names its script line, rather than a press that silently
// does nothing.
Key KeyArg(const ScriptCommand& c, const std::string& name) {
    auto key = ParseKey(name);
    if (!key) throw ScriptError(c.line, "unknown key '" + name + "'");
    return *key;
}

// A level counts as idle once the idle fact has held on every frame for this long (and on two frames at least):
// a walk's end, the hand-over to the other character and the next queued step are a frame or two apart.
constexpr double IdleSettleSeconds = 0.1;

// Checks what parsing alone cannot: fact names, which game modules register at start.
void ValidateFacts(const std::vector<ScriptCommand>& commands) {
    // The entire list is checked up front, so a misspelt fact in the last command stops the script
    // before its first one runs.
    for (const auto& c : commands) {
        // WaitIdle dereferences the looked-up fact without a test of its own and relies on this
        // check.
        if (IsWaitIdle(c) && RunnerFacts::Find("idle") == nullptr) {
            throw ScriptError(c.line, "wait idle needs the game's 'idle' fact, which this run does not have");
        }
        // Expect relies on this one in the same way.
        if (c.kind == Kind::Expect && RunnerFacts::Find(c.args[0]) == nullptr) {
            std::string known;
            for (const auto& name : RunnerFacts::Names()) known += (known.empty() ? "" : ", ") + name;
            throw ScriptError(c.line, "unknown fact '" + c.args[0] + "' (known: " + known + ")");
        }
    }
}

}  // namespace

// Members are initialised in the order the class declares them: _options first, since the others
// read it after the parameter has been moved from, and _trace and _headless before the loop that
// is given both.
HeadlessRunner::HeadlessRunner(RunnerOptions options, FramePresenter* presenter)
    : _options(std::move(options)),
      _trace(OpenTrace(_options)),
      _headless(_options.dt),
      _loop(presenter != nullptr ? *presenter : _headless, _trace) {
    // Listening starts before the boot, so log facts also see start-up messages. The lambda holds
    // this, which is why the destructor must remove it and the class cannot be copied.
    _logToken = Log::AddListener([this](const LogEntry& entry) { _log.push_back(entry); });
    if (!_options.screenshotPath.empty()) _loop.ScreenshotAt(_options.screenshotFrame, _options.screenshotPath);
}

// The clock source is reset only if this runner installed one; a run without clock commands leaves
// it alone.
HeadlessRunner::~HeadlessRunner() {
    Log::RemoveListener(_logToken);
    if (_clock) Clock::SetSource(nullptr);
}

// The current time is read before the source is swapped, so a first command that advances 30
// minutes at 09:10 puts the clock at 09:40. Later commands move the same clock.
FakeClock& HeadlessRunner::ScriptClock() {
    if (!_clock) {
        _clock = std::make_shared<FakeClock>(Clock::Now());
        Clock::SetSource(_clock);
    }
    return *_clock;
}

bool HeadlessRunner::TraceUsable() const {
    if (_trace.Error().empty()) return true;
    std::cerr << "tako: " << _trace.Error() << '\n';
    return false;
}

// Bad input ends the run at once with code 2. A failed expectation still lets the extra frames run
// and the end event be written. A failure noted by the engine outranks it: a run with both gives
// 3, not 1.
int HeadlessRunner::Run() {
    if (!TraceUsable()) return RunnerBadInput;
    std::vector<ScriptCommand> commands;
    try {
        if (!_options.scriptPath.empty()) {
            commands = ParseRunnerScript(ReadWholeFile(_options.scriptPath));
            // Checked here as well as in RunCommands, so that an unknown fact is reported before a
            // scene is booted for it.
            ValidateFacts(commands);
        }
    } catch (const std::exception& e) {
        std::cerr << "tako: " << (_options.scriptPath.empty() ? "" : _options.scriptPath + ": ") << e.what() << '\n';
        _trace.Write("error", {{"message", std::string(e.what())}});
        return RunnerBadInput;
    }

    // Seeded before the boot, because the first scene's start-up code may already draw random
    // numbers; the same seed then gives the same start.
    Random::InitState(_options.seed);
    // Headless runs never start a desktop program: web pages are only recorded.
    System::SetUrlOpener(std::make_shared<RecordingUrlOpener>());
    Screen::SetSize(_options.screenWidth, _options.screenHeight);
    // Asks the engine to count an exception it catches as a failure of the run, which the
    // RunFailed test at the end turns into exit code 3.
    Engine::Instance().SetFailOnCaughtException(true);

    const auto first = FirstScene(_options.scene, _options.buildIndex);
    if (!first) return RunnerBadInput;
    if (!_loop.Boot(*first)) return RunnerRunFailed;

    int status = RunCommands(commands);
    // Only bad input returns here, without extra frames or an end event.
    if (status != RunnerOk && status != RunnerExpectationFailed) return status;
    // An explicit count wins, even 0. Otherwise a script adds no frames and a run without commands
    // gets 60, one second at the default frame time. A script that parses to no commands counts as
    // none.
    int extra = _options.frames >= 0 ? _options.frames : (commands.empty() ? 60 : 0);
    Frames(extra);

    _trace.Write("end", {{"met", static_cast<long long>(_met)},
                         {"failed", static_cast<long long>(_failed)},
                         {"caughtExceptions", static_cast<long long>(Engine::Instance().CaughtExceptionCount())}});
    if (Engine::Instance().RunFailed()) return RunnerRunFailed;
    return _failed > 0 ? RunnerExpectationFailed : RunnerOk;
}

// Once the game quits, the remaining commands are skipped and their expectations count as neither
// met nor failed. Since the failure count is never reset, a later call on the same runner still
// reports failures of an earlier one.
int HeadlessRunner::RunCommands(const std::vector<ScriptCommand>& commands) {
    if (!TraceUsable()) return RunnerBadInput;
    try {
        ValidateFacts(commands);
        for (const auto& command : commands) {
            if (Engine::Instance().HasQuit()) break;
            Execute(command);
        }
    } catch (const ScriptError& e) {
        std::cerr << "tako: " << e.what() << '\n';
        _trace.Write("error", {{"message", std::string(e.what())}});
        return RunnerBadInput;
    }
    return _failed > 0 ? RunnerExpectationFailed : RunnerOk;
}

// Quitting is tested before each step, so no frame runs after it; a count of 0 or less does
// nothing.
void HeadlessRunner::Frames(int count) {
    for (int i = 0; i < count && !Engine::Instance().HasQuit(); ++i) _loop.Step();
}

// The loop tests after stepping, so even a wait of 0 runs one frame. The 1e-9 absorbs rounding:
// six frames of 1/60 s may add up to slightly under 0.1, and without it a wait of 0.1 would then
// take a seventh.
void HeadlessRunner::WaitSeconds(double seconds) {
    // Whole frames until at least `seconds` of game time have passed.
    const double end = Time::NowDouble() + seconds - 1e-9;
    do {
        Frames(1);
    } while (Time::NowDouble() < end && !Engine::Instance().HasQuit());
}

// Steps a frame, asks the idle fact, and returns once it has held without a break for the settle
// time. At 1/60 s that takes six idle frames in a row; at 0.2 s the first frame is already long
// enough, but a second is still required. Running into the limit is a failed expectation, so the
// script continues.
void HeadlessRunner::WaitIdle(const ScriptCommand& c) {
    const RunnerFacts::Check& idle = *RunnerFacts::Find("idle");
    const std::vector<std::string> args{"true"};
    const double limit = IdleLimit(c);
    const double start = Time::NowDouble();
    double restingSince = -1.0;
    int restingFrames = 0;
    FactResult state;
    while (!Engine::Instance().HasQuit()) {
        const double frameStart = Time::NowDouble();
        Frames(1);
        state = idle(args, FactContext{_log});
        if (!state.ok) {
            // A single busy frame starts the count over, so short pauses between two steps do not
            // add up.
            restingFrames = 0;
        } else if (restingFrames++ == 0) {
            // Rest is measured from the start of the first idle frame, so that frame's own length
            // counts too.
            restingSince = frameStart;
        }
        const double now = Time::NowDouble();
        // Tested ahead of the limit, so a rest completed on the very last allowed frame still
        // succeeds.
        if (restingFrames >= 2 && now - restingSince >= IdleSettleSeconds - 1e-9) return;
        if (now - start >= limit - 1e-9) break;
    }
    // A game that quits while being waited for has not failed the wait.
    if (Engine::Instance().HasQuit()) return;
    char seconds[32];
    // %g prints a limit of 5 as "5", where std::to_string would give "5.000000".
    std::snprintf(seconds, sizeof seconds, "%g", limit);
    // The limit can fall within the settle time. The last result is then a pass with no reason to
    // show, hence the separate wording.
    Fail(c, std::string("not idle after ") + seconds +
                " s: " + (state.ok ? "it came to rest only just now" : state.message));
}

// Records the failure without throwing, which is what lets the script go on. The command's text
// must contain something other than blanks, or the search yields npos and substr throws.
void HeadlessRunner::Fail(const ScriptCommand& c, const std::string& detail) {
    ++_failed;
    std::string line = c.text.substr(c.text.find_first_not_of(" \t"));
    std::cerr << "tako: line " << c.line << ": expectation failed: " << line << " (" << detail << ")\n";
    _trace.Write("expect_failed", {{"line", static_cast<long long>(c.line)}, {"expect", line}, {"detail", detail}});
}

// Steps no frame itself; callers do so before the release, or press and release would fall into
// the same frame. Touch always uses finger 0 and ignores the button.
void HeadlessRunner::Press(double x, double y, PointerButton button) {
    Vec2 at{static_cast<float>(x), static_cast<float>(y)};
    if (_options.touchInput) {
        InputInjector::TouchDown(0, at);
    } else {
        // The pointer moves first, so that the button goes down at the target and not where the
        // last command left it.
        InputInjector::MouseMove(at);
        InputInjector::MouseButton(button, true);
    }
}

void HeadlessRunner::Drag(double x, double y) {
    Vec2 at{static_cast<float>(x), static_cast<float>(y)};
    if (_options.touchInput) {
        InputInjector::TouchMove(0, at);
    } else {
        InputInjector::MouseMove(at);
    }
}

// With the mouse, x and y are unused and the button comes up wherever the pointer is, so callers
// must have moved it there. A touch carries its own end position.
void HeadlessRunner::Release(double x, double y, PointerButton button) {
    if (_options.touchInput) {
        InputInjector::TouchUp(0, Vec2{static_cast<float>(x), static_cast<float>(y)});
    } else {
        InputInjector::MouseButton(button, false);
    }
}

// Takes two frames: one in which the press is seen, and one for the release, before the next
// command runs.
void HeadlessRunner::Tap(double x, double y) {
    Press(x, y);
    Frames(1);
    Release(x, y);
    Frames(1);
}

// Presses, moves in even steps of one frame each, and releases. At 1/60 s a swipe of 0.25 s makes
// 15 moves and takes 17 frames with the press and the release; a duration of 0 still makes one
// move.
void HeadlessRunner::Swipe(double dx, double dy, double seconds, double fromX, double fromY) {
    const int steps = std::max(1, static_cast<int>(std::lround(seconds / _options.dt)));
    Press(fromX, fromY, PointerButton::Right);
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
        // Each point is computed from the start rather than from the previous one, so rounding
        // does not build up and the last step, with t = 1, reaches the end point that a mouse
        // release depends on.
        double t = static_cast<double>(i) / steps;
        Drag(fromX + dx * t, fromY + dy * t);
        Frames(1);
    }
    Release(fromX + dx, fromY + dy, PointerButton::Right);
    Frames(1);
    // The flag ties the picture to the first swipe. At 1/60 s it is due 90 frames later, and those
    // frames have to come from later commands or the extra frames.
    if (!_options.turnScreenshotPath.empty() && !_turnScreenshotAsked) {
        _turnScreenshotAsked = true;
        const int settled = Time::FrameCount() + static_cast<int>(std::lround(1.5 / _options.dt));
        _loop.ScreenshotAt(settled, _options.turnScreenshotPath);
    }
}

// Commands that inject input step at least one frame before they return, so the next command finds
// it handled. Expect, Dump, Enable, Call and Clock step none: they read or change the state
// between two frames.
void HeadlessRunner::Execute(const ScriptCommand& c) {
    const auto& a = c.args;
    switch (c.kind) {
        case Kind::Wait:
            if (IsWaitIdle(c)) {
                WaitIdle(c);
            } else {
                WaitSeconds(ArgNumber(c, 0));
            }
            break;
        case Kind::Frames: Frames(ArgInt(c, 0)); break;
        case Kind::Tap: {
            if (a[0] == "node") {
                // Inactive objects are found as well, so a tap can be aimed at something hidden.
                SceneObject* target = FindObjectAnyState(a[1]);
                if (target == nullptr) throw ScriptError(c.line, "no object at '" + a[1] + "' to tap");
                Camera* camera = Camera::Main();
                if (camera == nullptr)
                    throw ScriptError(c.line, "no main camera to find the screen point of '" + a[1] + "'");
                // The point is the projection of the object's own position, taken before the
                // press; a moving object is tapped where it was then.
                Vec3 screen = camera->WorldToScreenPoint(target->GetTransform().Position());
                Tap(screen.x, screen.y);
            } else {
                Tap(ArgNumber(c, 0), ArgNumber(c, 1));
            }
            break;
        }
        case Kind::Down:
        case Kind::Move:
        case Kind::Up: {
            // The finger number comes first, then x and y. A finger stays down across commands
            // until its own up or cancel, which allows gestures with several fingers, and these
            // are touches even when touchInput is off.
            Vec2 at{static_cast<float>(ArgNumber(c, 1)), static_cast<float>(ArgNumber(c, 2))};
            int finger = ArgInt(c, 0);
            if (c.kind == Kind::Down) InputInjector::TouchDown(finger, at);
            if (c.kind == Kind::Move) InputInjector::TouchMove(finger, at);
            if (c.kind == Kind::Up) InputInjector::TouchUp(finger, at);
            Frames(1);
            break;
        }
        case Kind::Cancel:
            InputInjector::TouchCancel(ArgInt(c, 0));
            Frames(1);
            break;
        case Kind::Swipe: {
            // Six arguments include a start point; otherwise the swipe starts at the middle of the
            // screen, (640, 360) for 1280 by 720.
            double fromX = a.size() == 6 ? ArgNumber(c, 4) : _options.screenWidth / 2.0;
            double fromY = a.size() == 6 ? ArgNumber(c, 5) : _options.screenHeight / 2.0;
            Swipe(ArgNumber(c, 0), ArgNumber(c, 1), ArgNumber(c, 2), fromX, fromY);
            break;
        }
        case Kind::Mouse: {
            // Only the two-word forms name a button, so "down right" means the right one and a
            // bare "down" the left.
            PointerButton button = a.size() == 2 && a[1] == "right" ? PointerButton::Right : PointerButton::Left;
            if (a[0] == "move") {
                InputInjector::MouseMove(
                    Vec2{static_cast<float>(ArgNumber(c, 1)), static_cast<float>(ArgNumber(c, 2))});
            } else if (a[0] == "down" || a[0] == "up") {
                InputInjector::MouseButton(button, a[0] == "down");
            } else if (a[0] == "wheel") {
                InputInjector::Wheel(static_cast<float>(ArgNumber(c, 1)));
            } else if (a[0] == "click") {
                // A click needs its press and its release in different frames: one is stepped
                // between them, and the shared step after the branches covers the release.
                InputInjector::MouseMove(
                    Vec2{static_cast<float>(ArgNumber(c, 1)), static_cast<float>(ArgNumber(c, 2))});
                InputInjector::MouseButton(PointerButton::Left, true);
                Frames(1);
                InputInjector::MouseButton(PointerButton::Left, false);
            }
            Frames(1);
            break;
        }
        case Kind::Key: {
            // Two arguments hold or let go of a key, so it can stay down over later commands; one
            // argument is a complete press and release.
            if (a.size() == 2) {
                InputInjector::KeyEvent(KeyArg(c, a[1]), a[0] == "down");
                Frames(1);
            } else {
                Key key = KeyArg(c, a[0]);
                InputInjector::KeyEvent(key, true);
                Frames(1);
                InputInjector::KeyEvent(key, false);
                Frames(1);
            }
            break;
        }
        case Kind::Back:
            InputInjector::Back();
            Frames(2);  // the release is seen one frame after the press
            break;
        case Kind::Click:
            InputInjector::ClickUi(a[0]);
            Frames(1);
            break;
        case Kind::Expect: Expect(c); break;
        case Kind::Dump: Dump(c); break;
        case Kind::Enable:
            if (a[2] != "true" && a[2] != "false") throw ScriptError(c.line, "'" + a[2] + "' is not true or false");
            CommandComponent(c).SetEnabled(a[2] == "true");
            break;
        case Kind::Call: Call(c); break;
        case Kind::Screenshot:
            Screenshot(a[0]);
            Frames(1);
            break;
        case Kind::Load: {
            std::string name = a[0];
            // A name made only of digits is taken as a build index, so "2" loads the third entry
            // of the build list. Digits leave no room for a minus sign, hence only the upper bound
            // is tested.
            bool isIndex =
                !name.empty() && std::all_of(name.begin(), name.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
            if (isIndex) {
                int index = ArgInt(c, 0);
                if (index >= Scenes::BuildCount())
                    throw ScriptError(c.line, "build index " + name + " is outside the build list");
                name = Scenes::BuildList()[static_cast<std::size_t>(index)];
            }
            if (!Scenes::Exists(name)) throw ScriptError(c.line, "no scene '" + name + "'");
            // The frames after this give the scene time to become active. If it has not within the
            // limit, no error is raised and the script goes on, so a scene expectation is needed
            // to notice.
            Scenes::Load(name);
            // Until the scene is active, at most ten seconds of game time.
            for (int i = 0; i < static_cast<int>(10.0 / _options.dt) && Scenes::Active().Name != name; ++i) Frames(1);
            break;
        }
        case Kind::Clock:
            if (a[0] == "set") {
                ScriptClock().Set(*DateTime::Parse(a[1]));
            } else {
                ScriptClock().AdvanceMinutes(ArgNumber(c, 1));
            }
            break;
    }
}

// Asks for the coming frame, not the one already finished; the frame that Execute steps right
// afterwards is the one captured.
void HeadlessRunner::Screenshot(const std::string& path) { _loop.ScreenshotAt(Time::FrameCount() + 1, path); }

// Tells two outcomes apart: a fact that does not hold is counted and the script continues, while
// arguments the fact cannot read stop it. The first argument is the fact's name and the rest go to
// its check.
void HeadlessRunner::Expect(const ScriptCommand& c) {
    const RunnerFacts::Check* check = RunnerFacts::Find(c.args[0]);
    std::vector<std::string> args(c.args.begin() + 1, c.args.end());
    FactResult result;
    try {
        result = (*check)(args, FactContext{_log});
    } catch (const std::logic_error& e) {
        // Checks report malformed arguments with std::invalid_argument, which derives from
        // std::logic_error. As a ScriptError it gains the line and the usage text, and the exit
        // code becomes 2 instead of 1.
        throw ScriptError(c.line, std::string(e.what()) + "; usage: " + RunnerFacts::Usage(c.args[0]));
    }
    if (!result.ok) {
        Fail(c, result.message);
        return;
    }
    ++_met;
    _trace.Write("expect_met", {{"line", static_cast<long long>(c.line)},
                                {"expect", c.text.substr(c.text.find_first_not_of(" \t"))},
                                {"detail", result.message}});
}

// Takes components in order and climbs the base types of each, so a base type's name also finds a
// derived component. The first match wins, even if a later component has exactly the named type.
Component& HeadlessRunner::CommandComponent(const ScriptCommand& c) {
    SceneObject* object = FindObjectAnyState(c.args[0]);
    if (object == nullptr) throw ScriptError(c.line, "no object at '" + c.args[0] + "'");
    for (int i = 0; i < object->ComponentCount(); ++i) {
        Component& component = object->ComponentAt(i);
        for (const TypeInfo* t = &component.GetTypeInfo(); t != nullptr; t = t->Base()) {
            if (t->Name() == c.args[1]) return component;
        }
    }
    throw ScriptError(c.line, "no " + c.args[1] + " on '" + c.args[0] + "'");
}

void HeadlessRunner::Call(const ScriptCommand& c) {
    Component& component = CommandComponent(c);
    // The lookup starts from the component's actual type, which may be derived from the one the
    // script names.
    const MethodInfo* method = MethodRegistry::Find(component.GetTypeInfo(), c.args[2]);
    if (method == nullptr) throw ScriptError(c.line, "no method " + c.args[2] + " registered for " + c.args[1]);
    const bool given = c.args.size() == 4;
    // Catches both mismatches: an argument for a method that takes none, and a missing one for a
    // method that needs it. Four arguments are path, type, method and value.
    if (given != (method->arg != MethodArgKind::None)) {
        throw ScriptError(c.line, c.args[1] + "." + c.args[2] + " takes " +
                                      (method->arg == MethodArgKind::None ? std::string("no argument")
                                                                          : std::string("a ") + MethodArgKindName(method->arg)));
    }
    MethodArg arg;
    if (given) {
        const std::string& text = c.args[3];
        switch (method->arg) {
            case MethodArgKind::Bool:
                if (text != "true" && text != "false") throw ScriptError(c.line, "'" + text + "' is not true or false");
                arg = text == "true";
                break;
            case MethodArgKind::Int: arg = ArgInt(c, 3); break;
            case MethodArgKind::Float: arg = static_cast<float>(ArgNumber(c, 3)); break;
            case MethodArgKind::String: arg = text; break;
            default: throw ScriptError(c.line, c.args[1] + "." + c.args[2] + " takes an object, which a script cannot name");
        }
    }
    // A call that fails ends the script, unlike a failed expectation.
    if (!MethodRegistry::Invoke(component, c.args[2], arg)) {
        throw ScriptError(c.line, c.args[1] + "." + c.args[2] + " failed");
    }
}

// Gathers the objects into one array and writes it as a single event: the entire scene, or the
// subtree under a given path, inactive objects included. The ordered JSON type keeps the keys in
// the order they are set here.
void HeadlessRunner::Dump(const ScriptCommand& c) {
    nlohmann::ordered_json objects = nlohmann::ordered_json::array();
    auto add = [&objects](const SceneObject& object) {
        nlohmann::ordered_json entry;
        Vec3 p = object.GetTransform().Position();
        entry["path"] = PathOf(object);
        entry["id"] = object.Id();
        entry["active"] = object.ActiveInHierarchy();
        entry["tag"] = object.Tag();
        entry["layer"] = object.Layer();
        entry["position"] = {p.x, p.y, p.z};
        nlohmann::ordered_json components = nlohmann::ordered_json::array();
        for (int i = 0; i < object.ComponentCount(); ++i)
            components.push_back(object.ComponentAt(i).GetTypeInfo().Name());
        entry["components"] = components;
        objects.push_back(entry);
    };
    if (c.args.empty()) {
        SceneObject::VisitAll(true, [&](SceneObject& object) {
            // Returning true keeps the visit going.
            add(object);
            return true;
        });
    } else {
        SceneObject* root = FindObjectAnyState(c.args[0]);
        if (root == nullptr) throw ScriptError(c.line, "no object at '" + c.args[0] + "' to dump");
        root->VisitSubtree(true, [&](const SceneObject& object) {
            add(object);
            return true;
        });
    }
    // The array is already serialised, so it goes out as raw JSON rather than as a quoted string.
    _trace.WriteRaw("dump", objects.dump());
}

}  // namespace tako
