/*
 * Feeds script text to the parser and checks the commands it returns, or the line number and
 * message of the error it throws. No engine is started, since parsing needs nothing but the text.
 */
#include "app/RunnerScript.h"

#include <gtest/gtest.h>

namespace tako {
namespace {

using Kind = ScriptCommand::Kind;

TEST(RunnerScript, ParsesEveryVerbWithLineNumbers) {
  const auto commands = ParseRunnerScript(
      "# opening\n"
      "\n"
      "wait 0.5\n"
      "frames 3   # trailing comment\n"
      "tap 640 360\n"
      "tap node \"Map Manager/Node 1\"\n"
      "down 0 10 20\r\n"
      "move 0 15.5 20\n"
      "up 0 15.5 20\n"
      "swipe -300 0 0.25 from 640 360\n"
      "mouse click 10 10\n"
      "key down LeftArrow\n"
      "back\n"
      "click Canvas/Pause\n"
      "expect log warning \"say \\\"hi\\\"\"\n"
      "dump\n");
  ASSERT_EQ(commands.size(), 14u);
  EXPECT_EQ(commands[0].kind, Kind::Wait);
  EXPECT_EQ(commands[0].line, 3);
  EXPECT_EQ(commands[1].line, 4);
  EXPECT_EQ(commands[1].args, std::vector<std::string>{"3"});
  EXPECT_EQ(commands[3].args, (std::vector<std::string>{"node", "Map Manager/Node 1"}));
  EXPECT_EQ(commands[4].kind, Kind::Down);
  // This line ends in CR LF; the carriage return must not stick to the last argument.
  EXPECT_EQ(commands[4].args.back(), "20");
  EXPECT_EQ(commands[7].args.size(), 6u);
  // Quotes group words into one argument and are dropped, while an escaped quote stays as a
  // character.
  EXPECT_EQ(commands[12].args, (std::vector<std::string>{"log", "warning", "say \"hi\""}));
  EXPECT_EQ(commands[13].kind, Kind::Dump);
}

TEST(RunnerScript, RejectsMalformedLinesNamingTheLine) {
  struct Case {
    const char* script;
    int line;
    const char* fragment;
  };
  // Some of these would slip through a plain number parse: nan reads as a floating-point value,
  // and 1s has a valid number in front.
  const Case cases[] = {
      {"wait 1\nfly 2\n", 2, "unknown command 'fly'"},
      {"wait\n", 1, "takes 1 arguments, got 0"},
      {"wait -1\n", 1, "0 or more"},
      {"wait 1s\n", 1, "'1s' is not a number"},
      {"frames 2.5\n", 1, "not a whole number"},
      {"tap 1\n", 1, "takes 2 arguments"},
      {"tap x 2\n", 1, "'x' is not a number"},
      {"down a 1 2\n", 1, "not a whole number"},
      {"swipe 1 0 0\n", 1, "above 0 seconds"},
      {"swipe 1 0 1 at 2 3\n", 1, "swipe DX DY SECONDS [from X Y]"},
      {"mouse jump\n", 1, "mouse move|down|up|click|wheel"},
      {"mouse down middle\n", 1, "[left|right]"},
      {"key sideways A\n", 1, "key [down|up] NAME"},
      {"expect log \"open\n", 1, "unterminated"},
      {"wait nan\n", 1, "not a number"},
  };
  for (const auto& c : cases) {
    try {
      ParseRunnerScript(c.script);
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "accepted: " << c.script;
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.line, c.line) << c.script;
      EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace tako
