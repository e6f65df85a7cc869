#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"

namespace tako {

// The first live component of `object` whose registered type is `typeName` or derives from it; null when there
// is none or the type is not registered. Lets this module reach components of the modules built on it (the
// level manager, friends, cages) without linking them.
inline Component* ComponentByType(const SceneObject& object, std::string_view typeName) {
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (type == nullptr) {
        return nullptr;
    }
    for (int i = 0; i < object.ComponentCount(); ++i) {
        Component& c = object.ComponentAt(i);
        if (c.IsAlive() && !c.IsDestroyed() && c.GetTypeInfo().IsA(*type)) {
            return &c;
        }
    }
    return nullptr;
}

}  // namespace tako
