#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tako {

// One line of a headless-runner input script, already split into a verb and its arguments.
// Quoted arguments ("two words") stay one argument, without the quotes.
struct ScriptCommand {
    enum class Kind {
        Wait,        // wait SECONDS | wait idle [LIMIT]
        Frames,      // frames N
        Tap,         // tap X Y | tap node PATH
        Down,        // down FINGER X Y
        Move,        // move FINGER X Y
        Up,          // up FINGER X Y
        Cancel,      // cancel FINGER
        Swipe,       // swipe DX DY SECONDS [from X Y]
        Mouse,       // mouse move X Y | mouse down|up [left|right] | mouse click X Y | mouse wheel NOTCHES
        Key,         // key NAME | key down NAME | key up NAME
        Back,        // back
        Click,       // click PATH   (a UI button, by object path)
        Expect,      // expect FACT ARGS...
        Dump,        // dump [PATH]
        Screenshot,  // screenshot FILE
        Load,        // load SCENE   (a scene by name or build index)
        Enable,      // enable PATH TYPE true|false   (a component of the object)
        Call,        // call PATH TYPE METHOD [ARG]   (a registered method of a component of the object)
        Clock,       // clock set "yyyy-MM-dd HH:mm:ss" | clock advance MINUTES   (the device clock the game reads)
    };

    Kind kind{};
    int line = 0;                   // 1-based line in the script file
    std::vector<std::string> args;  // arguments after the verb
    std::string text;               // the line as written, for messages
};

struct ScriptError : std::runtime_error {
    ScriptError(int line, const std::string& message);
    int line;
};

// The bounds of script and command-line values. A value outside them (or not finite) is refused with its line
// and the bound: a run must end, and a value must survive its conversion to the engine's types.
namespace RunnerLimits {
inline constexpr double MaxWaitSeconds = 3600;  // wait SECONDS, wait idle LIMIT
inline constexpr double IdleLimitSeconds = 30;  // wait idle without a LIMIT
inline constexpr double MaxSwipeSeconds = 60;   // swipe ... SECONDS
inline constexpr int MaxFrames = 1'000'000;     // frames N, --frames
inline constexpr double MaxPixels = 100'000;    // positions and drags, either sign
inline constexpr int MaxFinger = 9;             // down/move/up/cancel FINGER: ten fingers
inline constexpr double MaxNotches = 100;       // mouse wheel NOTCHES, either sign
inline constexpr double MaxClockMinutes = 5'256'000;  // clock advance MINUTES, either sign: ten years
inline constexpr double MinFrameTime = 0.0001;  // --dt
inline constexpr double MaxFrameTime = 0.3333;  // --dt: the window's frame-time clamp
}  // namespace RunnerLimits

// A bound as the messages print it: "3600", "0.0001", "1000000".
std::string BoundText(double value);

// Parses a whole script. Blank lines and '#' comments are skipped.
// Throws ScriptError naming the line for an unknown verb, a malformed argument list or a value out of bounds.
std::vector<ScriptCommand> ParseRunnerScript(const std::string& source);

// Argument helpers that report the command's line on failure. Numbers must be finite.
double ArgNumber(const ScriptCommand& c, std::size_t index);
int ArgInt(const ScriptCommand& c, std::size_t index);
bool ArgBool(const ScriptCommand& c, std::size_t index);

// True for `wait idle [LIMIT]`; its limit in seconds of game time.
bool IsWaitIdle(const ScriptCommand& c);
double IdleLimit(const ScriptCommand& c);

}  // namespace tako
