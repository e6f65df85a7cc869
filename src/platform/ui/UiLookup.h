#pragma once

#include "platform/core/SceneObject.h"

namespace tako {

class RectTransform;

// Component lookups for the UI's per-frame walks: by registered type instead of dynamic_cast, which is what
// the walks spend most of their time on otherwise. T is a component type declared with TAKO_COMPONENT.
template <class T>
T* FirstOf(const SceneObject& object) {
    const TypeInfo& type = T::StaticTypeInfo();
    const int count = object.ComponentCount();
    for (int i = 0; i < count; ++i) {
        Component& c = object.ComponentAt(i);
        if (c.GetTypeInfo().IsA(type) && c.IsAlive()) {
            return static_cast<T*>(&c);
        }
    }
    return nullptr;
}

template <class T, class Fn>
void ForEachOf(const SceneObject& object, Fn fn) {
    const TypeInfo& type = T::StaticTypeInfo();
    const int count = object.ComponentCount();
    for (int i = 0; i < count; ++i) {
        Component& c = object.ComponentAt(i);
        if (c.GetTypeInfo().IsA(type) && c.IsAlive()) {
            fn(static_cast<T&>(c));
        }
    }
}

// The object's transform when it is a RectTransform.
RectTransform* RectOf(const SceneObject& object);

}  // namespace tako
