#pragma once

#include "platform/render/ComponentRegistry.h"

namespace tako {

class Camera;
class ParticleSystem;
class Renderer;

// Enabled cameras, renderers and particle systems on objects active in hierarchy, each in id order.
class RenderRegistry {
public:
    static ComponentRegistry<Camera>& Cameras();
    static ComponentRegistry<Renderer>& Renderers();
    static ComponentRegistry<ParticleSystem>& ParticleSystems();
};

}  // namespace tako
