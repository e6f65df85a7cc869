/*
 * Packs each call into an InputEvent and queues it on the shared InputState. Nothing game code
 * reads changes until the next Snapshot(), which applies the events in the order they were pushed.
 */
#include "platform/input/InputInjector.h"

#include "platform/input/Input.h"

namespace tako {

namespace {

// With hasPosition false the position is ignored, so a lift or cancel keeps the touch's last place
// instead of jumping to the origin.
InputEvent TouchEvent(InputEventType type, int fingerId, Vec2 position, bool hasPosition) {
    InputEvent event;
    event.Type = type;
    event.FingerId = fingerId;
    event.Position = position;
    event.HasPosition = hasPosition;
    return event;
}

}  // namespace

void InputInjector::TouchDown(int fingerId, Vec2 position) {
    Push(TouchEvent(InputEventType::TouchDown, fingerId, position, true));
}

void InputInjector::TouchMove(int fingerId, Vec2 position) {
    Push(TouchEvent(InputEventType::TouchMove, fingerId, position, true));
}

void InputInjector::TouchUp(int fingerId) { Push(TouchEvent(InputEventType::TouchUp, fingerId, {}, false)); }

void InputInjector::TouchUp(int fingerId, Vec2 position) {
    Push(TouchEvent(InputEventType::TouchUp, fingerId, position, true));
}

void InputInjector::TouchCancel(int fingerId) { Push(TouchEvent(InputEventType::TouchCancel, fingerId, {}, false)); }

void InputInjector::MouseMove(Vec2 position) {
    InputEvent event;
    event.Type = InputEventType::MouseMove;
    event.Position = position;
    Push(event);
}

// Carries no position: a press lands wherever the last applied MouseMove() left the pointer, so
// send the move first.
void InputInjector::MouseButton(PointerButton button, bool down) {
    InputEvent event;
    event.Type = InputEventType::MouseButton;
    event.Button = button;
    event.Down = down;
    Push(event);
}

void InputInjector::Wheel(float notches) {
    InputEvent event;
    event.Type = InputEventType::Wheel;
    event.Notches = notches;
    Push(event);
}

void InputInjector::KeyEvent(Key key, bool down) {
    InputEvent event;
    event.Type = InputEventType::Key;
    event.KeyCode = key;
    event.Down = down;
    Push(event);
}

// A key changes once per frame, so Snapshot() applies the press and defers the release. If Escape
// is already held, the press is dropped as a repeat and the release shows at once.
void InputInjector::Back() {
    KeyEvent(Key::Escape, true);
    KeyEvent(Key::Escape, false);
}

void InputInjector::ClickUi(std::string_view path) { Input::State().PushUiClick(path); }

void InputInjector::Push(const InputEvent& event) { Input::State().Push(event); }

}  // namespace tako
