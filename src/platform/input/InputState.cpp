/*
 * Turns queued raw events into one stable picture of input per frame. Push() and PushUiClick()
 * only queue; Snapshot() drops last frame's presses and releases, applies the queue in order and
 * rebuilds the touch lists. An event that would overwrite a change already made this frame, such
 * as a lift right after its press, is deferred to the next snapshot so that readers see both.
 * Between snapshots, Withhold() and WithholdMouse() mark input as taken by the UI. Nothing here
 * locks, so pushes and snapshots must not overlap across threads.
 */
#include "platform/input/InputState.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/io/Log.h"

namespace tako {

namespace {

// A starting capacity, not a limit: the lists still grow past 16.
constexpr std::size_t Reserve = 16;

bool IsFinished(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

}  // namespace

// Both event buffers are reserved because Snapshot() swaps them, so each serves as the queue in
// turn.
InputState::InputState() {
    _queue.reserve(64);
    _processing.reserve(64);
    _records.reserve(Reserve);
    _all.reserve(Reserve);
    _visible.reserve(Reserve);
    _blockedFingers.reserve(Reserve);
    _presses.reserve(Reserve);
    _releases.reserve(Reserve);
}

void InputState::Push(const InputEvent& event) {
    if (event.Type == InputEventType::UiClick) return;  // needs a path: PushUiClick
    _queue.push_back(event);
}

void InputState::PushUiClick(std::string_view path) {
    InputEvent event;
    event.Type = InputEventType::UiClick;
    // The size before the append is the new path's index: with two paths stored, this one gets 2.
    event.TextIndex = static_cast<int>(_texts.size());
    _texts.emplace_back(path);
    _queue.push_back(event);
}

void InputState::Snapshot() {
    // Touches that ended last frame are gone now; the rest remember where they were.
    std::erase_if(_records, [](const TouchRecord& r) { return IsFinished(r.touch.Phase); });
    for (TouchRecord& record : _records) {
        record.previous = record.touch.Position;
        // An event that begins or ends a touch sets settled, which fixes its phase for the frame.
        // Clearing it lets the touch take events again.
        record.settled = false;
    }
    _blockedFingers.clear();
    _mouseBlocked = false;
    _wheelNotches = 0.0f;
    _keyDown.fill(false);
    _keyUp.fill(false);
    _presses.clear();
    _releases.clear();
    _uiClicks.clear();

    // Deferred events go back to the (now empty) queue, in their original order.
    _processing.swap(_queue);
    // Apply() may push deferred events onto _queue, so the loop must run over the other buffer;
    // appending to the vector being walked could invalidate it.
    for (const InputEvent& event : _processing) Apply(event);
    _processing.clear();
    // UI clicks are never deferred, so no event left in the queue still refers to these texts.
    _texts.clear();

    for (TouchRecord& record : _records) {
        Touch& touch = record.touch;
        if (touch.Phase == TouchPhase::Began && record.settled) {
            touch.DeltaPosition = Vec2::Zero();
            continue;
        }
        // Measures the whole frame, not the last event: moves from (10,10) to (12,10) and then
        // (15,10) give (5,0). A touch that ended keeps its phase but still gets its delta.
        touch.DeltaPosition = touch.Position - record.previous;
        if (!record.settled) touch.Phase = touch.Position == record.previous ? TouchPhase::Stationary : TouchPhase::Moved;
    }
    // The lists hold copies of the touches, so they are rebuilt only after phases and deltas are
    // final.
    RebuildLists();
}

// Held state is forgotten too: a key still physically down reads as up until another down event
// arrives, which then counts as a new press.
void InputState::Reset() {
    _queue.clear();
    _processing.clear();
    _texts.clear();
    _records.clear();
    _all.clear();
    _visible.clear();
    _blockedFingers.clear();
    _mousePosition = Vec2::Zero();
    _buttonHeld.fill(false);
    _mouseWithheld = false;
    _mouseBlocked = false;
    _wheelNotches = 0.0f;
    _keyHeld.fill(false);
    _keyDown.fill(false);
    _keyUp.fill(false);
    _presses.clear();
    _releases.clear();
    _uiClicks.clear();
    _warnedAxes.clear();
}

// The index counts visible touches and is not a finger id. With fingers 3 and 7 down and 3
// withheld, index 0 is finger 7.
const Touch& InputState::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount()) {
        throw std::out_of_range("touch index " + std::to_string(index) + " out of range (" +
                                std::to_string(TouchCount()) + " touches)");
    }
    return _visible[static_cast<std::size_t>(index)];
}

