#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Mat4.h"
#include "platform/math/OrthoProjection.h"
#include "platform/render/ShaderProperties.h"

namespace tako {

class Camera;
class Material;
class MaterialPropertyBlock;
class Mesh;
class ParticleSystem;
class RenderTexture;
class Renderer;
class Sprite;
struct Particle;

enum class DrawKind { Mesh, SkinnedMesh, Sprite, SpriteMask, Particles, Line };
enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// One thing to draw for one camera: a submesh with a material slot, a sprite, a mask, a particle system or
// a line. Pointers are valid for the frame's render phase only.
struct DrawItem {
    DrawKind kind = DrawKind::Mesh;
    const Renderer* renderer = nullptr;
    int slot = 0;  // material slot
    const Material* material = nullptr;
    const MaterialPropertyBlock* rendererBlock = nullptr;
    const MaterialPropertyBlock* slotBlock = nullptr;
    Mat4 localToWorld;
    int renderQueue = 2000;
    int sortingOrder = 0;
    float depth = 0.0f;  // of the bounds centre along the camera's forward axis

    // Mesh and SkinnedMesh.
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    const std::vector<float>* blendShapeWeights = nullptr;  // SkinnedMesh

    // Sprite and SpriteMask.
    const Sprite* sprite = nullptr;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

    // Particles: live particles in the system's simulation space (world or the system's local space).
    const ParticleSystem* particles = nullptr;
    int particleCount = 0;
    bool particlesInWorldSpace = false;

    // Line: points (world space, or local with localToWorld).
    const std::vector<Vec3>* linePoints = nullptr;
    float lineStartWidth = 0.0f;
    float lineEndWidth = 0.0f;
    Color lineEndColor = Color::White();
    bool lineLoop = false;

    bool Transparent() const;
    // A shader value as the backend binds it: slot block, renderer block, material, then the globals.
    const ShaderProperty* FindProperty(std::string_view name) const;
    // "_Color" as drawn (white when unset), the sprite colour multiplied in for sprites.
    Color DrawColor() const;
};

// What one camera draws this frame, sorted: opaque items by (queue, material, mesh, renderer id), then
// transparent meshes, particles and lines by (queue, sorting order, back to front, id), then masks and
// sprites by (sorting order, id), masks first at equal order.
struct CameraView {
    const Camera* camera = nullptr;
    OrthoProjection projection;
    bool orthographic = true;
    float fieldOfView = 60.0f;
    Mat4 viewMatrix;        // world to GL eye space (z negated)
    Mat4 projectionMatrix;  // GL clip space
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor;
    int cullingMask = -1;
    RenderTexture* target = nullptr;  // null: the screen
    int pixelWidth = 0;
    int pixelHeight = 0;
    bool wantsDepthTexture = false;
    std::vector<DrawItem> items;
    int firstTransparent = 0;  // index of the first non-opaque item
    int firstSprite = 0;       // index of the first mask or sprite item
};

// What the render system gathered this frame.
struct FrameInfo {
    int frame = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    float time = 0.0f;  // game seconds since the start (Time::Now()), for animated post passes
};

}  // namespace tako
