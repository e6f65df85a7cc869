/*
 * Feeds raw finger events to InputInjector and checks the touch list that Input shows after each
 * snapshot. A touch runs from Began through Moved or Stationary to Ended or Canceled with one
 * phase per frame, so events that arrive together may be spread over later snapshots. The timeline
 * test replays tables of frames through Inject and compares the whole list, order included. The
 * tests after it cover reads between snapshots, bad indices and the separation of touches from the
 * mouse.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputInjector.h"

namespace tako {
namespace {

// One raw touch event of a scripted timeline.
struct Ev {
    // Up ends the touch where it last was, while UpAt carries a lift position of its own that can
    // add a final motion.
    enum Kind { Down, Move, Up, UpAt, Cancel } kind;
    int finger;
    // Not passed on for Up and Cancel, so the table rows leave it out there.
    Vec2 pos{};
};

// What one frame must list, in order.
struct Seen {
    int finger;
    TouchPhase phase;
    Vec2 pos;
    // Motion since the touch's position in the previous frame, not since its press.
    Vec2 delta;
};

struct Frame {
    std::vector<Ev> events;  // injected before this frame's snapshot
    // The complete list, oldest touch first; an empty one means that no touch may be listed.
    std::vector<Seen> touches;
};

struct TimelineCase {
    const char* name;
    // Must end with each finger lifted or cancelled, because the test expects an empty list two
    // snapshots after the last frame.
    std::vector<Frame> frames;
};

std::ostream& operator<<(std::ostream& os, const TimelineCase& c) { return os << c.name; }

// Has no default label, so that compilers can warn when a new Kind is not handled.
void Inject(const Ev& e) {
    switch (e.kind) {
        case Ev::Down: InputInjector::TouchDown(e.finger, e.pos); break;
        case Ev::Move: InputInjector::TouchMove(e.finger, e.pos); break;
        case Ev::Up: InputInjector::TouchUp(e.finger); break;
        case Ev::UpAt: InputInjector::TouchUp(e.finger, e.pos); break;
        case Ev::Cancel: InputInjector::TouchCancel(e.finger); break;
    }
}

// Builds text for failure messages; the assertions compare the fields themselves.
std::string Describe(const std::vector<Touch>& touches) {
    std::string s;
    for (const Touch& t : touches) {
        s += "{" + std::to_string(t.FingerId) + " " + TouchPhaseName(t.Phase) + " (" + std::to_string(t.Position.x) +
             "," + std::to_string(t.Position.y) + ") d(" + std::to_string(t.DeltaPosition.x) + "," +
             std::to_string(t.DeltaPosition.y) + ")} ";
    }
    return s.empty() ? "(none)" : s;
}

class TouchTimeline : public ::testing::TestWithParam<TimelineCase> {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_P(TouchTimeline, ListsEachTouchWithOnePhasePerFrame) {
    const TimelineCase& c = GetParam();
    for (std::size_t f = 0; f < c.frames.size(); ++f) {
        const Frame& frame = c.frames[f];
        for (const Ev& e : frame.events) Inject(e);
        Input::Snapshot();

        const std::vector<Touch>& touches = Input::Touches();
        // Set after the snapshot because the trace shows the list that it produced.
        SCOPED_TRACE("frame " + std::to_string(f) + ": " + Describe(touches));
        // Fatal, since the loop below indexes both lists with the same i.
        ASSERT_EQ(touches.size(), frame.touches.size());
        ASSERT_EQ(Input::TouchCount(), static_cast<int>(frame.touches.size()));
        for (std::size_t i = 0; i < touches.size(); ++i) {
            const Seen& want = frame.touches[i];
            EXPECT_EQ(touches[i].FingerId, want.finger) << "touch " << i;
            EXPECT_EQ(touches[i].Phase, want.phase) << "touch " << i;
            EXPECT_EQ(touches[i].Position, want.pos) << "touch " << i;
            EXPECT_EQ(touches[i].DeltaPosition, want.delta) << "touch " << i;
            EXPECT_EQ(Input::GetTouch(static_cast<int>(i)), touches[i]);
        }
    }
    // Nothing is left over once the timeline is quiet.
    Input::Snapshot();
    // A touch that ended in the last frame of a case is still listed there and leaves at the
    // snapshot after it, so by now the list must be empty.
    Input::Snapshot();
    EXPECT_EQ(Input::TouchCount(), 0) << Describe(Input::Touches());
    EXPECT_EQ(Input::State().PendingCount(), 0u);
}

// Small whole numbers keep the differences exact, which the equality checks need. B - A is (5, 0),
// C - B is (0, 12), C - A is (5, 12) and D - B is (25, -12).
constexpr Vec2 A{10, 20};
constexpr Vec2 B{15, 20};
constexpr Vec2 C{15, 32};
constexpr Vec2 D{40, 8};
// Zero delta, which the tables expect with Began, Stationary and Canceled.
constexpr Vec2 Z{};

using P = TouchPhase;

// Events wait per finger, so a waiting finger 1 does not delay finger 2. Down A, up, down B, move
// C, up of one finger in one frame takes four snapshots: Began at A, Ended at A, Began at B, Ended
// at C with delta (0, 12). Moves of one frame count by their net result: from D to A and back to D
// reads Stationary. A second down without a lift acts as a move, and events of a finger that is
// not down are dropped. A new touch joins at the end of the list, whatever its finger id.
INSTANTIATE_TEST_SUITE_P(
    Phases, TouchTimeline,
    ::testing::Values(
        TimelineCase{"TapBetweenTwoSnapshots",
                     {{{{Ev::Down, 1, A}, {Ev::Up, 1}}, {{1, P::Began, A, Z}}},
                      {{}, {{1, P::Ended, A, Z}}},
                      {{}, {}}}},
        TimelineCase{"HeldStillThenLifted",
                     {{{{Ev::Down, 1, A}}, {{1, P::Began, A, Z}}},
                      {{}, {{1, P::Stationary, A, Z}}},
                      {{}, {{1, P::Stationary, A, Z}}},
                      {{{Ev::Up, 1}}, {{1, P::Ended, A, Z}}},
                      {{}, {}}}},
        TimelineCase{"DownMoveUpInOneFrameKeepsThePressPointAndTheMotion",
                     {{{{Ev::Down, 1, A}, {Ev::Move, 1, B}, {Ev::Move, 1, C}, {Ev::Up, 1}}, {{1, P::Began, A, Z}}},
                      {{}, {{1, P::Ended, C, C - A}}},
                      {{}, {}}}},
        TimelineCase{"MovesCoalescePerFrameAndStillnessIsStationary",
                     {{{{Ev::Down, 1, A}}, {{1, P::Began, A, Z}}},
                      {{{Ev::Move, 1, B}}, {{1, P::Moved, B, B - A}}},
                      {{{Ev::Move, 1, C}, {Ev::Move, 1, D}}, {{1, P::Moved, D, D - B}}},
                      {{}, {{1, P::Stationary, D, Z}}},
                      {{{Ev::Move, 1, A}, {Ev::Move, 1, D}}, {{1, P::Stationary, D, Z}}},
                      {{{Ev::Move, 1, C}, {Ev::Up, 1}}, {{1, P::Ended, C, C - D}}},
                      {{}, {}}}},
        TimelineCase{"LiftWithItsOwnPosition",
                     {{{{Ev::Down, 1, A}}, {{1, P::Began, A, Z}}},
                      {{{Ev::UpAt, 1, B}}, {{1, P::Ended, B, B - A}}},
                      {{}, {}}}},
        TimelineCase{"CancelKeepsTheLastPosition",
                     {{{{Ev::Down, 1, A}}, {{1, P::Began, A, Z}}},
                      {{{Ev::Move, 1, B}}, {{1, P::Moved, B, B - A}}},
                      {{{Ev::Cancel, 1}}, {{1, P::Canceled, B, Z}}},
                      {{}, {}}}},
        TimelineCase{"CancelRightAfterDown",
                     {{{{Ev::Down, 1, A}, {Ev::Cancel, 1}}, {{1, P::Began, A, Z}}},
                      {{}, {{1, P::Canceled, A, Z}}},
                      {{}, {}}}},
        TimelineCase{"TwoFingersInterleaved",
                     {{{{Ev::Down, 1, A}, {Ev::Down, 2, B}}, {{1, P::Began, A, Z}, {2, P::Began, B, Z}}},
                      {{{Ev::Move, 2, C}, {Ev::Move, 1, D}, {Ev::Up, 2}}, {{1, P::Moved, D, D - A}, {2, P::Ended, C, C - B}}},
                      {{{Ev::Down, 2, A}}, {{1, P::Stationary, D, Z}, {2, P::Began, A, Z}}},
                      {{{Ev::Up, 1}, {Ev::Move, 2, B}}, {{1, P::Ended, D, Z}, {2, P::Moved, B, B - A}}},
                      {{}, {{2, P::Stationary, B, Z}}},
                      {{{Ev::Up, 2}}, {{2, P::Ended, B, Z}}}}},
        TimelineCase{"OldestFirstNotByFingerId",
                     {{{{Ev::Down, 7, A}}, {{7, P::Began, A, Z}}},
                      {{{Ev::Down, 3, B}}, {{7, P::Stationary, A, Z}, {3, P::Began, B, Z}}},
                      {{{Ev::Up, 7}, {Ev::Down, 5, C}}, {{7, P::Ended, A, Z}, {3, P::Stationary, B, Z}, {5, P::Began, C, Z}}},
                      {{}, {{3, P::Stationary, B, Z}, {5, P::Stationary, C, Z}}},
                      {{{Ev::Up, 3}, {Ev::Up, 5}}, {{3, P::Ended, B, Z}, {5, P::Ended, C, Z}}}}},
        TimelineCase{"FingerIdReusedAfterEnd",
                     {{{{Ev::Down, 1, A}}, {{1, P::Began, A, Z}}},
                      {{{Ev::Up, 1}, {Ev::Down, 1, B}}, {{1, P::Ended, A, Z}}},
                      {{}, {{1, P::Began, B, Z}}},
                      {{{Ev::Up, 1}}, {{1, P::Ended, B, Z}}},
                      {{{Ev::Down, 1, C}}, {{1, P::Began, C, Z}}},
                      {{{Ev::Up, 1}}, {{1, P::Ended, C, Z}}}}},
        TimelineCase{"TwoTapsOfOneFingerBetweenTwoSnapshots",
                     {{{{Ev::Down, 1, A}, {Ev::Up, 1}, {Ev::Down, 1, B}, {Ev::Move, 1, C}, {Ev::Up, 1}},
                       {{1, P::Began, A, Z}}},
                      {{}, {{1, P::Ended, A, Z}}},
                      {{}, {{1, P::Began, B, Z}}},
                      {{}, {{1, P::Ended, C, C - B}}},
                      {{}, {}}}},
        TimelineCase{"AWaitingFingerDoesNotHoldBackOthers",
                     {{{{Ev::Down, 1, A}, {Ev::Up, 1}, {Ev::Down, 2, B}}, {{1, P::Began, A, Z}, {2, P::Began, B, Z}}},
                      {{{Ev::Move, 2, C}}, {{1, P::Ended, A, Z}, {2, P::Moved, C, C - B}}},
                      {{{Ev::Up, 2}}, {{2, P::Ended, C, Z}}}}},
        TimelineCase{"EventsOfUnknownFingersAreDropped",
                     {{{{Ev::Move, 4, A}, {Ev::Up, 4}, {Ev::Cancel, 5}}, {}},
                      {{{Ev::Down, 4, B}}, {{4, P::Began, B, Z}}},
                      {{{Ev::Up, 4}}, {{4, P::Ended, B, Z}}}}},
        TimelineCase{"SecondDownWithoutLiftMovesTheTouch",
                     {{{{Ev::Down, 1, A}}, {{1, P::Began, A, Z}}},
                      {{{Ev::Down, 1, B}}, {{1, P::Moved, B, B - A}}},
                      {{{Ev::Up, 1}}, {{1, P::Ended, B, Z}}}}}),
    [](const ::testing::TestParamInfo<TimelineCase>& param) { return std::string(param.param.name); });

class TouchList : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

// The move to B is queued after the snapshot, so reads within this frame keep giving A and Began.
TEST_F(TouchList, EventsWaitForTheNextSnapshot) {
    InputInjector::TouchDown(1, A);
    EXPECT_EQ(Input::TouchCount(), 0);
    Input::Snapshot();
    InputInjector::TouchMove(1, B);
    EXPECT_EQ(Input::GetTouch(0).Position, A);
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Began);
}

// Valid indices run from 0 to TouchCount() - 1, and a negative index must throw just like one past
// the end.
TEST_F(TouchList, GetTouchOutsideTheListThrows) {
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
    InputInjector::TouchDown(1, A);
    Input::Snapshot();
    EXPECT_NO_THROW(Input::GetTouch(0));
    EXPECT_THROW(Input::GetTouch(1), std::out_of_range);
    EXPECT_THROW(Input::GetTouch(-1), std::out_of_range);
}

TEST_F(TouchList, TouchesNeverMoveTheMouse) {
    // The mouse is parked at D, away from both touch points, so a touch that leaked into the mouse
    // position would show.
    InputInjector::MouseMove(D);
    Input::Snapshot();
    InputInjector::TouchDown(1, A);
    Input::Snapshot();
    InputInjector::TouchMove(1, B);
    Input::Snapshot();
    EXPECT_EQ(Input::MousePosition(), D);
    EXPECT_EQ(Input::Axis("LeftMouseClick"), 0.0f);
    EXPECT_EQ(Input::Presses().size(), 0u);  // the touch's press was last frame
}

}  // namespace
}  // namespace tako
