/*
 * Checks the touch and the mouse gesture source as state machines: hand-made samples go in through
 * Step, and the gesture calls and the resulting handler are compared with tables. Recording
 * subclasses turn the gesture calls into strings, so their order is checked too. A table row
 * brings a new source into its state with lead frames, clears the record and then steps the frame
 * under test. The last tests check which source the platform enables and that the slider is
 * subscribed only once.
 */
#include <sstream>
#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Touch.h"
#include "platform/services/System.h"
#include "player/KeyboardInput.h"
#include "player/TouchInput.h"

namespace tako::test {
namespace {

std::string Num(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// Records the gesture calls a source makes, instead of acting on them.
#define TAKO_RECORD_GESTURES                                                                                     \
    std::vector<std::string> calls;                                                                              \
    void onTapEnter(Vec3 p) override { calls.push_back("onTapEnter(" + Num(p.x) + "," + Num(p.y) + ")"); }      \
    void onTapEnd() override { calls.push_back("onTapEnd"); }                                                    \
    void onSelectEnter(Vec3 p) override { calls.push_back("onSelectEnter(" + Num(p.x) + "," + Num(p.y) + ")"); } \
    void onSelectEnd() override { calls.push_back("onSelectEnd"); }                                              \
    void onDeselectEnter() override { calls.push_back("onDeselectEnter"); }                                      \
    void onSwipeEnter() override { calls.push_back("onSwipeEnter"); }                                            \
    void onSwiping(Vec2 d) override { calls.push_back("onSwiping(" + Num(d.x) + "," + Num(d.y) + ")"); }        \
    void onSwipeRelease() override { calls.push_back("onSwipeRelease"); }                                        \
    void OnPinchEnter() override { calls.push_back("OnPinchEnter"); }                                            \
    void OnPinching(float d) override { calls.push_back("OnPinching(" + Num(d) + ")"); }                         \
    void OnPinchRelease() override { calls.push_back("OnPinchRelease"); }

// The decisions stay with TouchInput; only the gesture calls it makes are replaced. No override
// forwards to the base class, so a gesture ends in `calls` and goes no further.
class RecordingTouchInput : public TouchInput {
    TAKO_COMPONENT(RecordingTouchInput, TouchInput)
public:
    // Because the recorded methods are marked `override`, a changed signature in the base class
    // stops the build instead of leaving a gesture out of the record.
    TAKO_RECORD_GESTURES
};

// Uses the same macro as the touch recorder, so both tables spell a gesture the same way.
class RecordingKeyboardInput : public KeyboardInput {
    TAKO_COMPONENT(RecordingKeyboardInput, KeyboardInput)
public:
    TAKO_RECORD_GESTURES
};

#undef TAKO_RECORD_GESTURES

using Strings = std::vector<std::string>;
using Handler = TouchInput::MobileInput;
using Touches = std::vector<Touch>;

// The defaults describe finger 0 without movement. Position and delta are given separately and
// nothing here derives one from the other, so a Moved touch needs a delta that fits its position.
Touch T(TouchPhase phase, Vec2 position, Vec2 delta = {}, int finger = 0) { return {finger, position, delta, phase}; }

// One row of the touch source's table: the frames that lead into the state, then the frame under test.
struct TouchRow {
    const char* name;
    // One inner list is one frame's touches. An empty lead tests a source that has no handler yet;
    // calls made during the lead are not compared.
    std::vector<Touches> lead;
    Touches frame;
    Strings calls;  // in the frame under test
    // The handler after the frame, which may already be the one the frame switched to.
    Handler next;
};

// These samples have to stay above kTouchRows: the table copies them, and such objects are
// initialised in the order of their definition within the file.
const Touch kDown = T(TouchPhase::Began, {100, 200});
const Touch kSwipeStart = T(TouchPhase::Moved, {106, 200}, {6, 0});
const Touches kTwoDown = {T(TouchPhase::Began, {100, 100}, {}, 0), T(TouchPhase::Began, {200, 100}, {}, 1)};
// The fingers are 120 px apart here, against 100 in kTwoDown and 140 in kTwoApartMore. Going from
// 120 to 140 is expected to send -0.4, and from 140 back to 120 to send 0.4.
const Touches kTwoApart = {T(TouchPhase::Moved, {90, 100}, {-10, 0}, 0), T(TouchPhase::Moved, {210, 100}, {10, 0}, 1)};
const Touches kTwoApartMore = {T(TouchPhase::Moved, {80, 100}, {-10, 0}, 0),
                               T(TouchPhase::Moved, {220, 100}, {10, 0}, 1)};

// The rows are grouped by the handler the lead leaves active: none, tap, swipe, pinch. One frame
// can pass through two handlers: a first touch that already moves 20 px starts a tap and goes over
// to the swipe at once, which makes four calls. In the pinch rows a frame with two fingers repeats
// OnPinchEnter, while a frame with one finger left drops the pinch without a call.
const std::vector<TouchRow> kTouchRows = {
    {"no handler, one touch: select and tap, then the tap handler in the same frame", {}, {kDown},
     {"onSelectEnter(100,200)", "onTapEnter(100,200)"}, Handler::SingleTap},
    {"no handler, a moving single touch also starts a tap", {}, {T(TouchPhase::Moved, {100, 200}, {20, 0})},
     {"onSelectEnter(100,200)", "onTapEnter(100,200)", "onSwipeEnter", "onDeselectEnter"}, Handler::SwipeHorizontal},
    {"no handler, two touches: deselect, and the pinch handler enters at once", {}, kTwoDown,
     {"onDeselectEnter", "OnPinchEnter"}, Handler::Pinch},
    {"no handler, no touch", {}, {}, {}, Handler::None},
    {"no handler, three touches", {}, {kDown, kDown, kDown}, {}, Handler::None},
    {"tap, a move of more than 5 px: swipe enter, then deselect", {{kDown}}, {kSwipeStart},
     {"onSwipeEnter", "onDeselectEnter"}, Handler::SwipeHorizontal},
    {"tap, a move of exactly 5 px stays a tap", {{kDown}}, {T(TouchPhase::Moved, {105, 200}, {5, 0})}, {},
     Handler::SingleTap},
    {"tap, a vertical move stays a tap", {{kDown}}, {T(TouchPhase::Moved, {100, 260}, {0, 60})}, {},
     Handler::SingleTap},
    {"tap, a move to the left counts by its size", {{kDown}}, {T(TouchPhase::Moved, {94, 200}, {-6, 0})},
     {"onSwipeEnter", "onDeselectEnter"}, Handler::SwipeHorizontal},
    {"tap, stationary", {{kDown}}, {T(TouchPhase::Stationary, {100, 200})}, {}, Handler::SingleTap},
    {"tap, ended: select end and tap end", {{kDown}}, {T(TouchPhase::Ended, {100, 200})},
     {"onSelectEnd", "onTapEnd"}, Handler::None},
    {"tap, a second finger drops the tap silently", {{kDown}}, kTwoDown, {}, Handler::None},
    {"tap, the finger is gone", {{kDown}}, {}, {}, Handler::None},
    {"swipe, moved: the first step comes after the entering frame", {{kDown}, {kSwipeStart}},
     {T(TouchPhase::Moved, {109, 200}, {3, 0})}, {"onSwiping(3,0)"}, Handler::SwipeHorizontal},
    {"swipe, stationary", {{kDown}, {kSwipeStart}}, {T(TouchPhase::Stationary, {106, 200})}, {},
     Handler::SwipeHorizontal},
    {"swipe, canceled counts as neither moved nor ended", {{kDown}, {kSwipeStart}},
     {T(TouchPhase::Canceled, {106, 200})}, {}, Handler::SwipeHorizontal},
    {"swipe, ended: release", {{kDown}, {kSwipeStart}}, {T(TouchPhase::Ended, {106, 200})}, {"onSwipeRelease"},
     Handler::None},
    {"swipe, two touches: release", {{kDown}, {kSwipeStart}}, kTwoDown, {"onSwipeRelease"}, Handler::None},
    {"swipe, no touch: release", {{kDown}, {kSwipeStart}}, {}, {"onSwipeRelease"}, Handler::None},
    {"pinch, nothing moved or ended: enter only", {kTwoDown},
     {T(TouchPhase::Stationary, {100, 100}, {}, 0), T(TouchPhase::Stationary, {200, 100}, {}, 1)}, {"OnPinchEnter"},
     Handler::Pinch},
    {"pinch, the first moving frame only primes the distance", {kTwoDown}, kTwoApart, {"OnPinchEnter"},
     Handler::Pinch},
    {"pinch, fingers apart give a negative delta", {kTwoDown, kTwoApart}, kTwoApartMore,
     {"OnPinchEnter", "OnPinching(-0.4)"}, Handler::Pinch},
    {"pinch, fingers together give a positive delta", {kTwoDown, kTwoApartMore}, kTwoApart,
     {"OnPinchEnter", "OnPinching(0.4)"}, Handler::Pinch},
    {"pinch, an equal distance sends nothing", {kTwoDown, kTwoApart},
     {T(TouchPhase::Moved, {100, 100}, {10, 0}, 0), T(TouchPhase::Moved, {220, 100}, {10, 0}, 1)}, {"OnPinchEnter"},
     Handler::Pinch},
    {"pinch, a finger ended without moves: release", {kTwoDown},
     {T(TouchPhase::Ended, {100, 100}, {}, 0), T(TouchPhase::Stationary, {200, 100}, {}, 1)},
     {"OnPinchEnter", "OnPinchRelease"}, Handler::None},
    {"pinch, one finger left: no release", {kTwoDown}, {T(TouchPhase::Stationary, {100, 100})}, {}, Handler::None},
};

class TouchSource : public PlayerFixture {};

TEST_F(TouchSource, StateTable) {
    for (const TouchRow& row : kTouchRows) {
        SCOPED_TRACE(row.name);
        // A new source for each row keeps the handler and the pinch distance of the row before out
        // of this one.
        RecordingTouchInput& source = SceneObject::Create("Touch").AddComponent<RecordingTouchInput>();
        for (const Touches& frame : row.lead) {
            source.Step(frame);
        }
        // The lead frames have made calls of their own; without this they would be compared as
        // well.
        source.calls.clear();
        source.Step(row.frame);
        EXPECT_EQ(source.calls, row.calls);
        EXPECT_EQ(source.CurrentHandler(), row.next);
    }
}

struct SensitivityCase {
    double fps;
    float move;  // pixels in one frame
    bool swipe;
};

// At 300 pixels a second the limit is 10 px a frame at 30 frames per second, 5 px at 60 and about
// 2.08 px at 144. The cases lie on both sides of it, and 5.0 px at 60 lies right on it to show
// that reaching the limit is not enough.
TEST_F(TouchSource, ATapBecomesASwipeByTheFingersSpeedAtAnyFrameRate) {
    // More than 5 pixels in a frame of 60 frames per second: 300 pixels a second.
    const SensitivityCase cases[] = {{30.0, 9.5f, false}, {30.0, 10.5f, true}, {60.0, 5.0f, false},
                                     {60.0, 6.0f, true},  {144.0, 2.0f, false}, {144.0, 2.5f, true}};
    for (const SensitivityCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.fps) + " frames per second, " + std::to_string(c.move) + " px");
        // Running one engine frame of this length sets the frame time that the limit depends on,
        // so it has to come before the steps below.
        Frames(1, 1.0 / c.fps);
        RecordingTouchInput& source = SceneObject::Create("Touch").AddComponent<RecordingTouchInput>();
        source.Step({kDown});
        // The position moves along with the delta, as it would for a real finger: 9.5 px puts it
        // at x = 109.5.
        source.Step({T(TouchPhase::Moved, {100 + c.move, 200}, {c.move, 0})});
        EXPECT_EQ(source.CurrentHandler(), c.swipe ? Handler::SwipeHorizontal : Handler::SingleTap);
    }
}

TEST_F(TouchSource, PinchDistancesResetOnlyOnRelease) {
    RecordingTouchInput& source = SceneObject::Create("Touch").AddComponent<RecordingTouchInput>();
    // A pinch dropped to one finger keeps its distance: the next pinch's first move already sends a delta.
    for (const Touches& frame : std::vector<Touches>{kTwoDown, kTwoApart, {kDown}, kTwoDown}) {
        source.Step(frame);
    }
    source.calls.clear();
    source.Step(kTwoApartMore);
    // The distance kept from the first pinch is 120 px and the new one is 140, a difference of 20
    // px. Measured from the 100 px of the second kTwoDown the difference would be 40, so the value
    // also shows which distance was kept.
    EXPECT_EQ(source.calls, (Strings{"OnPinchEnter", "OnPinching(-0.4)"}));

    // One released by a lifted finger starts over.
    source.Step({T(TouchPhase::Ended, {80, 100}, {}, 0), T(TouchPhase::Stationary, {220, 100}, {}, 1)});
    source.Step(kTwoDown);
    source.calls.clear();
    source.Step(kTwoApart);
    // Had the 140 px survived the release, closing to 120 would have sent OnPinching(0.4), as it
    // does in the table.
    EXPECT_EQ(source.calls, (Strings{"OnPinchEnter"}));
}

// --- the mouse source ---

using Mouse = KeyboardInput::MouseSample;
using Action = KeyboardInput::InputAction;

Mouse M(float left, float right, float wheel, Vec2 position) { return {left, right, wheel, position}; }

struct MouseRow {
    const char* name;
    // The lead also supplies the sample that a press is compared with: a button rises or falls
    // against the last frame here. With an empty lead the frame under test is the first one the
    // source sees.
    std::vector<Mouse> lead;
    Mouse frame;
    Strings calls;
    Action next;
};

// Serves as the unpressed sample before a press and as the frame in which the wheel has stopped.
const Mouse kRest = M(0, 0, 0, {100, 100});

// Unlike a lifted finger, a released button leaves its handler in place, so the rows for a falling
// button still expect SingleTap or SwipeHorizontal. A drag counts from the press: pressed at
// (110,100) and moved to (125,104) gives (15,4), while a press that arrives with a jump from x =
// 100 to 410 gives a step of zero. Wheel values of 0.1 and -0.2 give 0.2 and -0.2: the sign
// follows the wheel, the size does not.
const std::vector<MouseRow> kMouseRows = {
    {"nothing pressed", {kRest}, M(0, 0, 0, {120, 100}), {}, Action::None},
    {"left rises: select and tap at the pointer", {kRest}, M(1, 0, 0, {120, 110}),
     {"onSelectEnter(120,110)", "onTapEnter(120,110)"}, Action::SingleTap},
    {"left held", {kRest, M(1, 0, 0, {120, 110})}, M(1, 0, 0, {130, 110}), {}, Action::SingleTap},
    {"left falls: the tap handler stays and ends the press", {kRest, M(1, 0, 0, {120, 110})},
     M(0, 0, 0, {120, 110}), {"onSelectEnd", "onTapEnd"}, Action::SingleTap},
    {"right rises: deselect, swipe enter and a first step of zero, the pointer's jump to the press is no drag",
     {kRest}, M(0, 1, 0, {410, 100}), {"onDeselectEnter", "onSwipeEnter", "onSwiping(0,0)"}, Action::SwipeHorizontal},
    {"right rises on the very first frame: a step of zero", {}, M(0, 1, 0, {110, 100}),
     {"onDeselectEnter", "onSwipeEnter", "onSwiping(0,0)"}, Action::SwipeHorizontal},
    {"right held: a step by the pointer's move since the press", {kRest, M(0, 1, 0, {110, 100})},
     M(0, 1, 0, {125, 104}), {"onSwiping(15,4)"}, Action::SwipeHorizontal},
    {"right falls: release only", {kRest, M(0, 1, 0, {110, 100})}, M(0, 0, 0, {130, 100}), {"onSwipeRelease"},
     Action::SwipeHorizontal},
    {"wheel away: deselect, release, pinch in", {kRest}, M(0, 0, 0.1f, {100, 100}),
     {"onDeselectEnter", "OnPinchRelease", "OnPinching(0.2)"}, Action::Pinch},
    {"wheel toward: pinch out", {kRest}, M(0, 0, -0.2f, {100, 100}),
     {"onDeselectEnter", "OnPinchRelease", "OnPinching(-0.2)"}, Action::Pinch},
    {"wheel still after turning: the pinch handler enters", {kRest, M(0, 0, 0.1f, {100, 100})}, kRest,
     {"OnPinchEnter"}, Action::Pinch},
    {"left and right together: the left button wins", {kRest}, M(1, 1, 0, {100, 100}),
     {"onSelectEnter(100,100)", "onTapEnter(100,100)"}, Action::SingleTap},
    {"wheel while the right button is held: the wheel wins", {kRest, M(0, 1, 0, {100, 100})},
     M(0, 1, 0.1f, {100, 100}), {"onDeselectEnter", "OnPinchRelease", "OnPinching(0.2)"}, Action::Pinch},
};

class MouseSource : public PlayerFixture {};

TEST_F(MouseSource, StateTable) {
    for (const MouseRow& row : kMouseRows) {
        SCOPED_TRACE(row.name);
        // As in the touch table, each row gets its own source, so a button held in one row cannot
        // look held in the next.
        RecordingKeyboardInput& source = SceneObject::Create("Mouse").AddComponent<RecordingKeyboardInput>();
        for (const Mouse& frame : row.lead) {
            source.Step(frame);
        }
        source.calls.clear();
        source.Step(row.frame);
        EXPECT_EQ(source.calls, row.calls);
        EXPECT_EQ(source.CurrentHandler(), row.next);
    }
}

// --- which source runs ---

struct SourceCase {
    PlatformKind platform;
    bool touchOn;
    bool mouseOn;
};

TEST_F(MouseSource, ThePlatformKindPicksOneSource) {
    const SourceCase cases[] = {{PlatformKind::Android, true, false},
                                {PlatformKind::IOS, true, false},
                                {PlatformKind::Desktop, false, true},
                                {PlatformKind::Web, false, true},
                                {PlatformKind::Editor, false, true}};
    for (const SourceCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.platform));
        // The platform has to be set before the components are added: IsEnabled is read straight
        // after AddComponent, with no frame in between.
        System::SetPlatform(c.platform);
        // Both sources go onto the same object, so being alone on an object is not what decides
        // which one is enabled.
        SceneObject& object = SceneObject::Create("Sources");
        EXPECT_EQ(object.AddComponent<TouchInput>().IsEnabled(), c.touchOn);
        EXPECT_EQ(object.AddComponent<KeyboardInput>().IsEnabled(), c.mouseOn);
    }
}

// Both sources exist here, so the slider could subscribe twice and act twice on each gesture. The
// platform is Android, which enables touch, so the input in use has to be the touch source.
TEST_F(MouseSource, WithBothSourcesOnTheInputTheSliderHearsEachGestureOnce) {
    BuildFrame({.source = Source::Both, .platform = PlatformKind::Android});
    Frames(1);
    ASSERT_NE(dynamic_cast<TouchInput*>(_input), nullptr);
    // Fatal on failure, because the next line reads element 0.
    ASSERT_EQ(_input->Observers().size(), 1u);
    EXPECT_EQ(_input->Observers()[0].Get(), _slider);
    EXPECT_EQ(_input->TapObservers().size(), 1u);
}

}  // namespace
}  // namespace tako::test
