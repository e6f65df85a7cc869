#pragma once

#include <limits>
#include <vector>

#include "platform/input/Touch.h"
#include "platform/services/PlatformKind.h"
#include "player/PlayerInput.h"

namespace tako {

// The touch-screen source: turns the frame's touch list into presses, horizontal swipes and two-finger pinches.
// Taken on phones; on other platforms it switches itself off when created, so that a scene carrying both
// sources never feeds one press twice.
class TouchInput : public PlayerInput {
    TAKO_COMPONENT(TouchInput, PlayerInput)

public:
    // The current touch handler.
    enum class MobileInput { None, SingleTap, SwipeHorizontal, Pinch };

    // Android and iPhone.
    static bool IsSourceFor(PlatformKind platform);

    void Created() override;
    void Update() override;

    // One frame of the gesture state machine on the given touches (Update passes the frame's touch list).
    void Step(const std::vector<Touch>& touches);

    MobileInput CurrentHandler() const { return _executeMobileInput; }
    float SwipeSensitivity() const { return _swipeSensitivity; }

    static void Fields(FieldList<TouchInput>& f);

private:
    void inputCheck(const std::vector<Touch>& touches);
    void singleTap(const std::vector<Touch>& touches);
    void swipeHorizontal(const std::vector<Touch>& touches);
    void pinch(const std::vector<Touch>& touches);

    float _swipeSensitivity = 5.0f;
    float _previousPositionDiff = std::numeric_limits<float>::infinity();
    float _currentPositionDiff = std::numeric_limits<float>::infinity();
    MobileInput _executeMobileInput = MobileInput::None;
};

}  // namespace tako
