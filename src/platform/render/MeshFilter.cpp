/*
 * Picks the mesh to draw from four sources in a fixed order: the owned mesh, the shared override,
 * the content asset, then the named primitive. The setters clear the sources that would hide the
 * new choice.
 */
#include "platform/render/MeshFilter.h"

#include "platform/io/Log.h"

namespace tako {

const Mesh* MeshFilter::SharedMesh() const {
    if (_ownMesh) return _ownMesh.get();
    if (_sharedOverride != nullptr) return _sharedOverride;
    if (_mesh) return _mesh.Get();
    if (_primitive.empty()) return nullptr;
    // The name is compared each time because it can change without going through SetPrimitive.
    if (_cachedPrimitive == nullptr || _cachedName != _primitive) {
        _cachedPrimitive = Mesh::Primitive(_primitive);
        _cachedName = _primitive;
    }
    return _cachedPrimitive;
}

void MeshFilter::SetSharedMesh(const Mesh* mesh) {
    _ownMesh.reset();
    // The pointer is not owned, so the mesh must outlive its use here.
    _sharedOverride = mesh;
    // Null clears the lower sources as well; otherwise the asset or primitive would show again.
    if (mesh == nullptr) {
        _mesh = nullptr;
        _primitive.clear();
    }
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> mesh) {
    // The asset and primitive stay set, so passing null later falls back to them.
    _sharedOverride = nullptr;
    _ownMesh = std::move(mesh);
}

void MeshFilter::SetPrimitive(std::string name) {
    if (Mesh::Primitive(name) == nullptr) {
        Log::PlatformWarning("MeshFilter: unknown primitive \"" + name + "\"");
        return;
    }
    _ownMesh.reset();
    _sharedOverride = nullptr;
    _mesh = nullptr;
    _primitive = std::move(name);
}

void MeshFilter::Fields(FieldList<MeshFilter>& f) {
    f.Add("mesh", &MeshFilter::_mesh).Add("primitive", &MeshFilter::_primitive);
}

}  // namespace tako
