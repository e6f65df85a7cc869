#pragma once

namespace tako {

// Registers this module's component types by name (Camera, MeshFilter, MeshRenderer, SkinnedMeshRenderer,
// SpriteRenderer, SpriteMask, LineRenderer, ParticleSystem, ParticleSystemRenderer) and its asset loaders
// (".png" textures, ".sprite.json" sprites, ".mat.json" materials). Call once at start-up, before scenes
// load (again after Assets::Clear()).
void RegisterRenderTypes();

}  // namespace tako
