#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/IAnimatable.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace tako {

// A renderer with its own mesh and blend-shape weights (0..100 each). Bones are not modelled: the game's
// skinned meshes only use blend shapes. Clips drive "blendShape.<index>" or "blendShape.<name>" and the
// material values as MeshRenderer does.
class SkinnedMeshRenderer : public Renderer, public IAnimatable {
    TAKO_COMPONENT(SkinnedMeshRenderer, Renderer)

public:
    const Mesh* SharedMesh() const;
    void SetSharedMesh(const Mesh* mesh);
    void SetMesh(std::shared_ptr<Mesh> mesh);

    // Weights are kept for any index from 0 (the mesh may have fewer shapes; extra weights draw nothing).
    // A negative index is refused with a platform warning.
    void SetBlendShapeWeight(int index, float weight);
    float GetBlendShapeWeight(int index) const;
    const std::vector<float>& BlendShapeWeights() const { return _blendShapeWeights; }

    Bounds WorldBounds() const override;
    void AppendDraws(const CameraView& view, std::vector<DrawItem>& out) const override;
    bool SetAnimatedFloat(std::string_view property, float value) override;

    static void Fields(FieldList<SkinnedMeshRenderer>& f);

private:
    AssetRef<Mesh> _mesh;
    std::string _primitive;
    std::shared_ptr<Mesh> _ownMesh;
    const Mesh* _sharedOverride = nullptr;
    std::vector<float> _blendShapeWeights;
};

}  // namespace tako
