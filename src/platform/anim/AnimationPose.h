#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Ref.h"

namespace tako {

class Component;
class IAnimatable;
class SceneObject;

// Writes a clip's curves, sampled at one time, to an object hierarchy. The targets are resolved once per clip
// (again when one has been destroyed); a path or property that matches nothing is skipped with one warning.
// Transform values are written only when they change.
class AnimationPose {
public:
    using WarningSink = std::function<void(const std::string& key, const std::string& text)>;

    void Apply(const AnimationClip& clip, double time, SceneObject& root, const WarningSink& warn);
    // Forgets the resolved targets (the next Apply resolves again).
    void Reset();

private:
    struct Group {
        std::string Path;
        Ref<SceneObject> Object;
        bool Resolved = false;
        std::vector<int> Transform;  // curve indices of position, rotation and scale targets
        std::vector<int> Active;
        std::vector<int> Properties;
    };
    struct PropertyTarget {
        Ref<Component> Target;
        bool Resolved = false;
    };

    void Bind(const AnimationClip& clip);
    SceneObject* Resolve(Group& group, SceneObject& root, const WarningSink& warn);
    IAnimatable* ResolveProperty(int curve, SceneObject& object, const ClipCurve& c, const WarningSink& warn);

    const AnimationClip* _clip = nullptr;
    const SceneObject* _root = nullptr;
    std::vector<Group> _groups;
    std::vector<PropertyTarget> _properties;  // per curve
};

}  // namespace tako
