#pragma once

#include <vector>

#include "camera/ColorBlend.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Color.h"
#include "world/OneMaterialMan.h"
#include "player/ISwippableObserver.h"
#include "puzzle/IPuzzleElement.h"
#include "world/NodeEffectorSO.h"

namespace tako {


// An exit hole: places its effector on the node beneath it, flashes its materials, and shows itself closed
// while a swipe is under way or an obstacle covers it.
class Endpoint : public Component, public IPuzzleElement, public ISwippableObserver {
    TAKO_COMPONENT(Endpoint, Component)

public:
    static void Fields(FieldList<Endpoint>& f);

    void Start() override;
    void Update() override;

    PlayerSelection Location() const override { return _location; }
    void SetLocation(PlayerSelection location) override { _location = location; }

    void FindCurrentNode();
    // Closed while an obstacle covers the hole (written every frame); suspended while a swipe is under way.
    void FindOverlapCageObstacle();
    void FindOverlapWall();

    // --- ISwippableObserver (each does nothing while CanSwipe is false) ---
    bool CanSwipe() const override { return _canSwipe; }
    void SetCanSwipe(bool canSwipe) override { _canSwipe = canSwipe; }
    void OnSwipeEnter(PlayerInput& playerInput) override;
    void OnSwiping(PlayerInput& playerInput) override;
    void OnSwipeRelease(PlayerInput& playerInput) override;

    NodeEffectorSO* Effector() const { return _effector.Get(); }
    void SetEffector(NodeEffectorSO* effector) { _effector = effector; }
    bool IsSwiping() const { return _isSwiping; }
    bool IsObstacleOverlap() const { return _isObstacleOverlap; }
    void SetHole(SceneObject* hole) { _hole = hole; }
    void SetFlash(bool flash, std::vector<Ref<OneMaterialMan>> materials, float duration, Color overlayColor,
                  ColorBlend blendMode);

private:
    void SetOpen(bool open) const;
    void StartFlashes();

    AssetRef<NodeEffectorSO> _effector;
    PlayerSelection _location = PlayerSelection::OUTSIDE_PLUM;
    Ref<SceneObject> _hole;
    bool _flash = false;
    std::vector<Ref<OneMaterialMan>> _flashMaterials;
    float _duration = 1.0f;
    Color _overlayColor{1.0f, 1.0f, 1.0f, 1.0f};
    ColorBlend _screenBlendMode = ColorBlend::SCREEN;
    bool _canSwipe = true;
    bool _isSwiping = false;
    bool _isObstacleOverlap = false;
};

}  // namespace tako
