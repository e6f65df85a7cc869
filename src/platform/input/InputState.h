#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputEvent.h"
#include "platform/input/Key.h"
#include "platform/input/PointerEvent.h"
#include "platform/input/Touch.h"
#include "platform/math/Vec2.h"

namespace tako {

// Everything input knows: the queue of raw events and what the current frame reads from them.
// Snapshot() applies the queue, in order, with one state change per touch, mouse and key per frame; events that
// would be a second change in the same frame wait for the next snapshot, so a tap between two frames is never lost.
// Main thread only. Steady-state frames do not allocate (vectors are reused).
class InputState {
public:
    InputState();

    // Raw events, applied at the next snapshot. UI clicks carry a path and come through PushUiClick only.
    void Push(const InputEvent& event);
    void PushUiClick(std::string_view path);
    std::size_t PendingCount() const { return _queue.size(); }

    // The frame's input phase.
    void Snapshot();
    // Forgets all state, queued events and warned axis names.
    void Reset();

    // World input: the frame's touches without withheld ones, oldest first.
    const std::vector<Touch>& Touches() const { return _visible; }
    int TouchCount() const { return static_cast<int>(_visible.size()); }
    // Throws std::out_of_range outside [0, TouchCount()).
    const Touch& GetTouch(int index) const;

    Vec2 MousePosition() const { return _mousePosition; }
    // "LeftMouseClick", "RightMouseClick" (1 held, else 0; a withheld left press reads 0), "Mouse ScrollWheel"
    // (0.1 per notch this frame, + away from the user). Other names: 0 and one platform warning per name.
    float Axis(std::string_view name);
    bool MouseHeld(PointerButton button) const;

    bool KeyDown(Key key) const { return Flag(_keyDown, key); }
    bool KeyUp(Key key) const { return Flag(_keyUp, key); }
    bool KeyHeld(Key key) const { return Flag(_keyHeld, key); }

    // For the UI: this frame's presses (touch began, left mouse down) and releases (touch ended or cancelled,
    // left mouse up), every touch including withheld ones, and the scripted UI clicks in arrival order.
    const std::vector<PointerEvent>& Presses() const { return _presses; }
    const std::vector<PointerEvent>& Releases() const { return _releases; }
    const std::vector<Touch>& AllTouches() const { return _all; }
    const std::vector<std::string>& UiClicks() const { return _uiClicks; }
    std::vector<std::string> TakeUiClicks();

    // Hides a touch from world input for the rest of its life, at once (also for this frame's reads).
    void Withhold(int fingerId);
    // Makes "LeftMouseClick" read 0 until the left button is released.
    void WithholdMouse();
    bool IsWithheld(int fingerId) const;
    bool IsMouseWithheld() const { return _mouseWithheld; }

private:
    struct TouchRecord {
        Touch touch;
        Vec2 previous;         // position at the previous snapshot
        bool settled = false;  // began or ended in this snapshot: no further change this frame
        bool withheld = false;
    };

    static constexpr std::size_t ButtonCount = 3;
    using KeyFlags = std::array<bool, KeyCount>;

    static bool Flag(const KeyFlags& flags, Key key);

    void Apply(const InputEvent& event);
    void ApplyTouchDown(const InputEvent& event);
    void ApplyTouchChange(const InputEvent& event);
    void ApplyMouseButton(const InputEvent& event);
    void ApplyKey(const InputEvent& event);
    void Defer(const InputEvent& event) { _queue.push_back(event); }
    bool FingerBlocked(int fingerId) const;
    void BlockFinger(int fingerId) { _blockedFingers.push_back(fingerId); }
    TouchRecord* FindRecord(int fingerId);
    const TouchRecord* FindRecord(int fingerId) const;
    void RebuildLists();
    void RebuildVisible();

    std::vector<InputEvent> _queue;
    std::vector<InputEvent> _processing;
    std::vector<std::string> _texts;

    std::vector<TouchRecord> _records;
    std::vector<Touch> _all;
    std::vector<Touch> _visible;
    std::vector<int> _blockedFingers;

    Vec2 _mousePosition;
    std::array<bool, ButtonCount> _buttonHeld{};
    bool _mouseWithheld = false;
    bool _mouseBlocked = false;
    float _wheelNotches = 0.0f;

    KeyFlags _keyHeld{};
    KeyFlags _keyDown{};
    KeyFlags _keyUp{};

    std::vector<PointerEvent> _presses;
    std::vector<PointerEvent> _releases;
    std::vector<std::string> _uiClicks;

    std::set<std::string, std::less<>> _warnedAxes;
};

}  // namespace tako
