/*
 * Makes the render components and content files known to the engine through one function, which
 * fills the type registry and then gives Assets a loader for each file suffix.
 */
#include "platform/render/RenderTypes.h"

#include "platform/core/Assets.h"
#include "platform/core/TypeInfo.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFile.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

namespace tako {

void RegisterRenderTypes() {
    TypeRegistry::Register<Renderer>();
    TypeRegistry::Register<Camera>();
    TypeRegistry::Register<MeshFilter>();
    TypeRegistry::Register<MeshRenderer>();
    TypeRegistry::Register<SkinnedMeshRenderer>();
    TypeRegistry::Register<SpriteRenderer>();
    TypeRegistry::Register<SpriteMask>();
    TypeRegistry::Register<LineRenderer>();
    TypeRegistry::Register<ParticleSystem>();
    TypeRegistry::Register<ParticleSystemRenderer>();

    // The explicit return type turns a derived pointer, such as the unique_ptr<Sprite> from
    // Sprite::Load, into the common unique_ptr<Asset>. Ownership passes to the caller, and a null
    // from a failed load stays null.
    Assets::SetLoader(".png", [](const std::string& path) -> std::unique_ptr<Asset> { return Texture::LoadPng(path); });
    Assets::SetLoader(".sprite.json", [](const std::string& path) -> std::unique_ptr<Asset> { return Sprite::Load(path); });
    // No path can end in both this suffix and ".sprite.json", since "atlas" stands between
    // "sprite" and ".json" here.
    Assets::SetLoader(".spriteatlas.json",
                      [](const std::string& path) -> std::unique_ptr<Asset> { return SpriteAtlas::Load(path); });
    Assets::SetLoader(".mesh.json", [](const std::string& path) -> std::unique_ptr<Asset> { return MeshFile::Load(path); });
    Assets::SetLoader(".mat.json", [](const std::string& path) -> std::unique_ptr<Asset> { return Material::Load(path); });
}

}  // namespace tako
