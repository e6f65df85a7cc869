/*
 * Samples a clip's curves at one time and writes the values to the objects and components they
 * name. Bind sorts the curve indices into one group per path; Apply then goes through the groups,
 * has Resolve find each object and writes transform, component properties and activity in that
 * order. Groups and property targets are cached between calls and hold indices into the bound
 * clip's curve list, so they only mean something for that clip and root, and Apply binds anew when
 * either differs by address.
 */
#include "platform/anim/AnimationPose.h"

#include "platform/anim/IAnimatable.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace tako {

namespace {

// Climbs from the component's own type through its bases, so a curve that names a base type also
// matches components derived from it.
bool IsOfTypeName(const Component& c, const std::string& name) {
    for (const TypeInfo* t = &c.GetTypeInfo(); t != nullptr; t = t->Base()) {
        if (t->Name() == name) return true;
    }
    return false;
}

void SetAxis(Vec3& v, int axis, float value) {
    switch (axis) {
        case 0: v.x = value; break;
        case 1: v.y = value; break;
        default: v.z = value; break;
    }
}

// Exact comparison: q and -q count as different although they describe the same rotation, which
// costs at most a redundant write.
bool SameQuat(Quat a, Quat b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

}  // namespace

void AnimationPose::Reset() {
    _clip = nullptr;
    _root = nullptr;
    _groups.clear();
    _properties.clear();
}

// Only the missing entries lose their Resolved mark; targets that were found stay cached, so
// successful searches are not repeated.
void AnimationPose::RetryMissing() {
    for (Group& g : _groups) {
        if (g.Missing) g.Resolved = false;
    }
    for (PropertyTarget& p : _properties) {
        if (p.Missing) p.Resolved = false;
    }
}

// Every curve gets a slot in _properties at its own index, used only by ComponentProperty curves,
// while curves with equal paths share one group so that their object is looked up once for all of
// them.
void AnimationPose::Bind(const AnimationClip& clip) {
    _clip = &clip;
    _groups.clear();
    _properties.assign(clip.Curves().size(), PropertyTarget{});
    for (std::size_t i = 0; i < clip.Curves().size(); ++i) {
        const ClipCurve& curve = clip.Curves()[i];
        Group* group = nullptr;
        for (Group& g : _groups) {
            if (g.Path == curve.Path) {
                group = &g;
                break;
            }
        }
        if (!group) {
            _groups.push_back(Group{});
            _groups.back().Path = curve.Path;
            // Taken from the vector after push_back, which may move the groups; the pointer must
            // name the stored one.
            group = &_groups.back();
        }
        const int index = static_cast<int>(i);
        switch (curve.Target) {
            case ClipTarget::LocalPosition:
            case ClipTarget::LocalRotation:
            case ClipTarget::LocalScale: group->Transform.push_back(index); break;
            case ClipTarget::Active: group->Active.push_back(index); break;
            case ClipTarget::ComponentProperty: group->Properties.push_back(index); break;
        }
    }
}

// A group whose object was found but has since gone has Missing false, so it passes both early
// returns and is searched for again at once.
SceneObject* AnimationPose::Resolve(Group& group, SceneObject& root, const WarningSink& warn) {
    if (group.Resolved) {
        if (SceneObject* o = group.Object.Get()) return o;
        if (group.Missing) return nullptr;  // looked for again after RetryMissing()
    }
    group.Resolved = true;
    SceneObject* found = nullptr;
    if (group.Path.empty()) {
        found = &root;
    } else if (Transform* t = root.GetTransform().Find(group.Path)) {
        found = &t->Owner();
    }
    group.Object = Ref<SceneObject>(found);
    group.Missing = found == nullptr;
    if (!found) {
        warn("path:" + group.Path,
             "clip \"" + _clip->Name() + "\" animates \"" + group.Path + "\", which does not exist");
    }
    return found;
}

void AnimationPose::ApplyProperty(int curve, SceneObject& object, const ClipCurve& c, float value,
                                  const WarningSink& warn) {
    PropertyTarget& target = _properties[static_cast<std::size_t>(curve)];
    // A cached component takes the value directly. The reference cast would throw on a component
    // without IAnimatable, but only components that passed the pointer cast below are stored.
    if (target.Resolved) {
        if (Component* comp = target.Target.Get()) {
            if (!dynamic_cast<IAnimatable&>(*comp).SetAnimatedFloat(c.Property, value)) {
                warn("property:" + c.Path + "/" + c.Component + "." + c.Property,
                     "clip \"" + _clip->Name() + "\" animates \"" + c.Property + "\" on \"" + object.Name() +
                         "\", which its component no longer takes");
            }
            return;
        }
        if (target.Missing) return;  // looked for again after RetryMissing()
    }
    // The first component (of the named type, when given) that takes the property.
    target.Resolved = true;
    // Assumes failure before the search; only a component that accepts the value clears the mark,
    // so running out of components leaves the target missing.
    target.Missing = true;
    target.Target = nullptr;
    bool candidate = false;
    for (int i = 0; i < object.ComponentCount(); ++i) {
        Component& comp = object.ComponentAt(i);
        if (!comp.IsAlive()) continue;
        if (!c.Component.empty() && !IsOfTypeName(comp, c.Component)) continue;
        auto* animatable = dynamic_cast<IAnimatable*>(&comp);
        if (animatable == nullptr) continue;
        candidate = true;
        // The probe is also the write: the component that accepts has been handed this call's
        // value, so nothing is set a second time.
        if (animatable->SetAnimatedFloat(c.Property, value)) {
            target.Target = Ref<Component>(&comp);
            target.Missing = false;
            return;
        }
    }
    const std::string who = c.Component.empty() ? std::string("no component") : "no " + c.Component;
    warn("property:" + c.Path + "/" + c.Component + "." + c.Property,
         "clip \"" + _clip->Name() + "\" animates \"" + c.Property + "\" on \"" + object.Name() + "\", but " + who +
             (candidate ? " there takes it" : " there can be animated"));
}

void AnimationPose::Apply(const AnimationClip& clip, double time, SceneObject& root, const WarningSink& warn) {
    if (&clip != _clip || &root != _root) {
        Bind(clip);
        _root = &root;
    }
    const float t = static_cast<float>(time);
    const auto& curves = clip.Curves();
    for (Group& group : _groups) {
        SceneObject* object = Resolve(group, root, warn);
        if (!object) continue;

        if (!group.Transform.empty()) {
            Transform& transform = object->GetTransform();
            const Vec3 oldPosition = transform.LocalPosition();
            const Vec3 oldScale = transform.LocalScale();
            Vec3 position = oldPosition;
            Vec3 scale = oldScale;
            float euler[3] = {0.0f, 0.0f, 0.0f};
            bool rotated[3] = {false, false, false};
            for (int index : group.Transform) {
                const ClipCurve& c = curves[static_cast<std::size_t>(index)];
                const float v = c.Values.Evaluate(t);
                // An axis outside 0 to 2 is clamped, -1 to 0 and 7 to 2, which keeps the accesses
                // to euler and rotated in bounds.
                const int axis = c.Axis <= 0 ? 0 : (c.Axis >= 2 ? 2 : c.Axis);
                if (c.Target == ClipTarget::LocalPosition) {
                    SetAxis(position, axis, v);
                } else if (c.Target == ClipTarget::LocalScale) {
                    SetAxis(scale, axis, v);
                } else {
                    euler[axis] = v;
                    rotated[axis] = true;
                }
            }
            if (!(position == oldPosition)) transform.SetLocalPosition(position);
            if (!(scale == oldScale)) transform.SetLocalScale(scale);
            if (rotated[0] || rotated[1] || rotated[2]) {
                // Angles without a curve keep the object's current value: a lone y curve at 90 on
                // angles (10, 20, 30) gives (10, 90, 30). With all three animated the current
                // angles are not read.
                if (!(rotated[0] && rotated[1] && rotated[2])) {
                    const Vec3 current = transform.LocalEulerAngles();
                    const float kept[3] = {current.x, current.y, current.z};
                    for (int axis = 0; axis < 3; ++axis) {
                        if (!rotated[axis]) euler[axis] = kept[axis];
                    }
                }
                const Quat rotation = Quat::Euler(euler[0], euler[1], euler[2]);
                if (!SameQuat(rotation, transform.LocalRotation())) transform.SetLocalRotation(rotation);
            }
        }

        for (int index : group.Properties) {
            const ClipCurve& c = curves[static_cast<std::size_t>(index)];
            ApplyProperty(index, *object, c, c.Values.Evaluate(t), warn);
        }

        // Activity last: deactivating an object must not cut the other writes of this pose short.
        for (int index : group.Active) {
            const bool on = curves[static_cast<std::size_t>(index)].Values.Evaluate(t) > 0.5f;
            if (object->ActiveSelf() != on) object->SetActive(on);
        }
    }
}

}  // namespace tako
