#pragma once

#include <string_view>

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace tako {

class SceneObject;

// Prefabs at run time. Each prefab is read once into a template (never active, never found) and every
// instance is a CloneObject copy of it: new ids in hierarchy order, references inside the prefab remapped, the
// root named prefab root name + "(Clone)", Created()/Enabled() of the active objects inside the call.
class Prefabs {
public:
    // Null (after a platform error naming the file and the fault) when the prefab is missing or bad.
    static SceneObject* Instantiate(std::string_view name, SceneObject* parent = nullptr);
    static SceneObject* Instantiate(std::string_view name, Vec3 position, Quat rotation, SceneObject* parent = nullptr);
    // The cached template of a prefab, built on first use; null when it cannot be built.
    static SceneObject* Template(std::string_view name);
    // Destroys the cached templates (content reload, tests).
    static void Clear();
};

}  // namespace tako
