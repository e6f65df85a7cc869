/*
 * Forwards the engine's input phase to Input::Snapshot through one shared instance, built on first
 * use.
 */
#include "platform/input/InputSystem.h"

#include "platform/input/Input.h"

namespace tako {

InputSystem& InputSystem::Instance() {
    static InputSystem system;
    return system;
}

void InputSystem::InputSnapshot() { Input::Snapshot(); }

}  // namespace tako
