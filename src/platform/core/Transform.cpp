/*
 * Keeps each object's local pose and works out its world pose only when it is asked for. A setter
 * that really changes a value marks the transform and its subtree dirty and draws a new number
 * from one shared version counter; the next world read walks up to the nearest clean ancestor and
 * rebuilds the cached matrix, rotation and scale on the way back down. World-space setters convert
 * their argument into the parent's space and end in the local setters. Parent and child links
 * belong to the scene object, and moves between parents go through the World.
 */
#include "platform/core/Transform.h"

#include <climits>

#include "platform/core/Fields.h"
#include "platform/core/World.h"

namespace tako {

namespace {
// One counter for all transforms, so the last number handed out is also the newest version
// anywhere. It is a plain integer without a lock.
std::uint64_t gWorldVersion = 1;

World& W() { return Engine::Instance().GetWorld(); }

// A parent flattened to zero on an axis has no inverse scale there, so the caller's fallback is
// used instead of dividing.
float SafeDivide(float value, float by, float fallback) { return by != 0.0f ? value / by : fallback; }

Transform* FindRest(const Transform& from, std::string_view path) {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    const int count = from.ChildCount();
    for (int i = 0; i < count; ++i) {
        Transform& child = from.GetChild(i);
        if (child.Name() != head) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return &child;
        }
        // A child with the right name may lack the rest of the path. For "B/C" with two children
        // named B, where only the second holds a C, the first B yields null and the loop goes on
        // to the second.
        if (Transform* found = FindRest(child, path.substr(slash + 1))) {
            return found;
        }
    }
    return nullptr;
}
}  // namespace

// The properties go through the setters, not the raw fields, so a value written this way also
// marks the world pose dirty.
void Transform::Fields(FieldList<Transform>& f) {
    f.Property("localPosition", &Transform::LocalPosition, &Transform::SetLocalPosition);
    f.Property("localRotation", &Transform::LocalRotation, &Transform::SetLocalRotation);
    f.Property("localScale", &Transform::LocalScale, &Transform::SetLocalScale);
}

std::uint64_t Transform::LatestWorldVersion() { return gWorldVersion; }

void Transform::MarkWorldDirty() {
    // Raised before the dirty test, so a second change with no world read in between still gives
    // this transform a new number.
    _worldVersion = ++gWorldVersion;
    if (_worldDirty) {
        return;  // its subtree is dirty already
    }
    _worldDirty = true;
    // The early return above relies on a rule: a clean transform has only clean ancestors, because
    // UpdateWorld() cleans the parent first. Once this one is dirty, everything below it must be
    // too.
    for (SceneObject* child : Owner().Children()) {
        child->GetTransform().MarkWorldDirty();
    }
}

void Transform::LocalChanged() { MarkWorldDirty(); }

void Transform::UpdateWorld() const {
    if (!_worldDirty) {
        return;
    }
    const Mat4 local = Mat4::TRS(_localPosition, _localRotation, _localScale);
    if (const Transform* parent = Parent()) {
        // The parent's cached values are read directly below, so they must be brought up to date
        // first.
        parent->UpdateWorld();
        _localToWorld = parent->_localToWorld * local;
        _worldRotation = parent->_worldRotation * _localRotation;
        // Multiplied per axis, without regard to rotation: a parent scale of (2, 2, 2) and a local
        // scale of (1, 3, 1) give (2, 6, 2).
        _lossyScale = Scale(parent->_lossyScale, _localScale);
    } else {
        _localToWorld = local;
        _worldRotation = _localRotation;
        _lossyScale = _localScale;
    }
    _worldDirty = false;
}