// Withholding affects only the left button here. The wheel reads 0.1 per notch, so three notches
// give 0.3. An unknown name warns once, then stays quiet until Reset().
float InputState::Axis(std::string_view name) {
    if (name == "LeftMouseClick") return MouseHeld(PointerButton::Left) && !_mouseWithheld ? 1.0f : 0.0f;
    if (name == "RightMouseClick") return MouseHeld(PointerButton::Right) ? 1.0f : 0.0f;
    if (name == "Mouse ScrollWheel") return 0.1f * _wheelNotches;
    if (_warnedAxes.find(name) == _warnedAxes.end()) {
        _warnedAxes.emplace(name);
        Log::PlatformWarning("Input axis \"" + std::string(name) + "\" is not defined; it reads 0");
    }
    return 0.0f;
}

bool InputState::MouseHeld(PointerButton button) const {
    const auto index = static_cast<std::size_t>(button);
    return index < ButtonCount && _buttonHeld[index];
}

// The swap empties the member, so a second call in the same frame returns nothing. Clicks nobody
// takes are dropped by the next Snapshot().
std::vector<std::string> InputState::TakeUiClicks() {
    std::vector<std::string> taken;
    taken.swap(_uiClicks);
    return taken;
}

// The mark stays on the record until the touch is removed, one snapshot after it ends. A release
// already recorded this frame was copied before the mark, so it has to be updated here as well.
void InputState::Withhold(int fingerId) {
    TouchRecord* record = FindRecord(fingerId);
    if (record == nullptr || record->withheld) return;
    record->withheld = true;
    for (PointerEvent& release : _releases) {
        if (release.Source == PointerSource::Touch && release.FingerId == fingerId) release.Withheld = true;
    }
    RebuildVisible();
}

// The flag outlives the frame: it lasts until the left button's release, which reports it, or the
// next left press. With the button up there is nothing to withhold.
void InputState::WithholdMouse() {
    if (!MouseHeld(PointerButton::Left)) return;
    _mouseWithheld = true;
}

bool InputState::IsWithheld(int fingerId) const {
    const TouchRecord* record = FindRecord(fingerId);
    return record != nullptr && record->withheld;
}

bool InputState::Flag(const KeyFlags& flags, Key key) {
    const auto index = static_cast<std::size_t>(key);
    return index < KeyCount && flags[index];
}

void InputState::Apply(const InputEvent& event) {
    switch (event.Type) {
        case InputEventType::TouchDown:
            ApplyTouchDown(event);
            break;
        case InputEventType::TouchMove:
        case InputEventType::TouchUp:
        case InputEventType::TouchCancel:
            ApplyTouchChange(event);
            break;
        case InputEventType::MouseMove:
            // A move after a button change waits, so the pointer still shows where the click
            // happened.
            if (_mouseBlocked) {
                Defer(event);
            } else {
                _mousePosition = event.Position;
            }
            break;
        case InputEventType::MouseButton:
            ApplyMouseButton(event);
            break;
        case InputEventType::Wheel:
            _wheelNotches += event.Notches;
            break;
        case InputEventType::Key:
            ApplyKey(event);
            break;
        case InputEventType::UiClick:
            if (event.TextIndex >= 0 && static_cast<std::size_t>(event.TextIndex) < _texts.size()) {
                // Moving the text out is fine because each index belongs to exactly one event.
                _uiClicks.push_back(std::move(_texts[static_cast<std::size_t>(event.TextIndex)]));
            }
            break;
    }
}

void InputState::ApplyTouchDown(const InputEvent& event) {
    if (FingerBlocked(event.FingerId)) {
        Defer(event);
        return;
    }
    TouchRecord* record = FindRecord(event.FingerId);
    if (record == nullptr) {
        TouchRecord fresh;
        fresh.touch = Touch{event.FingerId, event.Position, Vec2::Zero(), TouchPhase::Began};
        fresh.previous = event.Position;
        // Makes any later event for this finger wait, so Began is visible for a full frame at the
        // press position.
        fresh.settled = true;
        _records.push_back(fresh);
        _presses.push_back(PointerEvent{PointerSource::Touch, event.FingerId, event.Position, false, false});
        return;
    }
    if (record->settled) {
        // The finger began or lifted in this frame: this press is the next frame's.
        BlockFinger(event.FingerId);
        Defer(event);
        return;
    }
    // Down again without a lift in between: the same touch, moved.
    record->touch.Position = event.Position;
}

