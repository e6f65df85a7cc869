#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputState.h"
#include "platform/input/Key.h"
#include "platform/input/PointerEvent.h"
#include "platform/input/Touch.h"
#include "platform/math/Vec2.h"

namespace tako {

// What game code reads about this frame's input. Backends and scripts feed it through InputInjector; the engine
// calls Snapshot() once per frame in the input phase. Mouse and touches are separate: neither emulates the other.
class Input {
public:
    // The one input state of the process.
    static InputState& State();

    static void Snapshot() { State().Snapshot(); }
    static void Reset() { State().Reset(); }

    static const std::vector<Touch>& Touches() { return State().Touches(); }
    static int TouchCount() { return State().TouchCount(); }
    static const Touch& GetTouch(int index) { return State().GetTouch(index); }

    static Vec2 MousePosition() { return State().MousePosition(); }
    static float Axis(std::string_view name) { return State().Axis(name); }

    static bool KeyDown(tako::Key key) { return State().KeyDown(key); }
    static bool KeyUp(tako::Key key) { return State().KeyUp(key); }
    static bool Key(tako::Key key) { return State().KeyHeld(key); }
    // The system back button (it arrives as Escape) was released this frame.
    static bool BackReleased() { return State().KeyUp(tako::Key::Escape); }

    // UI side: the UI decides in its phase which of this frame's presses it owns and withholds them from the world.
    static const std::vector<PointerEvent>& Presses() { return State().Presses(); }
    static const std::vector<PointerEvent>& Releases() { return State().Releases(); }
    static const std::vector<Touch>& AllTouches() { return State().AllTouches(); }
    static void Withhold(int fingerId) { State().Withhold(fingerId); }
    static void WithholdMouse() { State().WithholdMouse(); }
    static bool IsWithheld(int fingerId) { return State().IsWithheld(fingerId); }
    static bool IsMouseWithheld() { return State().IsMouseWithheld(); }
    static bool MouseHeld(PointerButton button) { return State().MouseHeld(button); }
    static const std::vector<std::string>& UiClicks() { return State().UiClicks(); }
    static std::vector<std::string> TakeUiClicks() { return State().TakeUiClicks(); }
};

}  // namespace tako
