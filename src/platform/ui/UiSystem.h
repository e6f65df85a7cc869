#pragma once

#include <string_view>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"
#include "platform/input/PointerEvent.h"
#include "platform/math/Vec2.h"
#include "platform/render/IRenderBackend.h"
#include "platform/ui/ScreenRect.h"
#include "platform/ui/UiDrawItem.h"

namespace tako {

class Canvas;
class ContentSizeFitter;
class Graphic;
class RectTransform;
class SceneObject;
class ScrollRect;
class VerticalLayoutGroup;

// Drawing interface a render backend implements to show the UI (found with dynamic_cast on the backend).
class IUiRenderBackend {
public:
    virtual ~IUiRenderBackend() = default;
    // Draws the items in order over the cameras' image.
    virtual void DrawUi(const std::vector<UiDrawItem>& items, const FrameInfo& frame) = 0;
};

// The UI's part of the frame. In the UI phase: layout, then presses (hit test, pointer down, withholding the
// press from world input when it has a target), drags, releases (pointer up, click) and scripted clicks. As
// the renderer's overlay, when a frame is drawn: layout again, the draw list, and the backend's DrawUi.
// Install once at start-up (Install()).
class UiSystem final : public EngineSystem, public IRenderOverlay {
public:
    static constexpr int SystemOrder = 0;

    static UiSystem& Instance();
    // Registers the system with the engine and the overlay with the render system.
    static void Install();

    void UiEvents() override;
    void DrawOverlay(IRenderBackend& backend, const FrameInfo& frame) override;

    // Layout groups, size fitters, scroll views, then every rectangle's transform.
    void UpdateLayout();
    // Rebuilds and returns this frame's draw list.
    const std::vector<UiDrawItem>& BuildDrawList();
    // The list of the last build (every drawn frame builds one).
    const std::vector<UiDrawItem>& DrawList() const { return _drawList; }

    // Graphics that are drawn, in draw order (canvases by sort order, then hierarchy order).
    std::vector<Graphic*> GraphicsInDrawOrder();
    // The topmost graphic that takes a press at this screen point, or null.
    Graphic* HitTest(Vec2 screenPoint);
    // The press target for a hit graphic: the nearest object upward carrying an active pointer handler.
    static SceneObject* TargetFor(Graphic* hit);
    // Scripted click on the object at `path` (see ClickUi in the input injector). False with a platform
    // warning when nothing was clicked.
    bool ClickPath(std::string_view path);

    // Forgets the presses in progress and the last draw list (tests).
    void Reset();

private:
    UiSystem() = default;

    struct Visible {
        Graphic* graphic = nullptr;
        int sortOrder = 0;
        float alpha = 1.0f;
        bool raycastable = true;  // raycaster on and no group that lets presses through
        bool clipped = false;
        ScreenRect clip;
    };
    struct Press {
        PointerSource source = PointerSource::Touch;
        int id = 0;
        Ref<SceneObject> target;
        Ref<SceneObject> dragTarget;
        Vec2 pressPosition;
        Vec2 lastPosition;
    };

    void CollectVisible(std::vector<Visible>& out);
    const std::vector<Canvas*>& RootCanvases();
    void HandlePress(const PointerEvent& press);
    void HandleDrags();
    void HandleRelease(const PointerEvent& release);

    std::vector<Press> _presses;
    std::vector<Visible> _visible;
    std::vector<UiDrawItem> _drawList;
    // Reused from frame to frame.
    std::vector<Canvas*> _roots;
    struct LayoutLists {
        std::vector<RectTransform*> rects;
        std::vector<ContentSizeFitter*> fitters;
        std::vector<VerticalLayoutGroup*> groups;
        std::vector<ScrollRect*> scrolls;
    } _layout;
};

}  // namespace tako
