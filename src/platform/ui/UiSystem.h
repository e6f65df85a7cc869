#pragma once

#include <string_view>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"
#include "platform/input/PointerEvent.h"
#include "platform/math/Vec2.h"
#include "platform/ui/ScreenRect.h"
#include "platform/ui/UiDrawItem.h"

namespace tako {

class Graphic;
class SceneObject;

// The UI's part of the frame. In the UI phase: layout, then presses (hit test, pointer down, withholding the
// press from world input when it has a target), drags, releases (pointer up, click) and scripted clicks. In
// the render phase: layout again and the draw list. Register once at start-up:
// Engine::Instance().AddSystem(UiSystem::Instance(), UiSystem::SystemOrder).
class UiSystem final : public EngineSystem {
public:
    // Before the renderer's own render-phase work, so the draw list is ready for it.
    static constexpr int SystemOrder = -100;

    static UiSystem& Instance();

    void UiEvents() override;
    void Render() override;

    // Layout groups, size fitters, scroll views, then every rectangle's transform.
    void UpdateLayout();
    // Rebuilds and returns this frame's draw list.
    const std::vector<UiDrawItem>& BuildDrawList();
    // The list of the last build (the render phase builds one every frame).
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
    void HandlePress(const PointerEvent& press);
    void HandleDrags();
    void HandleRelease(const PointerEvent& release);

    std::vector<Press> _presses;
    std::vector<Visible> _visible;
    std::vector<UiDrawItem> _drawList;
};

}  // namespace tako
