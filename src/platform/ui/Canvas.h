#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace tako {

// A screen-space surface for UI elements. Root canvases (no canvas above them) fill the screen and are drawn
// in ascending sort order, later on top; a canvas nested in another draws with its root canvas.
class Canvas : public Component {
    TAKO_COMPONENT(Canvas, Component)

public:
    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order) { _sortOrder = order; }

    // No canvas on any ancestor object.
    bool IsRootCanvas() const;
    // The topmost canvas at or above this one.
    const Canvas& RootCanvas() const;
    // Screen pixels per canvas unit: the CanvasScaler on this object for a root canvas, else 1.
    float ScaleFactor() const;

    static void Fields(FieldList<Canvas>& f);

    // Every canvas that is enabled on an active object, in the order they became so.
    static const std::vector<Canvas*>& EnabledCanvases() { return _enabled; }

    ~Canvas() override;
    void Enabled() override;
    void Disabled() override;
    void Destroyed() override;

private:
    int _sortOrder = 0;
    static inline std::vector<Canvas*> _enabled;
};

// Hit testing for the graphics of its canvas. Disabling it makes them ignore presses (a locked page).
class GraphicRaycaster : public Component {
    TAKO_COMPONENT(GraphicRaycaster, Component)
};

}  // namespace tako
