#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace tako {

class Mesh;

// Merges every mesh under its object into one world-space mesh before the first frame, hands it to a copy of
// EmptyCombinedTemplate at the origin and deactivates the objects that gave their meshes.
class DrawCallOptimizer : public Component {
    TAKO_COMPONENT(DrawCallOptimizer, Component)

public:
    // Object template with a MeshFilter and a renderer.
    Ref<SceneObject> EmptyCombinedTemplate;

    static void Fields(FieldList<DrawCallOptimizer>& f);

    void Start() override;

    // The copy that received the combined mesh (null before Start or when nothing could be combined).
    SceneObject* CombinedObject() const { return _combined.Get(); }

    // Every mesh under root (root included, hierarchy order, active objects only) in world space: vertices
    // appended, triangle indices shifted, normals recalculated, no texture coordinates. Objects whose filter
    // has no mesh are skipped with the error "Null ref error" and are not listed in `contributors`.
    static std::shared_ptr<Mesh> CombineHierarchy(SceneObject& root, std::vector<SceneObject*>& contributors);

private:
    Ref<SceneObject> _combined;
};

}  // namespace tako
