#pragma once

#include <string_view>

namespace tako {

// Builds scenes from content (the JSON scene loader). While BuildScene runs, SceneObject::Create with no parent
// puts roots into the scene being built, and no hook runs; the scene activates later.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual bool HasScene(std::string_view name) const = 0;
    // Creates the scene's objects in hierarchy order. Returns false after logging a clear error; whatever was
    // built is then thrown away.
    virtual bool BuildScene(std::string_view name) = 0;
};

}  // namespace tako
