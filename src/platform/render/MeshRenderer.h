#pragma once

#include <string_view>

#include "platform/anim/IAnimatable.h"
#include "platform/render/Renderer.h"

namespace tako {

class Mesh;

// Draws its object's MeshFilter mesh: material slot i draws submesh i (extra slots draw the last
// submesh again). Clips drive "material.<prop>[.channel]" and "materials[i].<prop>[.channel]" through
// the slots' property blocks.
class MeshRenderer : public Renderer, public IAnimatable {
    TAKO_COMPONENT(MeshRenderer, Renderer)

public:
    const Mesh* DrawnMesh() const;
    Bounds WorldBounds() const override;
    void AppendDraws(const CameraView& view, std::vector<DrawItem>& out) const override;
    bool SetAnimatedFloat(std::string_view property, float value) override;
};

}  // namespace tako
