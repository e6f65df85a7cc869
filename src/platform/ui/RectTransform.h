#pragma once

#include "platform/core/Transform.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/ui/ScreenRect.h"

namespace tako {

// The transform of a UI object: a rectangle placed inside its parent's rectangle by anchors (fractions of the
// parent's size), a pivot (fraction of its own size), the pivot's offset from the anchor point and the size
// beyond the anchors' span. A root canvas fills the screen. Rectangles are computed on demand from the current
// values, so they always follow the screen size. Rotation is not applied to rectangles.
//
// The layout also writes the Transform's local position (and a root canvas's local scale), so that world
// positions of UI objects are screen pixels; a local position changed through Transform moves the anchored
// position by the same amount.
class RectTransform : public Transform {
    TAKO_COMPONENT(RectTransform, Transform)

public:
    enum class Axis { Horizontal, Vertical };

    Vec2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vec2 value) { _anchorMin = value; }
    Vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vec2 value) { _anchorMax = value; }
    void SetAnchors(Vec2 min, Vec2 max) {
        _anchorMin = min;
        _anchorMax = max;
    }
    Vec2 Pivot() const { return _pivot; }
    void SetPivot(Vec2 value) { _pivot = value; }
    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 value);
    Vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vec2 value) { _sizeDelta = value; }

    // Own size in canvas units (the parent's anchor span plus the size delta).
    Vec2 Size() const;
    float Width() const { return Size().x; }
    float Height() const { return Size().y; }
    // Changes the size delta so that the size becomes `size` with the current anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetWidth(float width) { SetSizeWithCurrentAnchors(Axis::Horizontal, width); }
    void SetHeight(float height) { SetSizeWithCurrentAnchors(Axis::Vertical, height); }

    // The rectangle in its own units, relative to its pivot.
    ScreenRect LocalRect() const;
    // The rectangle on screen, in pixels.
    ScreenRect WorldRect() const;
    // Screen pixels per own unit on each axis (canvas scale times the local scales).
    Vec2 WorldScale() const;
    // The pivot on screen, in pixels.
    Vec2 WorldPivot() const;

    // Writes the local position (and a root canvas's scale) from the layout. Called by the UI each frame.
    void SyncTransform();

    static void Fields(FieldList<RectTransform>& f);

private:
    // How own units map to the screen: screen = origin + scale * p, with p relative to the pivot.
    struct Frame {
        Vec2 origin;
        Vec2 scale;
        Vec2 size;
    };
    Frame ComputeFrame() const;
    Frame ParentFrame(Vec2& parentMin) const;
    // The local position the layout puts the pivot at, in the parent's units.
    Vec2 LayoutLocalPosition(const Frame& parent, Vec2 parentMin) const;
    bool IsRootCanvas() const;

    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _anchoredPosition{};
    Vec2 _sizeDelta{100.0f, 100.0f};
    // The local position last written by the layout; a difference is a move made through Transform.
    Vec3 _syncedLocal{};
    bool _synced = false;
};

}  // namespace tako
