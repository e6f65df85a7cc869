#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/math/Mat4.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace tako {

enum class Space { Self, World };

// Position, rotation and scale of an object relative to its parent, and the object hierarchy. Always the first
// component of its object; a subclass (RectTransform) may take its place at creation.
class Transform : public Component {
    TAKO_COMPONENT(Transform, Component)

public:
    Transform() = default;

    Vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 position);
    Quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quat rotation);
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vec3 scale);
    Vec3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }

    Vec3 Position() const;
    void SetPosition(Vec3 position);
    Quat Rotation() const;
    void SetRotation(Quat rotation);
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    // Product of the local scales up the hierarchy, per axis.
    Vec3 LossyScale() const;
    void SetLocalPositionAndRotation(Vec3 position, Quat rotation);
    void SetPositionAndRotation(Vec3 position, Quat rotation);

    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    Vec3 Right() const { return Rotation() * Vec3::Right(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }
    // Rotation := LookRotation(forward, world up).
    void SetForward(Vec3 forward);
    // Rotation := FromTo(world up, up).
    void SetUp(Vec3 up);
    void SetRight(Vec3 right);
    void LookAt(Vec3 worldPoint, Vec3 worldUp = Vec3::Up());

    const Mat4& LocalToWorld() const;
    Mat4 WorldToLocal() const;
    Vec3 TransformPoint(Vec3 point) const;
    Vec3 InverseTransformPoint(Vec3 point) const;
    // Rotation only (no scale).
    Vec3 TransformDirection(Vec3 direction) const { return Rotation() * direction; }
    Vec3 InverseTransformDirection(Vec3 direction) const { return Inverse(Rotation()) * direction; }
    // Rotation and scale, no translation.
    Vec3 TransformVector(Vec3 vector) const;
    Vec3 InverseTransformVector(Vec3 vector) const;

    // Euler degrees (z, then x, then y) in local or world axes.
    void Rotate(Vec3 eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(Vec3 axis, float angleDegrees, Space relativeTo = Space::Self);
    void RotateAround(Vec3 point, Vec3 axis, float angleDegrees);
    void Translate(Vec3 translation, Space relativeTo = Space::Self);

    // Hierarchy.
    Transform* Parent() const;
    // Makes this the new parent's last child (null: a root of its scene). keepWorld keeps the world pose
    // (scale as far as the parent allows), else the local values. Refuses a parent inside its own subtree.
    void SetParent(Transform* parent, bool keepWorld = true);
    Transform& Root() const;
    int ChildCount() const;
    Transform& GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const;
    void DetachChildren();
    // "B/C" relative to this transform, one direct child per segment, inactive objects included; the first
    // complete match with children tried in sibling order (backtracking). Null when none.
    Transform* Find(std::string_view path) const;

    // Changes whenever the world pose of this transform may have changed (own or an ancestor's change, or a
    // re-parent). Cheap: physics compares it to cache world shapes.
    std::uint64_t WorldVersion() const { return _worldVersion; }
    // The newest WorldVersion() of any transform: unchanged means no world pose changed anywhere.
    static std::uint64_t LatestWorldVersion();

    static void Fields(FieldList<Transform>& f);

private:
    friend class SceneObject;
    friend class World;

    void LocalChanged();
    void MarkWorldDirty();
    void UpdateWorld() const;

    Vec3 _localPosition{};
    Quat _localRotation = Quat::Identity();
    Vec3 _localScale = Vec3::One();

    mutable bool _worldDirty = true;
    mutable Mat4 _localToWorld{};
    mutable Quat _worldRotation = Quat::Identity();
    mutable Vec3 _lossyScale = Vec3::One();
    std::uint64_t _worldVersion = 1;
};

}  // namespace tako
