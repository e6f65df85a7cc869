#pragma once

#include "platform/core/Ref.h"

namespace tako {

class Component;
class SceneObject;
class Transform;

// What a track's binding slot takes.
enum class TrackBindingKind { None, Object, Transform, Component };

// The binding of one track: nothing, a scene object, or a component (a transform is a component). Weak: once
// the target is destroyed it reads null.
class TrackBinding {
public:
    TrackBinding() = default;
    explicit TrackBinding(SceneObject* object);
    explicit TrackBinding(Component* component);

    bool IsSet() const;
    // The bound object (a bound component's owner), or null.
    SceneObject* Object() const;
    // The bound component, or null when an object (or nothing) is bound.
    Component* GetComponent() const;
    // The bound object's transform, or null.
    Transform* GetTransform() const;
    // The bound component as T, else the first T on the bound object; null when there is none.
    template <class T>
    T* As() const;

private:
    Component* FindOnObject(bool (*matches)(Component&)) const;

    Ref<SceneObject> _object;
    Ref<Component> _component;
};

template <class T>
T* TrackBinding::As() const {
    if (Component* c = GetComponent()) {
        if (T* t = dynamic_cast<T*>(c)) return t;
    }
    return dynamic_cast<T*>(FindOnObject([](Component& c) { return dynamic_cast<T*>(&c) != nullptr; }));
}

}  // namespace tako
