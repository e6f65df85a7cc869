#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/InputInjector.h"
#include "support/AllocationCounter.h"

namespace tako {
namespace {

using test::AllocationCount;

// A busy frame: two fingers dragging, a third tapping, the mouse moving and clicking, a key tapping, the wheel.
void BusyFrame(int frame) {
    const float t = static_cast<float>(frame);
    InputInjector::TouchMove(1, {t, 2 * t});
    InputInjector::TouchMove(2, {300 - t, t});
    const bool even = frame % 2 == 0;
    if (even) {
        InputInjector::TouchDown(3, {50, 50});
    } else {
        InputInjector::TouchUp(3);
    }
    InputInjector::MouseMove({t, t});
    InputInjector::MouseButton(PointerButton::Left, even);
    InputInjector::KeyEvent(Key::Space, even);
    InputInjector::Wheel(frame % 3 - 1.0f);
    Input::Snapshot();
    for (const PointerEvent& press : Input::Presses()) {
        if (press.Source == PointerSource::Touch) Input::Withhold(press.FingerId);
    }
    (void)Input::Axis("LeftMouseClick");
    (void)Input::Axis("Mouse ScrollWheel");
}

TEST(InputAllocation, SteadyStateFramesDoNotAllocate) {
    Input::Reset();
    InputInjector::TouchDown(1, {0, 0});
    InputInjector::TouchDown(2, {300, 0});
    for (int f = 0; f < 50; ++f) BusyFrame(f);  // warm-up: vectors reach their working size

    const long before = AllocationCount();
    for (int f = 50; f < 1050; ++f) BusyFrame(f);
    EXPECT_EQ(AllocationCount() - before, 0);
    EXPECT_EQ(Input::AllTouches().size(), 3u);  // the tapping finger ends on an odd frame: still listed, Ended
    Input::Reset();
}

}  // namespace
}  // namespace tako
