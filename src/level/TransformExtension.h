#pragma once

#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace tako {

// Searches below a transform.
class TransformExtension {
public:
    // The direct child of that name, else the first hit of the same search in each child, in sibling order,
    // inactive children included; null when absent.
    static Transform* FindDeepChild(const Transform& parent, std::string_view name);

    // The components T of every child and its descendants, child by child, leaving out those of the
    // transform's own object. T is a component type or an interface a component implements; for any other
    // type the result is empty.
    template <class T>
    static std::vector<T*> GetComponentsOnlyInChildren(const Transform& transform, bool includeInactive = false) {
        std::vector<T*> found;
        if constexpr (std::is_polymorphic_v<T>) {
            const SceneObject& owner = transform.Owner();
            for (SceneObject* child : owner.Children()) {
                for (T* component : child->GetComponentsInChildren<T>(includeInactive)) {
                    found.push_back(component);
                }
            }
        }
        return found;
    }
};

}  // namespace tako
