/*
 * Looks the mesh up through the object's MeshFilter on every call instead of caching it, so bounds
 * and draws follow whatever mesh the filter holds at that moment.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/DrawList.h"
#include "platform/render/MeshFilter.h"

namespace tako {


const Mesh* MeshRenderer::DrawnMesh() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    return filter != nullptr ? filter->SharedMesh() : nullptr;
}

Bounds MeshRenderer::WorldBounds() const {
    const Mesh* mesh = DrawnMesh();
    // No filter or no mesh leaves nothing to transform, so the base class answers.
    if (mesh == nullptr) return Renderer::WorldBounds();
    return mesh->GetBounds().Transformed(GetTransform().LocalToWorld());
}

void MeshRenderer::AppendDraws(const CameraView&, std::vector<DrawItem>& out) const {
    const Mesh* mesh = DrawnMesh();
    if (mesh == nullptr) return;
    AppendMeshDraws(*mesh, DrawKind::Mesh, out);
}

bool MeshRenderer::SetAnimatedFloat(std::string_view property, float value) {
    return SetAnimatedMaterialFloat(property, value);
}

}  // namespace tako
