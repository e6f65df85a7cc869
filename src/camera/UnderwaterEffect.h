#pragma once

#include <memory>

#include "platform/core/Component.h"

namespace tako {

class Material;

// Passes its camera's image through the underwater noise material that its UnderwaterEffectController shares
// between the level's effects. Without a material the image is left as it is.
class UnderwaterEffect : public Component {
    TAKO_COMPONENT(UnderwaterEffect, Component)

public:
    void RenderImage(PassImage& source, PassImage& destination) override;

    const Material* GetMaterial() const { return _material.get(); }
    void SetMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }

private:
    std::shared_ptr<Material> _material;
};

}  // namespace tako
