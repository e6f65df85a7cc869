/*
 * Finds or clones a shadow quad, then on each Update casts a ray down the object's own axis,
 * places the quad by the surface it hits and sizes it. Start only adopts a quad that already
 * exists; cloning waits for the first Update that has a template and still no instance.
 * PlaceOnGround runs before ScaleShadow, which has the last word on rotation. The quad, adopted or
 * cloned, is destroyed with this component.
 */
#include "world/QuadShadow.h"

#include <vector>

#include "platform/core/LayerMask.h"
#include "platform/core/Transform.h"
#include "platform/math/MathUtil.h"
#include "platform/math/Quat.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace tako {

namespace {

// The cosine of about 2.6 degrees: a surface tilted further than that from an axis does not count
// as aligned with it.
constexpr float kAlignedDot = 0.999f;

}  // namespace

void QuadShadow::Fields(FieldList<QuadShadow>& f) {
    f.Add("_shadowTemplate", &QuadShadow::_shadowTemplate)
        .Add("_shadowInstance", &QuadShadow::_shadowInstance)
        .Add("_size", &QuadShadow::_size)
        .Add("_scale", &QuadShadow::_scale)
        .Add("_maxDistance", &QuadShadow::_maxDistance)
        .Add("isManualShadowScale", &QuadShadow::isManualShadowScale)
        .Add("IsManualOffShadow", &QuadShadow::IsManualOffShadow)
        .Add("_shadowOffsetUp", &QuadShadow::_shadowOffsetUp)
        .Add("_shadowOffsetRight", &QuadShadow::_shadowOffsetRight)
        .Add("_shadowOffsetForward", &QuadShadow::_shadowOffsetForward)
        .Add("_shadowHit", &QuadShadow::_shadowHit)
        .Add("color", &QuadShadow::color)
        .Add("v3FrontTopLeft", &QuadShadow::v3FrontTopLeft)
        .Add("v3FrontTopRight", &QuadShadow::v3FrontTopRight)
        .Add("v3FrontBottomLeft", &QuadShadow::v3FrontBottomLeft)
        .Add("v3FrontBottomRight", &QuadShadow::v3FrontBottomRight)
        .Add("v3BackTopLeft", &QuadShadow::v3BackTopLeft)
        .Add("v3BackTopRight", &QuadShadow::v3BackTopRight)
        .Add("v3BackBottomLeft", &QuadShadow::v3BackBottomLeft)
        .Add("v3BackBottomRight", &QuadShadow::v3BackBottomRight)
        .Add("totalBounds", &QuadShadow::totalBounds);
}

void QuadShadow::AdoptExistingInstance() {
    Transform& self = GetTransform();
    // Both children must be present; a clone without a "P_Shadow001" beside it is not adopted.
    if (self.Find(ShadowChildName) == nullptr) {
        return;
    }
    if (Transform* existing = self.Find(ShadowInstanceName)) {
        _shadowInstance = &existing->Owner();
    }
}

void QuadShadow::Start() {
    // Overwrites any value loaded through Fields, so the mask cannot be changed by authored data.
    _shadowHit = LayerMask::GetMask("Wall");
    if (!_shadowInstance) {
        AdoptExistingInstance();
    }
    SceneObject* instance = _shadowInstance.Get();
    if (_shadowTemplate && instance != nullptr) {
        Transform& shadow = instance->GetTransform();
        shadow.SetParent(&GetTransform());
        shadow.SetLocalPosition(Vec3::Zero());
        shadow.SetForward(Vec3::Up());
    }
}

void QuadShadow::Update() {
    if (_shadowTemplate && !_shadowInstance) {
        // Looks again before cloning, so that a quad which appeared among the children after Start
        // is reused and not doubled.
        AdoptExistingInstance();
        if (!_shadowInstance) {
            SceneObject& made = CloneObject(*_shadowTemplate.Get(), &Owner());
            Transform& shadow = made.GetTransform();
            shadow.SetLocalPosition(Vec3::Zero());
            shadow.SetForward(-Vec3::Up());
            _shadowInstance = &made;
        }
    }
    if (!_shadowInstance) {
        return;
    }
    PlaceOnGround();
    ScaleShadow();
}

void QuadShadow::PlaceOnGround() {
    SceneObject& instance = *_shadowInstance.Get();
    const Transform& self = GetTransform();
    const std::vector<RaycastHit> hits = Physics::RaycastAll(self.Position(), -self.Up(), _maxDistance, _shadowHit);
    // Hiding is not final: this runs on each Update, so the quad returns once a surface is in
    // range and the manual switch is off.
    if (hits.empty() || IsManualOffShadow || !hits.back().collider) {
        instance.SetActive(false);
        return;
    }
    instance.SetActive(true);
    const Transform& ground = hits.back().collider->GetTransform();
    // Points into the surface. A floor with up (0, 1, 0) gives (0, -1, 0) and takes the third
    // branch: at y = 0 with an offset of 1 the quad goes to y = 1. A wall facing -z gives (0, 0,
    // 1) and takes the first.
    const Vec3 n = -ground.Up();
    const Vec3 groundPosition = ground.Position();
    Transform& shadow = instance.GetTransform();
    Vec3 position = shadow.Position();
    if (Dot(n, Vec3{0.0f, 0.0f, 1.0f}) > kAlignedDot) {
        position.z = groundPosition.z - _shadowOffsetForward;
    } else if (Dot(n, Vec3{1.0f, 0.0f, 0.0f}) > kAlignedDot) {
        position.x = groundPosition.x - _shadowOffsetRight;
    } else if (Dot(n, Vec3{0.0f, -1.0f, 0.0f}) > kAlignedDot) {
        position.y = groundPosition.y + _shadowOffsetUp;
    } else {
        shadow.SetForward(n);
        return;
    }
    shadow.SetPosition(position);
    // The world position has to be set first, since the local height is read back from it. Zeroing
    // local x and z then keeps the quad centred on the object's up axis.
    const Vec3 local = shadow.LocalPosition();
    shadow.SetLocalPosition(Vec3{0.0f, local.y, 0.0f});
    shadow.SetForward(n);
}

void QuadShadow::ScaleShadow() {
    Transform& shadow = _shadowInstance->GetTransform();
    const Quat flat = Quat::Euler(90.0f, 0.0f, 0.0f);
    if (isManualShadowScale) {
        const float height = GetTransform().Position().y;
        // Uses the world height, not the distance to the surface. With _maxDistance 3, height 0
        // gives f = 3, height 1.5 gives 1.5 (0.6 becomes 0.9), and 3 or more gives 0. _maxDistance
        // divides here, so it must not be zero.
        const float f = Lerp(_maxDistance, 0.0f, Clamp01(height / _maxDistance));
        shadow.SetLocalScale(Vec3{_scale.x * f, _scale.y * f, 1.0f});
        shadow.SetLocalRotation(flat);
    } else {
        const Vec3 size = totalBounds.Size();
        shadow.SetLocalScale(Vec3{size.x, size.z, 1.0f});
        shadow.SetRotation(flat);
    }
}

void QuadShadow::Destroyed() {
    SceneObject* instance = _shadowInstance.Get();
    // The quad may already have been destroyed by other means, so it is checked before Destroy is
    // called.
    if (instance != nullptr && !instance->IsDestroyed()) {
        Destroy(*instance);
    }
}

}  // namespace tako
