/*
 * Checks that ObstacleMoveClipProblems finds move states that are missing or whose clip lacks the
 * OnCompleteMove event. Each case builds a controller as JSON text, parses it with
 * AnimatorController and compares the complete list of problems.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ObstacleChecks.h"
#include "platform/anim/AnimatorController.h"

namespace tako::levelc {
namespace {

// A controller with the move states; `upEvents` and `downEvents` are the JSON event lists of their clips.
std::string Controller(const std::string& upEvents, const std::string& downEvents, bool withDown = true) {
    std::string json = R"({"name": "Obstacle", "clips": [
        {"name": "Still", "length": 0},
        {"name": "Rise", "length": 0.6, "events": )" + upEvents + R"(},
        {"name": "Sink", "length": 0.6, "events": )" + downEvents + R"(}],
      "states": [{"name": "Idle", "clip": "Still"}, {"name": "MoveUp", "clip": "Rise"})";
    // The states array is still open here and is closed by the return below. Without MoveDown the
    // clip "Sink" remains, but no state uses it.
    if (withDown) json += R"(, {"name": "MoveDown", "clip": "Sink"})";
    return json + R"(, {"name": "Reset", "clip": "Still"}], "defaultState": "Idle"})";
}

TEST(ObstacleChecks, EveryMoveClipMustEndTheMoveWithItsEvent) {
    const std::string ends = R"([{"time": 0.6, "method": "OnCompleteMove"}])";
    // `problems` holds whole messages in order, and an empty list means that nothing may be
    // reported.
    struct Case {
        const char* name;
        std::string json;
        std::vector<std::string> problems;
    };
    // In the faulty cases the other direction stays correct, so exactly one problem is expected
    // from each.
    const Case cases[] = {
        {"both clips end the move", Controller(ends, ends), {}},
        {"the sinking clip lacks the event", Controller(ends, "[]"),
         {"the clip of state \"MoveDown\" has no event \"OnCompleteMove\""}},
        {"another event is no end", Controller(R"([{"time": 0.6, "method": "OnRise"}])", ends),
         {"the clip of state \"MoveUp\" has no event \"OnCompleteMove\""}},
        {"a move state is missing", Controller(ends, ends, false), {"has no state \"MoveDown\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto controller = AnimatorController::Parse(c.json, "anim/Obstacle");
        EXPECT_EQ(ObstacleMoveClipProblems(*controller), c.problems);
    }
}

}  // namespace
}  // namespace tako::levelc
