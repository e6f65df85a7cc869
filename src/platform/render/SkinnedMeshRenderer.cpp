/*
 * Draws a mesh together with a list of blend-shape weights. SharedMesh picks the one mesh that
 * bounds, draws and shape-name lookup all use, so they agree on the source. Weights set by code or
 * by a clip land in the same list, and each draw item points at that list.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include <charconv>

#include "platform/io/Log.h"
#include "platform/render/DrawList.h"

namespace tako {

// The first source present wins: own mesh, then the override, then the content mesh, then the
// named primitive.
const Mesh* SkinnedMeshRenderer::SharedMesh() const {
    if (_ownMesh) return _ownMesh.get();
    if (_sharedOverride != nullptr) return _sharedOverride;
    if (_mesh) return _mesh.Get();
    if (!_primitive.empty()) return Mesh::Primitive(_primitive);
    return nullptr;
}

// A non-null mesh only hides the content mesh and primitive; null clears every source, so nothing
// is drawn.
void SkinnedMeshRenderer::SetSharedMesh(const Mesh* mesh) {
    _ownMesh.reset();
    _sharedOverride = mesh;
    if (mesh == nullptr) {
        _mesh = nullptr;
        _primitive.clear();
    }
}

// Passing null drops the override too and falls back to the content mesh or primitive.
void SkinnedMeshRenderer::SetMesh(std::shared_ptr<Mesh> mesh) {
    _sharedOverride = nullptr;
    _ownMesh = std::move(mesh);
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    // Far above any real shape count; keeps a bad index from allocating without bound.
    constexpr int maxShapes = 256;
    if (index < 0 || index >= maxShapes) {
        Log::PlatformWarning("SkinnedMeshRenderer: \"" + Name() + "\": no blend shape " + std::to_string(index));
        return;
    }
    // Grows only as far as needed, with skipped shapes at 0: setting index 3 on an empty list
    // makes four weights.
    if (static_cast<std::size_t>(index) >= _blendShapeWeights.size()) {
        _blendShapeWeights.resize(static_cast<std::size_t>(index) + 1, 0.0f);
    }
    _blendShapeWeights[static_cast<std::size_t>(index)] = weight;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= _blendShapeWeights.size()) return 0.0f;
    return _blendShapeWeights[static_cast<std::size_t>(index)];
}

Bounds SkinnedMeshRenderer::WorldBounds() const {
    const Mesh* mesh = SharedMesh();
    if (mesh == nullptr) return Renderer::WorldBounds();
    return mesh->GetBounds().Transformed(GetTransform().LocalToWorld());
}

void SkinnedMeshRenderer::AppendDraws(const CameraView&, std::vector<DrawItem>& out) const {
    const Mesh* mesh = SharedMesh();
    if (mesh == nullptr) return;
    // Other renderers' items may already be in the list, so only those added from here on get this
    // renderer's weights.
    const std::size_t first = out.size();
    AppendMeshDraws(*mesh, DrawKind::SkinnedMesh, out);
    for (std::size_t i = first; i < out.size(); ++i) out[i].blendShapeWeights = &_blendShapeWeights;
}

bool SkinnedMeshRenderer::SetAnimatedFloat(std::string_view property, float value) {
    if (property.starts_with("blendShape.")) {
        // 11 is the length of "blendShape.".
        property.remove_prefix(11);
        int index = -1;
        const auto [end, ec] = std::from_chars(property.data(), property.data() + property.size(), index);
        // The whole remainder must be a number to count as an index: "2" is shape 2, while "2b" is
        // looked up as a name.
        if (ec != std::errc() || end != property.data() + property.size()) {
            const Mesh* mesh = SharedMesh();
            index = mesh != nullptr ? mesh->BlendShapeIndex(property) : -1;
        }
        if (index < 0) return false;
        SetBlendShapeWeight(index, value);
        return true;
    }
    return SetAnimatedMaterialFloat(property, value);
}

void SkinnedMeshRenderer::Fields(FieldList<SkinnedMeshRenderer>& f) {
    f.Add("mesh", &SkinnedMeshRenderer::_mesh)
        .Add("primitive", &SkinnedMeshRenderer::_primitive)
        .Add("blendShapeWeights", &SkinnedMeshRenderer::_blendShapeWeights);
}

}  // namespace tako
