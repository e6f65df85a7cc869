#include "platform/render/RenderRegistry.h"

#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"

namespace tako {

ComponentRegistry<Camera>& RenderRegistry::Cameras() {
    // Never destroyed: components may still leave it while the engine shuts down.
    static auto* registry = new ComponentRegistry<Camera>();
    return *registry;
}
ComponentRegistry<Renderer>& RenderRegistry::Renderers() {
    // Never destroyed: components may still leave it while the engine shuts down.
    static auto* registry = new ComponentRegistry<Renderer>();
    return *registry;
}
ComponentRegistry<ParticleSystem>& RenderRegistry::ParticleSystems() {
    // Never destroyed: components may still leave it while the engine shuts down.
    static auto* registry = new ComponentRegistry<ParticleSystem>();
    return *registry;
}

}  // namespace tako
