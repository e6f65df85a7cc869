#pragma once

#include "platform/render/Renderer.h"

namespace tako {

class ParticleSystem;

// Draws the live particles of the ParticleSystem on its object as camera-facing quads.
class ParticleSystemRenderer : public Renderer {
    TAKO_COMPONENT(ParticleSystemRenderer, Renderer)

public:
    Bounds WorldBounds() const override;
    void AppendDraws(const CameraView& view, std::vector<DrawItem>& out) const override;
};

}  // namespace tako
