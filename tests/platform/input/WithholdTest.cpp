/*
 * Checks how the UI keeps the presses it has claimed away from the game. After a snapshot the UI
 * phase goes through Input::Presses and withholds those that land on it. From then on Touches,
 * GetTouch and Axis hide that touch or left button until its release, while AllTouches, MouseHeld
 * and Releases still report it. Withholding has to run after the snapshot and before game code
 * reads input, and in the same frame, because a press is listed for one frame only.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputInjector.h"

namespace tako {
namespace {

class Withholding : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }

    // What the UI does in its phase: withhold every new press that lands left of x = 100.
    static void UiPhase() {
        for (const PointerEvent& press : Input::Presses()) {
            // The edge itself belongs to the world: x = 99 is withheld, x = 100 is not.
            if (press.Position.x >= 100) continue;
            if (press.Source == PointerSource::Touch) {
                Input::Withhold(press.FingerId);
            } else {
                Input::WithholdMouse();
            }
        }
    }

    static void Frame() {
        Input::Snapshot();
        UiPhase();
    }

    // Goes through Touches, the view that leaves withheld touches out.
    static std::vector<int> WorldFingers() {
        std::vector<int> ids;
        for (const Touch& t : Input::Touches()) ids.push_back(t.FingerId);
        return ids;
    }
};

using Ids = std::vector<int>;

TEST_F(Withholding, NewPressesListTouchesAndTheLeftButtonOnly) {
    InputInjector::MouseMove({300, 40});
    InputInjector::TouchDown(4, {10, 20});
    InputInjector::TouchDown(9, {200, 20});
    InputInjector::MouseButton(PointerButton::Left, true);
    InputInjector::MouseButton(PointerButton::Right, true);
    Input::Snapshot();
    // The mouse press carries the position of the earlier move, and MouseId in place of a finger.
    const std::vector<PointerEvent> expected = {
        {PointerSource::Touch, 4, {10, 20}},
        {PointerSource::Touch, 9, {200, 20}},
        {PointerSource::Mouse, PointerEvent::MouseId, {300, 40}},
    };
    EXPECT_EQ(Input::Presses(), expected);
    Input::Snapshot();
    EXPECT_TRUE(Input::Presses().empty());  // only the frame of the press; the right press came now
}

TEST_F(Withholding, AWithheldTouchIsHiddenForItsWholeLife) {
    InputInjector::TouchDown(1, {150, 10});  // world
    InputInjector::TouchDown(2, {20, 10});   // UI
    Input::Snapshot();
    // Snapshot and UiPhase are called apart here to show that touch 2 is visible until the UI
    // claims it.
    ASSERT_EQ(WorldFingers(), (Ids{1, 2}));
    UiPhase();
    // Hidden at once, in the frame of its press, before any game code reads it.
    EXPECT_EQ(WorldFingers(), (Ids{1}));
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).FingerId, 1);
    EXPECT_EQ(Input::AllTouches().size(), 2u);
    EXPECT_TRUE(Input::IsWithheld(2));
    EXPECT_FALSE(Input::IsWithheld(1));

    InputInjector::TouchMove(2, {500, 10});  // dragging off the button does not give it to the world
    Frame();
    EXPECT_EQ(WorldFingers(), (Ids{1}));
    EXPECT_EQ(Input::AllTouches()[1].Phase, TouchPhase::Moved);

    InputInjector::TouchUp(2);
    Frame();
    EXPECT_EQ(WorldFingers(), (Ids{1}));
    ASSERT_EQ(Input::Releases().size(), 1u);
    // A withheld touch still reports its release, at its last position (500, 10), so the UI can
    // finish what the press began.
    EXPECT_EQ(Input::Releases()[0], (PointerEvent{PointerSource::Touch, 2, {500, 10}, false, true}));

    Frame();
    EXPECT_EQ(WorldFingers(), (Ids{1}));
    EXPECT_EQ(Input::AllTouches().size(), 1u);
}

TEST_F(Withholding, TheFingerIdIsFreeAgainForTheNextTouch) {
    InputInjector::TouchDown(1, {20, 10});
    Frame();
    EXPECT_TRUE(WorldFingers().empty());
    InputInjector::TouchUp(1);
    // Queued behind the lift of the same finger, so it needs a second snapshot. Withholding
    // belongs to the touch and not to the finger id, and ends with that touch.
    InputInjector::TouchDown(1, {400, 10});
    Frame();  // the lift
    EXPECT_TRUE(WorldFingers().empty());
    Frame();  // the new touch, not on the UI
    EXPECT_EQ(WorldFingers(), (Ids{1}));
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Began);
    EXPECT_FALSE(Input::IsWithheld(1));
}

TEST_F(Withholding, UnknownFingerIsANoOp) {
    InputInjector::TouchDown(1, {150, 10});
    Input::Snapshot();
    Input::Withhold(42);
    EXPECT_EQ(WorldFingers(), (Ids{1}));
    EXPECT_FALSE(Input::IsWithheld(42));
}

TEST_F(Withholding, AWithheldLeftPressReadsZeroUntilReleased) {
    InputInjector::MouseMove({20, 20});
    InputInjector::MouseButton(PointerButton::Left, true);
    Input::Snapshot();
    EXPECT_EQ(Input::Axis("LeftMouseClick"), 1.0f);
    UiPhase();
    EXPECT_EQ(Input::Axis("LeftMouseClick"), 0.0f);  // same frame
    // MouseHeld gives the raw button state, which withholding does not change.
    EXPECT_TRUE(Input::MouseHeld(PointerButton::Left));

    InputInjector::MouseMove({600, 300});
    Frame();
    EXPECT_EQ(Input::Axis("LeftMouseClick"), 0.0f);
    EXPECT_EQ(Input::MousePosition(), (Vec2{600, 300}));

    InputInjector::MouseButton(PointerButton::Left, false);
    Frame();
    EXPECT_EQ(Input::Axis("LeftMouseClick"), 0.0f);
    ASSERT_EQ(Input::Releases().size(), 1u);
    EXPECT_TRUE(Input::Releases()[0].Withheld);
    // The state is already cleared in the release frame; the entry in Releases is what still tells
    // that the press was withheld.
    EXPECT_FALSE(Input::IsMouseWithheld());

    // The next press elsewhere reaches the world.
    InputInjector::MouseButton(PointerButton::Left, true);
    Frame();
    EXPECT_EQ(Input::Axis("LeftMouseClick"), 1.0f);
    EXPECT_FALSE(Input::IsMouseWithheld());
}

TEST_F(Withholding, MouseWithholdingLeavesTheRightButtonAndTouchesAlone) {
    InputInjector::MouseMove({20, 20});
    InputInjector::MouseButton(PointerButton::Left, true);
    InputInjector::TouchDown(3, {300, 300});
    Frame();
    // This press happens at x = 20 as well, but right presses are not listed in Presses, so
    // UiPhase finds nothing to withhold.
    InputInjector::MouseButton(PointerButton::Right, true);
    Frame();
    EXPECT_EQ(Input::Axis("LeftMouseClick"), 0.0f);
    EXPECT_EQ(Input::Axis("RightMouseClick"), 1.0f);
    EXPECT_EQ(WorldFingers(), (Ids{3}));
}

TEST_F(Withholding, WithholdMouseWithoutAPressDoesNothing) {
    Input::WithholdMouse();
    EXPECT_FALSE(Input::IsMouseWithheld());
    InputInjector::MouseButton(PointerButton::Left, true);
    // Taken without UiPhase, so a zero axis could come only from the early WithholdMouse call,
    // which must not be remembered for a later press.
    Input::Snapshot();
    EXPECT_EQ(Input::Axis("LeftMouseClick"), 1.0f);
}

}  // namespace
}  // namespace tako
