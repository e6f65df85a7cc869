#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Color.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/render/Bounds.h"

namespace tako {

// Keeps a flat shadow quad under its object on the nearest "Wall" surface below it (within _maxDistance along
// the object's down axis), shrinking with the object's height.
class QuadShadow : public Component {
    TAKO_COMPONENT(QuadShadow, Component)

public:
    static constexpr const char* ShadowChildName = "P_Shadow001";
    static constexpr const char* ShadowInstanceName = "P_Shadow001(Clone)";

    bool isManualShadowScale = true;
    bool IsManualOffShadow = false;
    // Debug drawing only.
    Color color{0.0f, 1.0f, 0.0f, 1.0f};
    Vec3 v3FrontTopLeft{};
    Vec3 v3FrontTopRight{};
    Vec3 v3FrontBottomLeft{};
    Vec3 v3FrontBottomRight{};
    Vec3 v3BackTopLeft{};
    Vec3 v3BackTopRight{};
    Vec3 v3BackBottomLeft{};
    Vec3 v3BackBottomRight{};
    Bounds totalBounds{};

    static void Fields(FieldList<QuadShadow>& f);

    void Start() override;
    void Update() override;
    void Destroyed() override;

    SceneObject* ShadowTemplate() const { return _shadowTemplate.Get(); }
    void SetShadowTemplate(SceneObject* shadowTemplate) { _shadowTemplate = shadowTemplate; }
    SceneObject* ShadowInstance() const { return _shadowInstance.Get(); }
    float MaxDistance() const { return _maxDistance; }
    int ShadowHitMask() const { return _shadowHit; }

private:
    // The child "P_Shadow001(Clone)" when a child "P_Shadow001" exists.
    void AdoptExistingInstance();
    // Shows the quad on the last surface hit below the object, or hides it.
    void PlaceOnGround();
    void ScaleShadow();

    Ref<SceneObject> _shadowTemplate;
    Ref<SceneObject> _shadowInstance;
    Vec2 _size{2.0f, 2.0f};
    Vec3 _scale{0.6f, 0.6f, 1.0f};
    float _maxDistance = 3.0f;
    float _shadowOffsetUp = 1.0f;
    float _shadowOffsetRight = 1.0f;
    float _shadowOffsetForward = 1.0f;
    int _shadowHit = 0;
};

}  // namespace tako
