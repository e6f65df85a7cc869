#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Ref.h"

namespace tako {

class Component;
class SceneObject;

// Writes a clip's curves, sampled at one time, to an object hierarchy. The targets are resolved when the clip is
// bound (when it differs from the last one applied) and again when one has been destroyed; a path or property
// that matches nothing is skipped, with one warning per animator.
// Transform values are written only when they change.
class AnimationPose {
public:
    using WarningSink = std::function<void(const std::string& key, const std::string& text)>;

    void Apply(const AnimationClip& clip, double time, SceneObject& root, const WarningSink& warn);
    // Forgets the resolved targets (the next Apply resolves again).
    void Reset();
    // Targets that matched nothing are looked for again by the next Apply (a state was entered anew).
    void RetryMissing();

private:
    struct Group {
        std::string Path;
        Ref<SceneObject> Object;
        bool Resolved = false;
        bool Missing = false;  // resolved to nothing: not searched again until RetryMissing() or a new clip
        std::vector<int> Transform;  // curve indices of position, rotation and scale targets
        std::vector<int> Active;
        std::vector<int> Properties;
    };
    struct PropertyTarget {
        Ref<Component> Target;
        bool Resolved = false;
        bool Missing = false;
    };

    void Bind(const AnimationClip& clip);
    SceneObject* Resolve(Group& group, SceneObject& root, const WarningSink& warn);
    void ApplyProperty(int curve, SceneObject& object, const ClipCurve& c, float value, const WarningSink& warn);

    const AnimationClip* _clip = nullptr;
    const SceneObject* _root = nullptr;
    std::vector<Group> _groups;
    std::vector<PropertyTarget> _properties;  // per curve
};

}  // namespace tako
