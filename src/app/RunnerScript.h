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
    Wait,       // wait SECONDS
    Frames,     // frames N
    Tap,        // tap X Y | tap node PATH
    Down,       // down FINGER X Y
    Move,       // move FINGER X Y
    Up,         // up FINGER X Y
    Cancel,     // cancel FINGER
    Swipe,      // swipe DX DY SECONDS [from X Y]
    Mouse,      // mouse move X Y | mouse down|up [left|right] | mouse click X Y | mouse wheel NOTCHES
    Key,        // key NAME | key down NAME | key up NAME
    Back,       // back
    Click,      // click PATH   (a UI button, by object path)
    Expect,     // expect FACT ARGS...
    Dump,       // dump [PATH]
    Screenshot, // screenshot FILE
    Load,       // load SCENE   (a scene by name or build index)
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

// Parses a whole script. Blank lines and '#' comments are skipped.
// Throws ScriptError naming the line for an unknown verb or a malformed argument list.
std::vector<ScriptCommand> ParseRunnerScript(const std::string& source);

// Argument helpers that report the command's line on failure.
double ArgNumber(const ScriptCommand& c, std::size_t index);
int ArgInt(const ScriptCommand& c, std::size_t index);
bool ArgBool(const ScriptCommand& c, std::size_t index);

}  // namespace tako
