/*
 * Drives the slider through the full input path: injected touches or mouse events enter the
 * platform snapshot, a frame runs the source, and the resulting node and swipe events land in one
 * shared log. Each test builds the scene for one source, injects one change at a time and runs a
 * frame after it. The log gives the order of events, and the view angle shows which way a drag
 * turned.
 */
#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "platform/input/InputInjector.h"
#include "platform/input/PointerEvent.h"

namespace tako::test {
namespace {

using Strings = std::vector<std::string>;

const Vec2 kOutsidePoint{960.0f, 360.0f};

// Whole frames: the platform's input snapshot feeds the source's Update, which drives the slider.
class InputFrames : public PlayerFixture {
protected:
    void Build(Source source, PlatformKind platform) {
        BuildFrame({.orthographicSize = 11.25f, .startAngle = 45.0f, .source = source, .platform = platform});
        // The start-up frames run before the recorder is added and the log is cleared, so the
        // tests see only events that they caused.
        Frames(100);
        _recorder = &AddSwipeRecorder("R");
        Heard().clear();
    }
    SwipeRecorder* _recorder = nullptr;
};

TEST_F(InputFrames, ATouchTapSelectsTheNodeUnderTheFinger) {
    Build(Source::Touch, PlatformKind::Android);
    AddTappable("Node", kOutsidePoint, 380.0f);
    InputInjector::TouchDown(0, kOutsidePoint);
    Frames(1);
    EXPECT_EQ(Heard(), (Strings{"Node.SelectEnter"}));
    InputInjector::TouchUp(0);
    Frames(1);
    EXPECT_EQ(Heard(), (Strings{"Node.SelectEnter", "Node.SelectEnd"}));
}

TEST_F(InputFrames, ATouchDragTurnsTheViewAndCancelsThePress) {
    Build(Source::Touch, PlatformKind::Android);
    AddTappable("Node", kOutsidePoint, 380.0f);
    const float start = _slider->ViewAngle();
    Vec2 finger = kOutsidePoint;
    InputInjector::TouchDown(0, finger);
    Frames(1);
    for (int i = 0; i < 6; ++i) {
        // One step of 20 px is already beyond the touch source's 5 px limit for a tap, so the
        // first move turns the press into a swipe.
        finger.x -= 20.0f;
        InputInjector::TouchMove(0, finger);
        Frames(1);
    }
    InputInjector::TouchUp(0);
    Frames(1);
    // Guards the indexing below. The number of swipe steps in between is left open; only the start
    // and the end of the sequence are fixed.
    ASSERT_GE(Heard().size(), 4u);
    EXPECT_EQ(Heard()[0], "Node.SelectEnter");
    EXPECT_EQ(Heard()[1], "R.Enter");
    EXPECT_EQ(Heard()[2], "Node.DeselectEnter");
    EXPECT_EQ(Heard().back(), "R.Release");
    // A drag to the left turns the view up.
    EXPECT_GT(_slider->ViewAngle(), start + 1.0f);
}

TEST_F(InputFrames, AMouseClickSelectsAndARightDragTurnsTheView) {
    Build(Source::Mouse, PlatformKind::Desktop);
    AddTappable("Node", kOutsidePoint, 380.0f);
    InputInjector::MouseMove(kOutsidePoint);
    Frames(1);
    InputInjector::MouseButton(PointerButton::Left, true);
    Frames(1);
    InputInjector::MouseButton(PointerButton::Left, false);
    Frames(1);
    EXPECT_EQ(Heard(), (Strings{"Node.SelectEnter", "Node.SelectEnd"}));

    // Without this the click's entries would come before the drag and front() would not be the
    // swipe's start.
    Heard().clear();
    const float start = _slider->ViewAngle();
    InputInjector::MouseButton(PointerButton::Right, true);
    Frames(1);
    Vec2 pointer = kOutsidePoint;
    for (int i = 0; i < 6; ++i) {
        pointer.x += 20.0f;
        InputInjector::MouseMove(pointer);
        Frames(1);
    }
    InputInjector::MouseButton(PointerButton::Right, false);
    Frames(1);
    ASSERT_GE(Heard().size(), 3u);
    // The mouse source calls deselect before swipe enter, yet the node logs nothing here, as its
    // press has already ended.
    EXPECT_EQ(Heard().front(), "R.Enter");
    EXPECT_EQ(Heard().back(), "R.Release");
    // A drag to the right turns the view down.
    EXPECT_LT(_slider->ViewAngle(), start - 1.0f);
}

}  // namespace
}  // namespace tako::test