void InputState::ApplyTouchChange(const InputEvent& event) {
    // Once one event of a finger waits, its later ones must too, or they would overtake it. Down,
    // move and up in one batch give Began in the first frame; in the second the move and the lift
    // both apply, giving Ended with the move's delta.
    if (FingerBlocked(event.FingerId)) {
        Defer(event);
        return;
    }
    TouchRecord* record = FindRecord(event.FingerId);
    if (record == nullptr) return;  // no such touch: nothing to move or lift
    if (record->settled) {
        BlockFinger(event.FingerId);
        Defer(event);
        return;
    }
    Touch& touch = record->touch;
    // A lift with a position counts as a last move: a touch at (5,5) lifted at (8,5) ends with
    // delta (3,0).
    if (event.Type == InputEventType::TouchMove || event.HasPosition) touch.Position = event.Position;
    if (event.Type == InputEventType::TouchMove) return;

    const bool canceled = event.Type == InputEventType::TouchCancel;
    touch.Phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
    record->settled = true;
    _releases.push_back(PointerEvent{PointerSource::Touch, touch.FingerId, touch.Position, canceled, record->withheld});
}

void InputState::ApplyMouseButton(const InputEvent& event) {
    const auto index = static_cast<std::size_t>(event.Button);
    if (index >= ButtonCount) return;
    if (_mouseBlocked) {
        Defer(event);
        return;
    }
    // Checked before blocking, so a repeated event does not hold back the mouse moves behind it.
    if (_buttonHeld[index] == event.Down) return;  // repeat
    _buttonHeld[index] = event.Down;
    // The press or release keeps the position it happened at: later mouse events are the next frame's.
    _mouseBlocked = true;
    if (event.Button != PointerButton::Left) return;
    if (event.Down) {
        _mouseWithheld = false;
        _presses.push_back(PointerEvent{PointerSource::Mouse, PointerEvent::MouseId, _mousePosition, false, false});
    } else {
        _releases.push_back(
            PointerEvent{PointerSource::Mouse, PointerEvent::MouseId, _mousePosition, false, _mouseWithheld});
        _mouseWithheld = false;
    }
}

void InputState::ApplyKey(const InputEvent& event) {
    const auto index = static_cast<std::size_t>(event.KeyCode);
    if (event.KeyCode == Key::None || index >= KeyCount) return;
    // Must come before the held check. For down, up, down in one batch, the up is deferred and the
    // key still reads held, so the second down would be dropped as a repeat. Deferred, the three
    // changes take three frames.
    if (_keyDown[index] || _keyUp[index]) {
        Defer(event);  // one change per key per frame
        return;
    }
    if (_keyHeld[index] == event.Down) return;  // auto-repeat or a stray release
    _keyHeld[index] = event.Down;
    (event.Down ? _keyDown : _keyUp)[index] = true;
}

bool InputState::FingerBlocked(int fingerId) const {
    return std::find(_blockedFingers.begin(), _blockedFingers.end(), fingerId) != _blockedFingers.end();
}

// The pointer goes into _records, so adding or erasing a record can invalidate it; do not keep it
// across events.
InputState::TouchRecord* InputState::FindRecord(int fingerId) {
    auto it = std::find_if(_records.begin(), _records.end(),
                           [fingerId](const TouchRecord& r) { return r.touch.FingerId == fingerId; });
    return it == _records.end() ? nullptr : &*it;
}

const InputState::TouchRecord* InputState::FindRecord(int fingerId) const {
    // The cast is sound because the non-const overload only searches.
    return const_cast<InputState*>(this)->FindRecord(fingerId);
}

void InputState::RebuildLists() {
    _all.clear();
    for (const TouchRecord& record : _records) _all.push_back(record.touch);
    RebuildVisible();
}

// Refills _visible in place, so a reference from GetTouch() or a loop over the visible touches
// must not span a Withhold() call.
void InputState::RebuildVisible() {
    _visible.clear();
    for (const TouchRecord& record : _records) {
        if (!record.withheld) _visible.push_back(record.touch);
    }
}

}  // namespace tako
