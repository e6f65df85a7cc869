#include "platform/render/RenderRegistry.h"

#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"

namespace tako {

ComponentRegistry<Camera>& RenderRegistry::Cameras() {
    static ComponentRegistry<Camera> registry;
    return registry;
}
ComponentRegistry<Renderer>& RenderRegistry::Renderers() {
    static ComponentRegistry<Renderer> registry;
    return registry;
}
ComponentRegistry<ParticleSystem>& RenderRegistry::ParticleSystems() {
    static ComponentRegistry<ParticleSystem> registry;
    return registry;
}

}  // namespace tako
