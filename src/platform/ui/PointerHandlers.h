#pragma once

#include "platform/input/PointerEvent.h"
#include "platform/math/Vec2.h"

namespace tako {

class SceneObject;

// What a pointer handler hears about a press.
struct PointerEventData {
    PointerSource Source = PointerSource::Touch;
    int PointerId = PointerEvent::MouseId;
    Vec2 Position;       // screen pixels, bottom-left origin
    Vec2 PressPosition;  // where the press began
    Vec2 Delta;          // movement since the previous frame (drags)
    SceneObject* PressTarget = nullptr;
};

// Pointer handlers: a component implementing one of these makes its object a press target (the press is then
// the UI's, withheld from world input). Only enabled components on active objects are called.
class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
};

class IPointerDown : public virtual IPointerHandler {
public:
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class IPointerUp : public virtual IPointerHandler {
public:
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

class IPointerClick : public virtual IPointerHandler {
public:
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

// Called every frame the press is held and has moved, with the movement.
class IPointerDrag : public virtual IPointerHandler {
public:
    virtual void OnDrag(const PointerEventData& data) = 0;
};

}  // namespace tako
