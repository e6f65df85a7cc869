#pragma once

#include <vector>

#include "camera/ColorBlend.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Color.h"
#include "player/ISwippableObserver.h"
#include "puzzle/EndElement.h"
#include "world/OneMaterialMan.h"

namespace tako {

// An exit hole: places its effector on the node beneath it, flashes its materials, and shows itself closed
// while a swipe is under way or an obstacle covers it.
class Endpoint : public EndElement, public ISwippableObserver {
    TAKO_COMPONENT(Endpoint, EndElement)

public:
    static void Fields(FieldList<Endpoint>& f);

    void Start() override;
    void Update() override;

    // Closed while an obstacle covers the hole (written every frame); suspended while a swipe is under way.
    void FindOverlapCageObstacle();

    // --- ISwippableObserver (each does nothing while CanSwipe is false) ---
    bool CanSwipe() const override { return _canSwipe; }
    void SetCanSwipe(bool canSwipe) override { _canSwipe = canSwipe; }
    void OnSwipeEnter(PlayerInput& playerInput) override;
    void OnSwiping(PlayerInput& playerInput) override;
    void OnSwipeRelease(PlayerInput& playerInput) override;

    bool IsSwiping() const { return _isSwiping; }
    void SetHole(SceneObject* hole) { _hole = hole; }
    void SetFlash(bool flash, std::vector<Ref<OneMaterialMan>> materials, float duration, Color overlayColor,
                  ColorBlend blendMode);

private:
    void SetOpen(bool open) const;
    void StartFlashes();

    Ref<SceneObject> _hole;
    bool _flash = false;
    std::vector<Ref<OneMaterialMan>> _flashMaterials;
    float _duration = 1.0f;
    Color _overlayColor{1.0f, 1.0f, 1.0f, 1.0f};
    ColorBlend _screenBlendMode = ColorBlend::SCREEN;
    bool _canSwipe = true;
    bool _isSwiping = false;
};

}  // namespace tako
