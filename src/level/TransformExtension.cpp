#include "level/TransformExtension.h"

#include <string>

namespace tako {

Transform* TransformExtension::FindDeepChild(const Transform& parent, std::string_view name) {
    // A name with "/" would be read as a path by Find; only a direct child of exactly that name counts here.
    for (SceneObject* child : parent.Owner().Children()) {
        if (child->Name() == name && !child->IsDestroyed()) {
            return &child->GetTransform();
        }
    }
    for (SceneObject* child : parent.Owner().Children()) {
        if (child->IsDestroyed()) {
            continue;
        }
        if (Transform* found = FindDeepChild(child->GetTransform(), name)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace tako
