#pragma once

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

private:
    int _sortOrder = 0;
};

// Hit testing for the graphics of its canvas. Disabling it makes them ignore presses (a locked page).
class GraphicRaycaster : public Component {
    TAKO_COMPONENT(GraphicRaycaster, Component)
};

}  // namespace tako
