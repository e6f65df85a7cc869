/*
 * Drives input through the EngineSystem interface and pins down which phase publishes it: events
 * queued by InputInjector stay unseen through UiEvents and Render and appear at InputSnapshot.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/InputInjector.h"
#include "platform/input/InputSystem.h"

namespace tako {
namespace {

TEST(InputSystem, TheInputPhaseTakesTheSnapshot) {
    Input::Reset();
    EngineSystem& system = InputSystem::Instance();
    InputInjector::TouchDown(1, {4, 5});
    InputInjector::KeyEvent(Key::Space, true);
    system.UiEvents();  // other phases leave input alone
    system.Render();
    EXPECT_EQ(Input::TouchCount(), 0);

    system.InputSnapshot();
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_TRUE(Input::KeyDown(Key::Space));
    // Nothing new is queued, so the touch ages from Began to Stationary and the key's down edge
    // ends.
    system.InputSnapshot();
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Stationary);
    EXPECT_FALSE(Input::KeyDown(Key::Space));
    Input::Reset();
}

}  // namespace
}  // namespace tako
