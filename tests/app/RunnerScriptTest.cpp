/*
 * Feeds script text to the parser and checks the commands it returns or the error it throws. No
 * engine or scene is needed, because parsing is separate from running. Accepted scripts are
 * compared by kind, line and arguments; refused ones go through one helper that checks the
 * reported line and a fragment of the message. The last table covers numbers that parse but lie
 * outside their range, followed by a script made of permitted limits.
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
    // The trailing comment and the spaces before it are not part of the argument.
    EXPECT_EQ(commands[1].args, std::vector<std::string>{"3"});
    EXPECT_EQ(commands[3].args, (std::vector<std::string>{"node", "Map Manager/Node 1"}));
    EXPECT_EQ(commands[4].kind, Kind::Down);
    // This line of the script ends in \r\n; the carriage return must not stick to the last
    // argument.
    EXPECT_EQ(commands[4].args.back(), "20");
    // The word from is kept as an argument among the five numbers.
    EXPECT_EQ(commands[7].args.size(), 6u);
    // Escaped quotes inside a quoted argument come out as plain quotes.
    EXPECT_EQ(commands[12].args, (std::vector<std::string>{"log", "warning", "say \"hi\""}));
    EXPECT_EQ(commands[13].kind, Kind::Dump);
}

struct RefusedCase {
    const char* script;
    int line;
    const char* fragment;  // of the message
};

void ExpectRefused(const RefusedCase& c) {
    try {
        ParseRunnerScript(c.script);
        // Reached only if nothing was thrown. It records the failure without stopping, so the
        // remaining cases of the table still run.
        ADD_FAILURE() << "accepted: " << c.script;
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.line, c.line) << c.script;
        EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
    }
}

TEST(RunnerScript, RejectsMalformedLinesNamingTheLine) {
    using Case = RefusedCase;
    const Case cases[] = {
        {"wait 1\nfly 2\n", 2, "unknown command 'fly'"},
        {"wait\n", 1, "takes 1 to 2 arguments, got 0"},
        {"wait 1 2\n", 1, "expected 'wait SECONDS | wait idle [LIMIT]'"},
        {"wait 1s\n", 1, "'1s' is not a number"},
        {"frames 2.5\n", 1, "not a whole number"},
        {"tap 1\n", 1, "takes 2 arguments"},
        {"tap x 2\n", 1, "'x' is not a number"},
        {"down a 1 2\n", 1, "not a whole number"},
        {"swipe 1 0 1 at 2 3\n", 1, "swipe DX DY SECONDS [from X Y]"},
        {"mouse jump\n", 1, "mouse move|down|up|click|wheel"},
        {"mouse down middle\n", 1, "[left|right]"},
        {"key sideways A\n", 1, "key [down|up] NAME"},
        {"expect log \"open\n", 1, "unterminated"},
    };
    for (const auto& c : cases) ExpectRefused(c);
}

// Values that would run for ever, overflow a conversion or mean nothing: each refused with its line and bound.
TEST(RunnerScript, RefusesValuesBeyondTheirBounds) {
    using Case = RefusedCase;
    // 1e400 is too large for a double and is refused as not finite, while 1e30 is finite and fails
    // on its range. Zero is allowed for a plain wait but not for an idle limit or a swipe's
    // duration, whose ranges start above it.
    const Case cases[] = {
        {"wait nan\n", 1, "script line 1: 'nan' is not a finite number"},
        {"wait inf\n", 1, "'inf' is not a finite number"},
        {"wait 1e400\n", 1, "'1e400' is not a finite number"},
        {"wait -1\n", 1, "the wait must be from 0 to 3600 seconds, got '-1'"},
        {"wait 1e30\n", 1, "the wait must be from 0 to 3600 seconds, got '1e30'"},
        {"wait idle 0\n", 1, "the wait idle limit must be above 0 and at most 3600 seconds, got '0'"},
        {"wait idle 4000\n", 1, "at most 3600 seconds, got '4000'"},
        {"frames -1\n", 1, "the frame count must be a whole number from 0 to 1000000, got '-1'"},
        {"frames 2000000000\n", 1, "from 0 to 1000000, got '2000000000'"},
        {"frames 99999999999999999999\n", 1, "from 0 to 1000000, got '99999999999999999999'"},
        {"tap 1e9 0\n", 1, "the tap's x must be from -100000 to 100000 pixels, got '1e9'"},
        {"down 10 1 2\n", 1, "the finger must be a whole number from 0 to 9, got '10'"},
        {"cancel -1\n", 1, "from 0 to 9, got '-1'"},
        {"move 0 1 -1e6\n", 1, "y must be from -100000 to 100000 pixels"},
        {"swipe 100 0 1e9\n", 1, "the swipe's duration must be above 0 and at most 60 seconds, got '1e9'"},
        {"swipe 1 0 0\n", 1, "above 0 and at most 60 seconds, got '0'"},
        {"swipe 1e30 0 1\n", 1, "the swipe's DX must be from -100000 to 100000 pixels"},
        {"swipe 1 0 1 from 0 nan\n", 1, "'nan' is not a finite number"},
        {"mouse move 5e5 0\n", 1, "x must be from -100000 to 100000 pixels"},
        {"mouse wheel 1e30\n", 1, "the wheel's notches must be from -100 to 100, got '1e30'"},
    };
    for (const auto& c : cases) ExpectRefused(c);
    // The bounds themselves are taken.
    EXPECT_EQ(ParseRunnerScript("wait 3600\nwait idle\nwait idle 3600\nframes 1000000\ndown 9 -100000 100000\n"
                                "swipe 100000 0 60\nmouse wheel -100\n")
                  .size(),
              7u);
}

}  // namespace
}  // namespace tako
