#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace tako {

// Holds the mesh its object's MeshRenderer draws: a mesh made at run time (SetMesh), else a content
// mesh asset, else a built-in primitive by name ("Cube").
class MeshFilter : public Component {
    TAKO_COMPONENT(MeshFilter, Component)

public:
    // The mesh drawn, or null.
    const Mesh* SharedMesh() const;
    void SetSharedMesh(const Mesh* mesh);
    // A mesh owned with the filter (a combined mesh).
    void SetMesh(std::shared_ptr<Mesh> mesh);
    const std::string& PrimitiveName() const { return _primitive; }
    // Unknown names are refused with a platform warning.
    void SetPrimitive(std::string name);

    static void Fields(FieldList<MeshFilter>& f);

private:
    AssetRef<Mesh> _mesh;
    std::string _primitive;
    std::shared_ptr<Mesh> _ownMesh;
    const Mesh* _sharedOverride = nullptr;
    // The primitive looked up for the name in _cachedName (authored names arrive without SetPrimitive).
    mutable const Mesh* _cachedPrimitive = nullptr;
    mutable std::string _cachedName;
};

}  // namespace tako
