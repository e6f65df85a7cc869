/*
 * Turns the object by the horizontal drag of each frame, taken as a share of the screen width.
 * Start chooses touch or mouse input once, and HorizontalDrag reduces either to one pixel distance
 * for Update.
 */
#include "camera/Rotate.h"

#include <vector>

#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/services/System.h"
#include "player/TouchInput.h"

namespace tako {

void Rotate::Start() {
    _readsTouches = TouchInput::IsSourceFor(System::Platform());
    _mouseWasHeld = false;
}

void Rotate::Update() {
    const float drag = HorizontalDrag();
    const int width = Screen::Width();
    // The width test also keeps the division below from dividing by 0.
    if (drag == 0.0f || width <= 0) {
        return;
    }
    Transform& transform = GetTransform();
    Vec3 euler = transform.LocalEulerAngles();
    // On a screen 1080 pixels wide, a drag of 54 pixels turns the object by 5 degrees.
    euler.y += kDegreesPerScreenWidth * (drag / static_cast<float>(width));
    transform.SetLocalEulerAngles(euler);
}

float Rotate::HorizontalDrag() {
    if (_readsTouches) {
        const std::vector<Touch>& touches = Input::Touches();
        if (touches.empty() || touches.front().Phase != TouchPhase::Moved) {
            return 0.0f;
        }
        return touches.front().DeltaPosition.x;
    }
    const Vec2 mouse = Input::MousePosition();
    const bool held = Input::Axis("LeftMouseClick") > 0.0f;
    // The button must have been held in the previous frame too. The frame of the press therefore
    // gives 0, and the object does not jump by the distance the pointer travelled before it.
    const float drag = held && _mouseWasHeld ? mouse.x - _lastMouse.x : 0.0f;
    _mouseWasHeld = held;
    _lastMouse = mouse;
    return drag;
}

}  // namespace tako