namespace {

// Setting the value a transform already has changes nothing: no version moves, so nothing that watches the pose
// (physics, cached step answers) works again.
bool Same(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
// An exact comparison: q and -q describe the same turn but count as different, and a NaN never
// equals itself, so setting one is always taken as a change.
bool Same(Quat a, Quat b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

}  // namespace

void Transform::SetLocalPosition(Vec3 position) {
    if (Same(_localPosition, position)) {
        return;
    }
    _localPosition = position;
    LocalChanged();
}

void Transform::SetLocalRotation(Quat rotation) {
    if (Same(_localRotation, rotation)) {
        return;
    }
    _localRotation = rotation;
    LocalChanged();
}

void Transform::SetLocalScale(Vec3 scale) {
    if (Same(_localScale, scale)) {
        return;
    }
    _localScale = scale;
    LocalChanged();
}

void Transform::SetLocalPositionAndRotation(Vec3 position, Quat rotation) {
    if (Same(_localPosition, position) && Same(_localRotation, rotation)) {
        return;
    }
    _localPosition = position;
    _localRotation = rotation;
    LocalChanged();
}

Vec3 Transform::Position() const {
    UpdateWorld();
    return _localToWorld.GetPosition();
}

void Transform::SetPosition(Vec3 position) {
    if (const Transform* parent = Parent()) {
        // With an unrotated parent at x = 10 and scale 2, a world x of 16 becomes a local x of (16
        // - 10) / 2 = 3.
        SetLocalPosition(Inverse(parent->LocalToWorld()).MultiplyPoint3x4(position));
    } else {
        SetLocalPosition(position);
    }
}

Quat Transform::Rotation() const {
    UpdateWorld();
    return _worldRotation;
}

void Transform::SetRotation(Quat rotation) {
    if (const Transform* parent = Parent()) {
        // World rotation is parent * local, so the local part is the parent's inverse applied from
        // the left.
        SetLocalRotation(Inverse(parent->Rotation()) * rotation);
    } else {
        SetLocalRotation(rotation);
    }
}

void Transform::SetPositionAndRotation(Vec3 position, Quat rotation) {
    SetRotation(rotation);
    SetPosition(position);
}

Vec3 Transform::LossyScale() const {
    UpdateWorld();
    return _lossyScale;
}

void Transform::SetForward(Vec3 forward) { SetRotation(LookRotation(forward, Vec3::Up())); }
// The turn starts from the world axis, not from the current rotation, so any earlier spin about
// the new up direction is lost. SetRight() works the same way.
void Transform::SetUp(Vec3 up) { SetRotation(FromTo(Vec3::Up(), up)); }
void Transform::SetRight(Vec3 right) { SetRotation(FromTo(Vec3::Right(), right)); }
void Transform::LookAt(Vec3 worldPoint, Vec3 worldUp) { SetRotation(LookRotation(worldPoint - Position(), worldUp)); }

const Mat4& Transform::LocalToWorld() const {
    UpdateWorld();
    return _localToWorld;
}

// Inverted anew on each call and not cached; code converting many points does better to keep the
// result.
Mat4 Transform::WorldToLocal() const { return Inverse(LocalToWorld()); }
Vec3 Transform::TransformPoint(Vec3 point) const { return LocalToWorld().MultiplyPoint3x4(point); }
Vec3 Transform::InverseTransformPoint(Vec3 point) const { return WorldToLocal().MultiplyPoint3x4(point); }
Vec3 Transform::TransformVector(Vec3 vector) const { return LocalToWorld().MultiplyVector(vector); }
Vec3 Transform::InverseTransformVector(Vec3 vector) const { return WorldToLocal().MultiplyVector(vector); }

void Transform::Rotate(Vec3 eulerDegrees, Space relativeTo) {
    const Quat turn = Quat::Euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        // A turn multiplied on the right acts about the object's own axes and needs no parent. On
        // the left, as below, it acts about the world axes, so the world rotation has to be used.
        SetLocalRotation(_localRotation * turn);
    } else {
        SetRotation(turn * Rotation());
    }
}

void Transform::Rotate(Vec3 axis, float angleDegrees, Space relativeTo) {
    const Quat turn = Quat::AngleAxis(angleDegrees, axis);
    if (relativeTo == Space::Self) {
        SetLocalRotation(_localRotation * turn);
    } else {
        SetRotation(turn * Rotation());
    }
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float angleDegrees) {
    const Quat turn = Quat::AngleAxis(angleDegrees, axis);
    // The offset from the pivot is turned, then added back: around the origin, (1, 0, 0) turned
    // 180 degrees about Y lands at (-1, 0, 0).
    SetPosition(point + turn * (Position() - point));
    SetRotation(turn * Rotation());
}

void Transform::Translate(Vec3 translation, Space relativeTo) {
    if (relativeTo == Space::Self) {
        // The direction is rotated but not scaled, so a step of 1 covers one world unit even on an
        // object scaled by 3.
        SetPosition(Position() + TransformDirection(translation));
    } else {
        SetPosition(Position() + translation);
    }
}

Transform* Transform::Parent() const {
    SceneObject* parent = Owner().Parent();
    return parent != nullptr ? &parent->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    SceneObject* newParent = parent != nullptr ? &parent->Owner() : nullptr;
    if (!keepWorld) {
        W().SetParent(Owner(), newParent);
        return;
    }
    // The local values under the new parent are set before the move, so that hooks run by the move
    // (activation or deactivation) already see the kept world pose.
    const Vec3 oldPosition = _localPosition;
    const Quat oldRotation = _localRotation;
    const Vec3 oldScale = _localScale;
    // The world pose must be read before the local fields are overwritten below, while the old
    // parent still applies.
    const Vec3 position = Position();
    const Quat rotation = Rotation();
    const Vec3 lossy = LossyScale();
    if (parent != nullptr) {
        const Vec3 parentScale = parent->LossyScale();
        const Quat parentRotation = parent->Rotation();
        const Mat4 parentToLocal = Inverse(parent->LocalToWorld());
        // A world scale of 6 under a parent scale of 2 becomes 3; where the parent's is 0, the old
        // local value stays.
        _localScale = Vec3(SafeDivide(lossy.x, parentScale.x, _localScale.x),
                           SafeDivide(lossy.y, parentScale.y, _localScale.y),
                           SafeDivide(lossy.z, parentScale.z, _localScale.z));
        _localRotation = Inverse(parentRotation) * rotation;
        _localPosition = parentToLocal.MultiplyPoint3x4(position);
    } else {
        _localScale = lossy;
        _localRotation = rotation;
        _localPosition = position;
    }
    // The three fields were written directly, so this one call marks the change for all of them.
    LocalChanged();
    // On a refused move the old parent remains, so the old local values are put back through the
    // setters, which mark the pose dirty again.
    if (!W().SetParent(Owner(), newParent)) {
        SetLocalPositionAndRotation(oldPosition, oldRotation);
        SetLocalScale(oldScale);
    }
}

Transform& Transform::Root() const { return Owner().Root().GetTransform(); }
int Transform::ChildCount() const { return Owner().ChildCount(); }
Transform& Transform::GetChild(int index) const { return Owner().Child(index).GetTransform(); }
int Transform::GetSiblingIndex() const { return W().SiblingIndex(Owner()); }
void Transform::SetSiblingIndex(int index) { W().SetSiblingIndex(Owner(), index); }
void Transform::SetAsLastSibling() { W().SetSiblingIndex(Owner(), INT_MAX); }

bool Transform::IsChildOf(const Transform& ancestor) const {
    // A transform counts as a child of itself.
    return &ancestor == this || Owner().IsDescendantOf(ancestor.Owner());
}

void Transform::DetachChildren() {
    while (ChildCount() > 0) {
        // Taking the last child leaves the indices of the others unchanged, and the count is read
        // again after each move. Each child keeps its world pose.
        GetChild(ChildCount() - 1).SetParent(nullptr, true);
    }
}

Transform* Transform::Find(std::string_view path) const {
    if (path.empty()) {
        // An empty path means this transform itself; the cast is needed because the method is
        // const but returns a mutable pointer.
        return const_cast<Transform*>(this);
    }
    return FindRest(*this, path);
}

}  // namespace tako
