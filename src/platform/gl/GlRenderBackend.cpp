/*
 * Draws whole frames with GL. BeginFrame stores the frame's size and time and clears the screen,
 * DrawCamera draws one camera's items into its target, Blit copies or post-processes images,
 * DrawUi lays images and text over the screen, and EndFrame resolves the multisampled screen into
 * the real one. Sprites, particles, lines and UI build their triangles in the shared _scratch,
 * choose a program with UseFlat and send them through Stream. GL state carries over between calls,
 * so each step sets what it depends on. A GL context must be current from construction to
 * destruction.
 */
#include "platform/gl/GlRenderBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/gl/FontLibrary.h"
#include "platform/gl/GlMeshCache.h"
#include "platform/gl/GlPassPrograms.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/GlShaderSources.h"
#include "platform/gl/GlTextures.h"
#include "platform/gl/GlyphAtlas.h"
#include "platform/gl/PngWriter.h"
#include "platform/gl/TextShaper.h"
#include "platform/io/Log.h"
#include "platform/io/Utf8.h"
#include "platform/math/Mat4.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PassImage.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Graphic.h"

namespace tako {

namespace {

// The eight stencil bits are shared: the low seven hold a world number, 1 to 127, and the top one
// marks sprite masks. Each can then be written and tested without disturbing the other.
constexpr unsigned WorldBits = 0x7Fu;
constexpr unsigned SpriteMaskBit = 0x80u;
constexpr int MeshMaxAge = 300;
// Four samples smooth the edges of cubes and markers at phone size; more cost a software driver much and show
// little.
constexpr int MaxScreenSamples = 4;

// A missing property or a texture reads as 0, which callers take as "no world". A vector gives its
// x. Rounding to the nearest keeps a stored 1.9999 at 2, where a plain cast would give 1.
int IntProperty(const DrawItem& item, std::string_view name) {
    const ShaderProperty* p = item.FindProperty(name);
    if (p == nullptr || p->kind == ShaderPropertyKind::Texture) return 0;
    const float v = p->kind == ShaderPropertyKind::Float ? p->floatValue : p->vectorValue.x;
    return static_cast<int>(std::lround(v));
}

// The fallback also stands in for a property of texture kind.
float FloatProperty(const DrawItem& item, std::string_view name, float fallback) {
    const ShaderProperty* p = item.FindProperty(name);
    if (p == nullptr || p->kind == ShaderPropertyKind::Texture) return fallback;
    return p->kind == ShaderPropertyKind::Float ? p->floatValue : p->vectorValue.x;
}

void ColorArray(Color c, float out[4]) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

// Ortho projection of screen pixels (bottom-left origin) for the UI.
Mat4 PixelProjection(int width, int height) {
    return Mat4::Ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
}

// A zero vector comes back unchanged instead of dividing by zero. DrawLine relies on this for
// segments without length.
Vec3 Normalized3(Vec3 v) {
    const float m = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return m > 0.0f ? Vec3{v.x / m, v.y / m, v.z / m} : v;
}

// Where the stencil of one draw is tested: world bits for a world's items, the mask bit for masked sprites.
void ApplyStencil(int world, SpriteMaskInteraction interaction) {
    // World 5 inside a mask gives ref 0x85 and mask 0xFF; outside a mask it gives ref 0x05 and
    // mask 0xFF. Without a world or a mask interaction the test is switched off.
    unsigned ref = 0;
    unsigned mask = 0;
    if (world > 0) {
        ref |= static_cast<unsigned>(world) & WorldBits;
        mask |= WorldBits;
    }
    if (interaction == SpriteMaskInteraction::VisibleInsideMask) {
        ref |= SpriteMaskBit;
        mask |= SpriteMaskBit;
    } else if (interaction == SpriteMaskInteraction::VisibleOutsideMask) {
        // The bit joins the comparison but stays 0 in ref, so pixels where a mask was marked fail
        // the test.
        mask |= SpriteMaskBit;
    }
    if (mask == 0) {
        glDisable(GL_STENCIL_TEST);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    // Ordinary items test the stencil and do not write it, so the marks last for the items after
    // them.
    glStencilMask(0);
    glStencilFunc(GL_EQUAL, static_cast<GLint>(ref), mask);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

}  // namespace

// Needs a current GL context. _shaper and _glyphs are built from *_fonts, so the class has to
// declare _fonts before them: members are initialised in declaration order.
GlRenderBackend::GlRenderBackend()
    : _lit(std::make_unique<GlProgram>()),
      _flat(std::make_unique<GlProgram>()),
      _blit(std::make_unique<GlProgram>()),
      _mask(std::make_unique<GlProgram>()),
      _passPrograms(std::make_unique<GlPassPrograms>()),
      _meshes(std::make_unique<GlMeshCache>()),
      _textures(std::make_unique<GlTextures>()),
      _fonts(std::make_unique<FontLibrary>()),
      _shaper(std::make_unique<TextShaper>(*_fonts)),
      _glyphs(std::make_unique<GlyphAtlas>(*_fonts)) {
    // Stops at the first program that fails. With _ready false, DrawCamera, Blit and DrawUi return
    // at once and SaveScreenshot reports the reason.
    _ready = _lit->Build("lit", GlShaderSources::LitVertex, GlShaderSources::LitFragment) &&
             _flat->Build("flat", GlShaderSources::FlatVertex, GlShaderSources::FlatFragment) &&
             _blit->Build("blit", GlShaderSources::BlitVertex, GlShaderSources::BlitFragment) &&
             _mask->Build("mask", GlShaderSources::FlatVertex, GlShaderSources::MaskFragment);
    glGenVertexArrays(1, &_streamVao);
    glGenBuffers(1, &_streamVbo);
    glBindVertexArray(_streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, _streamVbo);
    // Nine floats per vertex: position at byte 0, colour at 12, texture coordinates at 28. These
    // offsets must follow the field order of StreamVertex. Location 1 gets no array here.
    const GLsizei stride = sizeof(StreamVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(7 * sizeof(float)));
    glBindVertexArray(0);
    // Blit draws without vertex attributes, but a core profile still wants a vertex array bound
    // for the draw.
    glGenVertexArrays(1, &_emptyVao);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A driver maximum of 8 gives 4 samples, and one below 2 gives 0, which turns multisampling
    // off.
    _samples = maxSamples >= 2 ? std::min<int>(maxSamples, MaxScreenSamples) : 0;
    // Fonts keeps this pointer outside the backend, so the destructor has to take it back.
    Fonts::SetSource(_shaper.get());
}

// The GL context must still be current. The font source is cleared first, while the shaper it
// points to is alive; the members themselves go after this body.
GlRenderBackend::~GlRenderBackend() {
    Fonts::ClearSource(_shaper.get());
    if (_frameInFlight != nullptr) glDeleteSync(static_cast<GLsync>(_frameInFlight));
    GlTextures::Free(_ownScreenTarget);
    GlTextures::Free(_multisampledScreen);
    GlTextures::Free(_sourceCopy);
    if (_streamVao != 0) glDeleteVertexArrays(1, &_streamVao);
    if (_streamVbo != 0) glDeleteBuffers(1, &_streamVbo);
    if (_emptyVao != 0) glDeleteVertexArrays(1, &_emptyVao);
}

// Comes before the frame's other calls: they use the _frame and _screenFbo set here.
void GlRenderBackend::BeginFrame(const FrameInfo& frame) {
    _frame = frame;
    _drawCalls = 0;
    if (_ownScreen) {
        // Allocates on the first frame and again whenever the screen size changes.
        if (_ownScreenTarget.fbo == 0 || _ownScreenTarget.width != frame.screenWidth ||
            _ownScreenTarget.height != frame.screenHeight) {
            GlTextures::Allocate(_ownScreenTarget, frame.screenWidth, frame.screenHeight);
        }
        _screenFbo = _ownScreenTarget.fbo;
    }
    // Follows the choice of _screenFbo, because the multisampled target takes its colour format
    // from that framebuffer.
    PrepareMultisampledScreen(frame.screenWidth, frame.screenHeight);
    glFrontFace(GL_CW);  // the world is left-handed: front faces wind clockwise as seen
    // The screen starts black each frame, also when every camera draws into a texture.
    glBindFramebuffer(GL_FRAMEBUFFER, DrawScreenFbo());
    // glClear obeys the scissor box and the colour, depth and stencil write masks. Earlier draws
    // leave these changed, and without the resets parts of the screen would keep their old
    // contents.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFFu);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void GlRenderBackend::PrepareMultisampledScreen(int width, int height) {
    // Without multisampling there is nothing to resolve, so the frame starts out marked as
    // resolved.
    _screenResolved = _samples == 0;
    if (_samples == 0) return;
    // A size of 0 is compared as 1, so a 0 x 0 screen counts as matching a 1 x 1 target.
    if (_multisampledScreen.fbo != 0 && _multisampledScreen.width == std::max(width, 1) &&
        _multisampledScreen.height == std::max(height, 1)) {
        return;
    }
    if (!GlTextures::AllocateMultisampled(_multisampledScreen, width, height, _samples, ScreenColorFormat())) {
        Log::PlatformInfo("GL: no multisampled screen (" + std::to_string(_samples) + " samples); edges are not smoothed");
        // Multisampling stays off from here on: later frames return at the check above and do not
        // try the allocation again.
        _samples = 0;
        _screenResolved = true;
    }
}

unsigned GlRenderBackend::ScreenColorFormat() const {
    // The backend's own target needs no query.
    if (_screenFbo != 0 && _ownScreen) return GL_RGBA8;
    // A window's surface may have no alpha; a resolve into it needs a source of the same format.
    GLint alpha = 8;
    // Changes the framebuffer binding; BeginFrame binds the one to draw into afterwards.
    glBindFramebuffer(GL_FRAMEBUFFER, _screenFbo);
    // The window's colour buffer goes by different names in this query: GL_BACK_LEFT on desktop
    // GL, GL_BACK on GLES. A framebuffer object is asked about its first colour attachment.
    const GLenum attachment = _screenFbo != 0 ? GL_COLOR_ATTACHMENT0 : (epoxy_is_desktop_gl() ? GL_BACK_LEFT : GL_BACK);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha);
    return alpha > 0 ? GL_RGBA8 : GL_RGB8;
}

// Works once per frame, from EndFrame or from an earlier ReadScreen. What is drawn into the
// multisampled screen after that does not reach the real screen in that frame, so resolve after
// the last draw.
void GlRenderBackend::ResolveScreen() const {
    if (_screenResolved) return;
    _screenResolved = true;
    const int w = _multisampledScreen.width;
    const int h = _multisampledScreen.height;
    // The scissor box also clips framebuffer blits.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _multisampledScreen.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _screenFbo);
    // Source and destination rectangles are the same, as GLES requires when it resolves samples.
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

// Comes after the frame's last draw, since it resolves the screen. It leaves the real screen
// bound, not the multisampled one.
void GlRenderBackend::EndFrame() {
    _meshes->Evict(_frame.frame, MeshMaxAge);
    _textures->EndFrame();
    ResolveScreen();
    glBindFramebuffer(GL_FRAMEBUFFER, _screenFbo);
    // Without a swap nothing paces the frames: a software driver would keep queueing their commands (gigabytes
    // within seconds). Keep at most one frame in flight: wait for the one before, then hand this one over.
    if (_ownScreen) {
        if (_frameInFlight != nullptr) {
            // Waits at most 10 seconds (the time is in nanoseconds), so a stuck driver cannot hang
            // the program for good. The flush bit makes sure the fence has been submitted;
            // otherwise the wait might never see it signalled.
            glClientWaitSync(static_cast<GLsync>(_frameInFlight), GL_SYNC_FLUSH_COMMANDS_BIT, 10'000'000'000ull);
            glDeleteSync(static_cast<GLsync>(_frameInFlight));
        }
        _frameInFlight = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        // No swap follows to submit the commands and the new fence, so they are pushed out here.
        glFlush();
    }
}

// Returns 0 when the item has no texture to sample. UseLit and UseFlat then switch texturing off
// and bind the white texture.
unsigned GlRenderBackend::TextureOf(const tako::DrawItem& item) {
    const ShaderProperty* p = item.FindProperty("_MainTex");
    if (p == nullptr || p->kind != ShaderPropertyKind::Texture || p->TextureValue() == nullptr) return 0;
    return _textures->Sample(p->TextureValue());
}

// The order matters: clear, then the world numbers in the stencil, then reversed worlds, which
// clear the depth buffer when done, then all remaining items. The -1 stands for any world.
void GlRenderBackend::DrawCamera(const CameraView& view, const PassImage& image) {
    if (!_ready) return;
    BindCameraTarget(image);
    ClearCameraTarget(view.clearFlags, view.backgroundColor);
    const WorldMasks masks = DrawWorldMasks(view);
    if (masks.any) DrawReversedWorlds(view, masks);
    DrawWorldItems(view, masks, WorldStep::Normal, -1);
    RestoreCameraState();
}

void GlRenderBackend::BindCameraTarget(const PassImage& image) {
    GlTextures::Target& target = _textures->TargetFor(image, DrawScreenFbo());
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    // The size comes from the target, since a camera may draw into an image of another size than
    // the screen.
    glViewport(0, 0, target.width, target.height);
    glDisable(GL_SCISSOR_TEST);
    // The write masks are opened here so that ClearCameraTarget reaches every channel and stencil
    // bit.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFFu);
}

void GlRenderBackend::ClearCameraTarget(CameraClearFlags flags, Color background) {
    // The stencil is cleared whatever the flags say: world numbers and mask marks belong to one
    // camera and must not leak into the next.
    GLbitfield clear = GL_STENCIL_BUFFER_BIT;
    // A skybox camera is cleared to its plain background colour. Flags other than these and Depth
    // keep both colour and depth from what was drawn before.
    if (flags == CameraClearFlags::SolidColor || flags == CameraClearFlags::Skybox) {
        glClearColor(background.r, background.g, background.b, 1.0f);
        clear |= GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
    } else if (flags == CameraClearFlags::Depth) {
        clear |= GL_DEPTH_BUFFER_BIT;
    }
    glClearDepth(1.0);
    glClearStencil(0);
    glClear(clear);
}

// Masks go first: they decide which world each pixel shows.
GlRenderBackend::WorldMasks GlRenderBackend::DrawWorldMasks(const CameraView& view) {
    // Returns whether any item marks a world, and which worlds are reversed.
    WorldMasks masks;
    for (const tako::DrawItem& item : view.items) {
        const int world = IntProperty(item, "_StencilWorld");
        // DrawsInStep leaves out the same items by the same condition. Keep the two alike, or a
        // face would be drawn twice or not at all.
        if (world <= 0 || item.kind == DrawKind::SpriteMask) continue;
        masks.any = true;
        // World numbers have to stay within 1 to 127; higher ones lose their top bits here.
        const unsigned k = static_cast<unsigned>(world) & WorldBits;
        // One face with this property reverses its whole world.
        if (FloatProperty(item, "_ReverseDepth", 0.0f) > 0.5f) masks.reversed[k] = true;
        glEnable(GL_STENCIL_TEST);
        glStencilMask(WorldBits);
        // Passes everywhere and writes the number. With the depth test off below, the face that
        // comes later in view.items wins where two overlap.
        glStencilFunc(GL_ALWAYS, static_cast<GLint>(k), WorldBits);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        // "_Backdrop" = 1: the face also paints its colour, the world's background.
        const bool backdrop = FloatProperty(item, "_Backdrop", 0.0f) > 0.5f;
        // Other faces leave only their number in the stencil.
        glColorMask(backdrop, backdrop, backdrop, backdrop);
        // The face leaves no depth, so it cannot hide the items of its own world drawn later.
        glDepthMask(GL_FALSE);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        // Faces turned away from the viewer mark nothing.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        DrawMesh(item, view, true);
    }
    // A face without a backdrop leaves colour writes off, and the items after it would be
    // invisible.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    return masks;
}

// Reversed worlds draw in two steps: their surfaces seen from behind (depth compared the other way, front faces
// culled), then their "_NormalDepth" items (characters, markers) with the normal test against those far
// surfaces, so that what stands on a far floor shows in front of it. Depth is then cleared for the rest.
void GlRenderBackend::DrawReversedWorlds(const CameraView& view, const WorldMasks& masks) {
    // Worlds are handled one after another, each with a cleared depth buffer; the stencil test
    // keeps each to its own pixels.
    for (unsigned k = 1; k <= WorldBits; ++k) {
        if (!masks.reversed[k]) continue;
        // glClear leaves depth alone while its write mask is off, as it is after a transparent
        // item.
        glDepthMask(GL_TRUE);
        // Depth starts at the near end because surfaces are compared with GL_GEQUAL. Of two
        // surfaces at 0.4 and 0.7 the one at 0.7 stays, and an upright item at 0.6 then passes
        // GL_LEQUAL against it.
        glClearDepth(0.0);
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawWorldItems(view, masks, WorldStep::ReversedSurfaces, static_cast<int>(k));
        DrawWorldItems(view, masks, WorldStep::ReversedUpright, static_cast<int>(k));
    }
    glDepthMask(GL_TRUE);
    // Back to the far value, so that the remaining items can use the normal test.
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
}

// Decides whether an item belongs to the current step. The conditions exclude one another, so an
// item is drawn in at most one step.
bool GlRenderBackend::DrawsInStep(const tako::DrawItem& item, int world, const WorldMasks& masks, WorldStep step,
                                  int onlyWorld) {
    // World faces were already drawn by DrawWorldMasks.
    if (IntProperty(item, "_StencilWorld") > 0 && item.kind != DrawKind::SpriteMask) return false;
    const bool inReversed = world > 0 && masks.reversed[static_cast<unsigned>(world) & WorldBits];
    // Normal takes items outside reversed worlds and the other two steps take items inside them.
    // An item of a reversed world in the Normal step gives true == true and is left out.
    if ((step == WorldStep::Normal) == inReversed) return false;
    if (onlyWorld >= 0 && world != onlyWorld) return false;
    if (step == WorldStep::Normal) return true;
    // ReversedUpright takes the items with _NormalDepth set, ReversedSurfaces those without.
    return (FloatProperty(item, "_NormalDepth", 0.0f) > 0.5f) == (step == WorldStep::ReversedUpright);
}

void GlRenderBackend::ApplyItemState(const tako::DrawItem& item, bool reversedPass) {
    const bool mesh = item.kind == DrawKind::Mesh || item.kind == DrawKind::SkinnedMesh;
    glEnable(GL_DEPTH_TEST);
    // Both comparisons let equal depth pass, so of two items at the same depth the later one
    // shows.
    glDepthFunc(reversedPass ? GL_GEQUAL : GL_LEQUAL);
    if (mesh) {
        glEnable(GL_CULL_FACE);
        glCullFace(reversedPass ? GL_FRONT : GL_BACK);
    } else {
        // Sprites, particles and lines are flat and may be mirrored or seen from behind, so both
        // sides are drawn.
        glDisable(GL_CULL_FACE);
    }
    if (item.Transparent()) {
        glEnable(GL_BLEND);
        // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0.5 gives 0.5 + 0.5 *
        // 0.5 = 0.75. With the colour factors it would stay at 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent items are tested against depth but do not write it, so they do not cut holes
        // into things drawn after them.
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
}

// Keeps the order of view.items. Blending depends on that order, and a sprite mask has to come
// before the sprites it affects.
void GlRenderBackend::DrawWorldItems(const CameraView& view, const WorldMasks& masks, WorldStep step, int onlyWorld) {
    for (const tako::DrawItem& item : view.items) {
        // When no face marked a world, the stencil holds no numbers to match. _World is then
        // ignored and the items show everywhere.
        const int world = masks.any ? IntProperty(item, "_World") : 0;
        if (!DrawsInStep(item, world, masks, step, onlyWorld)) continue;
        ApplyItemState(item, step == WorldStep::ReversedSurfaces);
        if (item.kind == DrawKind::SpriteMask) {
            // Runs after ApplyItemState, since it overrides the depth writes set there.
            MarkSpriteMask(item, view);
            continue;
        }
        // Mask interaction counts for sprites alone; other kinds are tested against their world at
        // most.
        ApplyStencil(world, item.kind == DrawKind::Sprite ? item.maskInteraction : SpriteMaskInteraction::None);
        DrawOne(item, view);
    }
}

// Marks the mask bit where the mask sprite is opaque enough; no colour, no depth.
void GlRenderBackend::MarkSpriteMask(const tako::DrawItem& item, const CameraView& view) {
    glEnable(GL_STENCIL_TEST);
    // Limits writing to the mask bit, so the world numbers underneath survive.
    glStencilMask(SpriteMaskBit);
    glStencilFunc(GL_ALWAYS, static_cast<GLint>(SpriteMaskBit), SpriteMaskBit);
    // Where the depth test fails the bit is kept as it was, so a mask behind nearer geometry marks
    // nothing there. A set bit lasts until the next camera clears the stencil.
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    DrawSprite(item, view, true);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// Undoes what the items switched on, so that whatever draws next does not inherit it.
void GlRenderBackend::RestoreCameraState() {
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

// The caller sets depth, culling, blending and stencil first; the functions called here choose the
// program, its uniforms and the geometry.
void GlRenderBackend::DrawOne(const tako::DrawItem& item, const CameraView& view) {
    switch (item.kind) {
        case DrawKind::Mesh:
        case DrawKind::SkinnedMesh: DrawMesh(item, view); break;
        case DrawKind::Sprite: DrawSprite(item, view, false); break;
        case DrawKind::SpriteMask: DrawSprite(item, view, true); break;
        case DrawKind::Particles: DrawParticles(item, view); break;
        case DrawKind::Line: DrawLine(item, view); break;
    }
}

// With unlit set it draws a world's face in its own colour, without light. An item without a mesh,
// or with a submesh out of range or empty, is skipped and does not count as a draw call.
void GlRenderBackend::DrawMesh(const tako::DrawItem& item, const CameraView& view, bool unlit) {
    if (item.mesh == nullptr) return;
    // Weights are handed on for skinned meshes alone; with null the cache gets the plain mesh.
    const std::vector<float>* weights = item.kind == DrawKind::SkinnedMesh ? item.blendShapeWeights : nullptr;
    const GlMeshCache::Entry* entry = _meshes->Get(*item.mesh, _frame.frame, weights);
    if (entry == nullptr) return;
    if (item.subMesh < 0 || item.subMesh >= static_cast<int>(entry->subMeshes.size())) return;
    // A range of vertices, not of indices: it goes straight to glDrawArrays below.
    const auto [first, count] = entry->subMeshes[static_cast<std::size_t>(item.subMesh)];
    if (count == 0) return;

    const unsigned texture = unlit ? TextureOf(item) : 0;
    if (unlit && texture == 0) {
        // An untextured mask: the plain colour program.
        float flatColor[4];
        ColorArray(item.DrawColor(), flatColor);
        _mask->Use();
        glUniformMatrix4fv(_mask->Uniform("uModel"), 1, GL_FALSE, item.localToWorld.Data());
        glUniformMatrix4fv(_mask->Uniform("uView"), 1, GL_FALSE, view.viewMatrix.Data());
        glUniformMatrix4fv(_mask->Uniform("uProjection"), 1, GL_FALSE, view.projectionMatrix.Data());
        glUniform4fv(_mask->Uniform("uColor"), 1, flatColor);
    } else if (unlit) {
        float flatColor[4];
        ColorArray(item.DrawColor(), flatColor);
        // The cutoff of -1 lies below the 0..1 range of alpha, unlike the cutoffs that sprites
        // pass.
        UseFlat(item.localToWorld.Data(), view.viewMatrix.Data(), view.projectionMatrix.Data(), flatColor, texture, 0,
                -1.0f);
    } else {
        UseLit(item, view);
    }
    glBindVertexArray(entry->vao);
    glDrawArrays(GL_TRIANGLES, first, count);
    glBindVertexArray(0);
    ++_drawCalls;
}

// Leaves the lit program in use with texture unit 0 bound; DrawMesh issues the draw.
void GlRenderBackend::UseLit(const tako::DrawItem& item, const CameraView& view) {
    _lit->Use();
    glUniformMatrix4fv(_lit->Uniform("uModel"), 1, GL_FALSE, item.localToWorld.Data());
    glUniformMatrix4fv(_lit->Uniform("uView"), 1, GL_FALSE, view.viewMatrix.Data());
    glUniformMatrix4fv(_lit->Uniform("uProjection"), 1, GL_FALSE, view.projectionMatrix.Data());
    float color[4];
    ColorArray(item.DrawColor(), color);
    glUniform4fv(_lit->Uniform("uColor"), 1, color);
    // One direction serves the whole view. Looking level along +z it is (0, 0, -1), and the light
    // below becomes (-0.4, 1, -0.6), which normalises to about (-0.32, 0.81, -0.49).
    const Vec3 toViewer = -view.projection.Forward();
    glUniform3f(_lit->Uniform("uToViewer"), toViewer.x, toViewer.y, toViewer.z);
    // Light from above, a little toward the viewer and from the left of the view.
    const Vec3 toLight = Normalized3(Vec3{0.0f, 1.0f, 0.0f} + toViewer * 0.6f - view.projection.Right() * 0.4f);
    glUniform3f(_lit->Uniform("uToLight"), toLight.x, toLight.y, toLight.z);
    // Items without the property get a rim of 0.22.
    glUniform1f(_lit->Uniform("uRim"), FloatProperty(item, "_Rim", 0.22f));
    const unsigned texture = TextureOf(item);
    glUniform1i(_lit->Uniform("uUseTexture"), texture != 0 ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    // White is bound even though uUseTexture is 0, so the sampler does not read a texture left
    // over from another draw.
    glBindTexture(GL_TEXTURE_2D, texture != 0 ? texture : _textures->White());
    glUniform1i(_lit->Uniform("uTexture"), 0);
}

// Shared by unlit textured meshes, sprites, particles, lines, UI images and text. It sets the
// program, uniforms and texture; the draw follows separately, mostly through Stream. Mode is 0 for
// meshes, sprites, lines and UI images, 1 for particles and 2 for text from the glyph atlas.
void GlRenderBackend::UseFlat(const float* model, const float* viewMatrix, const float* projection, const float color[4],
                              unsigned texture, int mode, float alphaCutoff) {
    _flat->Use();
    glUniformMatrix4fv(_flat->Uniform("uModel"), 1, GL_FALSE, model);
    glUniformMatrix4fv(_flat->Uniform("uView"), 1, GL_FALSE, viewMatrix);
    glUniformMatrix4fv(_flat->Uniform("uProjection"), 1, GL_FALSE, projection);
    glUniform4fv(_flat->Uniform("uColor"), 1, color);
    glUniform1i(_flat->Uniform("uUseTexture"), texture != 0 ? 1 : 0);
    glUniform1i(_flat->Uniform("uMode"), mode);
    glUniform1f(_flat->Uniform("uAlphaCutoff"), alphaCutoff);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture != 0 ? texture : _textures->White());
    glUniform1i(_flat->Uniform("uTexture"), 0);
}

// Draws the vertices as triangles with the program and state set beforehand. An empty list draws
// nothing and is not counted.
void GlRenderBackend::Stream(const std::vector<StreamVertex>& vertices) {
    if (vertices.empty()) return;
    glBindVertexArray(_streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, _streamVbo);
    // Replaces the whole storage on each call, so the driver can hand out fresh memory instead of
    // waiting until the previous draw has read the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(StreamVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    glBindVertexArray(0);
    ++_drawCalls;
}

namespace {

// V takes its nine values in the order position, colour, texture coordinates, the same order as
// the attribute offsets in the constructor.
template <class V>
void Quad(std::vector<V>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color col, float u0, float v0, float u1, float v1) {
    // a bottom-left, b bottom-right, c top-right, d top-left; clockwise as seen.
    const V va{a.x, a.y, a.z, col.r, col.g, col.b, col.a, u0, v0};
    const V vb{b.x, b.y, b.z, col.r, col.g, col.b, col.a, u1, v0};
    const V vc{c.x, c.y, c.z, col.r, col.g, col.b, col.a, u1, v1};
    const V vd{d.x, d.y, d.z, col.r, col.g, col.b, col.a, u0, v1};
    // Two triangles, a d c and a c b, share the diagonal from a to c. Both run clockwise, matching
    // the glFrontFace setting of BeginFrame.
    out.push_back(va);
    out.push_back(vd);
    out.push_back(vc);
    out.push_back(va);
    out.push_back(vc);
    out.push_back(vb);
}

}  // namespace

// Builds one quad from the sprite's local bounds; the model matrix places it. With mask set it is
// drawn for the stencil, with its own alpha cutoff.
void GlRenderBackend::DrawSprite(const tako::DrawItem& item, const CameraView& view, bool mask) {
    if (item.sprite == nullptr) return;
    const Sprite& sprite = *item.sprite;
    const Bounds& b = sprite.LocalBounds();
    const Texture* tex = sprite.GetTexture();
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
    if (tex != nullptr && tex->Width() > 0 && tex->Height() > 0) {
        const PixelRect& r = sprite.Rect();
        // Turns the sprite's pixel rectangle into shares of the texture: x 64 and width 32 in a
        // texture 256 wide give 0.25 to 0.375. Without a usable texture the full 0..1 range stays.
        u0 = r.x / static_cast<float>(tex->Width());
        v0 = r.y / static_cast<float>(tex->Height());
        u1 = (r.x + r.width) / static_cast<float>(tex->Width());
        v1 = (r.y + r.height) / static_cast<float>(tex->Height());
    }
    // Flipping swaps texture coordinates and leaves the corners alone, so the sprite keeps its
    // place and its winding.
    if (item.flipX) std::swap(u0, u1);
    if (item.flipY) std::swap(v0, v1);
    _scratch.clear();
    const float x0 = b.center.x - b.extents.x, x1 = b.center.x + b.extents.x;
    const float y0 = b.center.y - b.extents.y, y1 = b.center.y + b.extents.y;
    Quad(_scratch, Vec3{x0, y0, 0}, Vec3{x1, y0, 0}, Vec3{x1, y1, 0}, Vec3{x0, y1, 0}, Color::White(), u0, v0, u1, v1);
    float color[4];
    // A mask ignores the item's tint, so a faded colour does not change which pixels pass the
    // cutoff.
    ColorArray(mask ? Color::White() : item.DrawColor(), color);
    const unsigned texture = tex != nullptr ? _textures->Sample(tex) : 0;
    // Masks cut at 0.2 unless the material says otherwise; visible sprites pass 0.
    const float cutoff = mask ? FloatProperty(item, "_Cutoff", 0.2f) : 0.0f;
    UseFlat(item.localToWorld.Data(), view.viewMatrix.Data(), view.projectionMatrix.Data(), color, texture, 0, cutoff);
    Stream(_scratch);
}

// Builds one camera-facing quad per live particle and draws them all in a single call.
void GlRenderBackend::DrawParticles(const tako::DrawItem& item, const CameraView& view) {
    if (item.particles == nullptr) return;
    const auto particles = item.particles->LiveParticles();
    if (particles.empty()) return;
    // World-space particles already hold final positions, so the item's transform is left out for
    // them.
    const Mat4 model = item.particlesInWorldSpace ? Mat4::Identity() : item.localToWorld;
    const Mat4 toLocal = item.particlesInWorldSpace ? Mat4::Identity() : Inverse(item.localToWorld);
    // Billboards face the camera: its right and up, taken into the particles' space.
    const Vec3 right = Normalized3(toLocal.MultiplyVector(view.projection.Right()));
    // Normalising removes the scale the inverse brings in. Under a transform scaled by 2 the axis
    // comes out 0.5 long and is set back to 1, so the model matrix then doubles the particle's
    // size.
    const Vec3 up = Normalized3(toLocal.MultiplyVector(view.projection.Up()));
    _scratch.clear();
    const Color tint = item.DrawColor();
    for (const Particle& p : particles) {
        const float half = 0.5f * p.startSize;
        const float angle = p.rotation * 3.14159265f / 180.0f;
        // Turns the quad's axes within the camera plane. At 90 degrees rx becomes up and ry
        // becomes minus right, a quarter turn counter-clockwise on screen.
        const Vec3 rx = right * std::cos(angle) + up * std::sin(angle);
        const Vec3 ry = up * std::cos(angle) - right * std::sin(angle);
        const Vec3 dx = rx * half;
        const Vec3 dy = ry * half;
        // The tint goes into each vertex colour, which is why the uniform colour below is white:
        // it would otherwise count twice.
        const Color c{p.startColor.r * tint.r, p.startColor.g * tint.g, p.startColor.b * tint.b, p.startColor.a * tint.a};
        Quad(_scratch, p.position - dx - dy, p.position + dx - dy, p.position + dx + dy, p.position - dx + dy, c, 0, 0, 1, 1);
    }
    const float white[4] = {1, 1, 1, 1};
    UseFlat(model.Data(), view.viewMatrix.Data(), view.projectionMatrix.Data(), white, TextureOf(item), 1, 0.0f);
    // Particles blend and skip depth writes whatever ApplyItemState chose for the item. The next
    // item sets its own state again.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    Stream(_scratch);
}

// Builds a ribbon facing the camera, one separate quad per segment. It takes at least two points,
// which also keeps n - 1 below from being zero.
void GlRenderBackend::DrawLine(const tako::DrawItem& item, const CameraView& view) {
    if (item.linePoints == nullptr || item.linePoints->size() < 2) return;
    std::vector<Vec3> points = *item.linePoints;
    // Works on a copy, because closing the loop adds a point: three points become four and give
    // three segments.
    if (item.lineLoop) points.push_back(points.front());
    const Vec3 toViewer = -view.projection.Forward();
    const Color start = item.DrawColor();
    const Color end = item.lineEndColor;
    _scratch.clear();
    const std::size_t n = points.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // Points go to world space here, so the draw below uses an identity model matrix and
        // widths are in world units, untouched by the item's scale.
        const Vec3 a = item.localToWorld.MultiplyPoint3x4(points[i]);
        const Vec3 b = item.localToWorld.MultiplyPoint3x4(points[i + 1]);
        // Width and colour run by point number, not by distance: of three points the middle one
        // gets 0.5 wherever it lies.
        const float ta = static_cast<float>(i) / static_cast<float>(n - 1);
        const float tb = static_cast<float>(i + 1) / static_cast<float>(n - 1);
        const Vec3 dir = b - a;
        // At right angles to both the segment and the view direction, so the ribbon shows its full
        // width. A segment without length has a zero side and covers no pixels.
        const Vec3 side = Normalized3(Cross(dir, toViewer));
        // Half the width goes to each side of the line.
        const float wa = 0.5f * (item.lineStartWidth + (item.lineEndWidth - item.lineStartWidth) * ta);
        const float wb = 0.5f * (item.lineStartWidth + (item.lineEndWidth - item.lineStartWidth) * tb);
        const Color ca = Lerp(start, end, ta);
        const Color cb = Lerp(start, end, tb);
        const StreamVertex v[4] = {
            {a.x - side.x * wa, a.y - side.y * wa, a.z - side.z * wa, ca.r, ca.g, ca.b, ca.a, 0, 0},
            {a.x + side.x * wa, a.y + side.y * wa, a.z + side.z * wa, ca.r, ca.g, ca.b, ca.a, 0, 1},
            {b.x + side.x * wb, b.y + side.y * wb, b.z + side.z * wb, cb.r, cb.g, cb.b, cb.a, 1, 1},
            {b.x - side.x * wb, b.y - side.y * wb, b.z - side.z * wb, cb.r, cb.g, cb.b, cb.a, 1, 0}};
        // The winding of these triangles is not matched to the front face; ApplyItemState leaves
        // culling off for lines.
        for (int k : {0, 1, 2, 0, 2, 3}) _scratch.push_back(v[k]);
    }
    const float white[4] = {1, 1, 1, 1};
    const Mat4 identity;
    UseFlat(identity.Data(), view.viewMatrix.Data(), view.projectionMatrix.Data(), white, TextureOf(item), 0, 0.0f);
    Stream(_scratch);
}

// Takes one of three ways: a framebuffer blit for plain copies, a pass program for materials that
// have one, and otherwise a copy tinted by the material's colour.
void GlRenderBackend::Blit(const PassImage& source, const PassImage& destination, const Material* material) {
    if (!_ready) return;
    // Copies of the targets: looking up one may make the other.
    const GlTextures::Target src = _textures->TargetFor(source, DrawScreenFbo());
    const GlTextures::Target dst = _textures->TargetFor(destination, DrawScreenFbo());
    // A scissor box left on would clip the framebuffer blits as well as the draw.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // A multisampled screen takes no framebuffer blit into it, and one out of it only at its own size: such
    // copies sample the image instead.
    if (material == nullptr && !Multisampled(src) && !Multisampled(dst)) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, src.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, dst.fbo);
        // Equal sizes copy pixel for pixel; other sizes are stretched with linear filtering.
        const bool sameSize = src.width == dst.width && src.height == dst.height;
        glBlitFramebuffer(0, 0, src.width, src.height, 0, 0, dst.width, dst.height, GL_COLOR_BUFFER_BIT,
                          sameSize ? GL_NEAREST : GL_LINEAR);
        // The blit left separate read and draw bindings; this joins them again on the destination.
        glBindFramebuffer(GL_FRAMEBUFFER, dst.fbo);
        ++_drawCalls;
        return;
    }
    // A colour texture of 0 means the source has no texture that a shader could read.
    unsigned sourceTexture = src.color;
    if (sourceTexture == 0 || src.fbo == dst.fbo) {
        // The screen cannot be sampled, nor an image being written: sample a copy.
        if (_sourceCopy.fbo == 0 || _sourceCopy.width != src.width || _sourceCopy.height != src.height) {
            // The copy is kept between calls and made anew when the source size changes.
            GlTextures::Allocate(_sourceCopy, src.width, src.height);
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, src.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _sourceCopy.fbo);
        // Copies at the source's own size, which is also what lets a multisampled source be
        // resolved here.
        glBlitFramebuffer(0, 0, src.width, src.height, 0, 0, src.width, src.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        sourceTexture = _sourceCopy.color;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, dst.fbo);
    glViewport(0, 0, dst.width, dst.height);
    // The triangle has to replace every pixel of the target, so tests, culling and blending left
    // on by other draws go off. With the depth test off, no depth is written either.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // The pass is null without a material, for a shader name no pass is written for and for a
    // program that did not build. All three go to the copy below.
    if (const GlPassProgram* pass = material != nullptr ? _passPrograms->For(material->Shader()) : nullptr) {
        // Gets the size of the source, not of the destination, for the texel size uniform.
        pass->Bind(*material, sourceTexture, src.width, src.height, _frame.time, *_textures);
    } else {
        // A shader no pass is written for is drawn as a copy tinted by "_Color"; said once per shader.
        if (material != nullptr && _unknownPassShaders.insert(material->Shader()).second) {
            Log::PlatformInfo("GL: post pass \"" + material->Shader() + "\" is drawn as a copy tinted by _Color");
        }
        // Without a material the tint is white and the copy is plain.
        const Color tint = material != nullptr ? material->GetColor() : Color::White();
        _blit->Use();
        glUniform4f(_blit->Uniform("uColor"), tint.r, tint.g, tint.b, tint.a);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, sourceTexture);
        glUniform1i(_blit->Uniform("uTexture"), 0);
    }
    glBindVertexArray(_emptyVao);
    // No attributes are enabled in _emptyVao, so the vertex shader has to make the three corners
    // itself.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++_drawCalls;
}

// Also switches the scissor off for unclipped items, since the box of the item before would still
// apply.
void GlRenderBackend::ApplyClip(const UiDrawItem& item) {
    if (!item.clipped) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    // Rounds outward so that partly covered pixels stay visible: a clip from 10.4 to 20.2 starts
    // at 10 and is 21 - 10 = 11 wide.
    const int x = static_cast<int>(std::floor(item.clip.x));
    const int y = static_cast<int>(std::floor(item.clip.y));
    // An inverted clip gives width 0 and hides the item. GL would reject a negative width and keep
    // the previous box.
    const int w = std::max(0, static_cast<int>(std::ceil(item.clip.XMax())) - x);
    const int h = std::max(0, static_cast<int>(std::ceil(item.clip.YMax())) - y);
    glScissor(x, y, w, h);
}

// Draws in list order without a depth test, so later items cover earlier ones.
void GlRenderBackend::DrawUi(const std::vector<UiDrawItem>& items, const FrameInfo& frame) {
    if (!_ready) return;
    glBindFramebuffer(GL_FRAMEBUFFER, DrawScreenFbo());
    // Viewport and projection use the same size, so one UI unit is one screen pixel.
    glViewport(0, 0, frame.screenWidth, frame.screenHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const Mat4 projection = PixelProjection(frame.screenWidth, frame.screenHeight);
    for (const UiDrawItem& item : items) {
        // Fully transparent items would change nothing, and skipping them saves the draw call.
        if (item.color.a <= 0.0f) continue;
        ApplyClip(item);
        if (item.kind == UiDrawItem::Kind::Text) {
            DrawUiText(item, projection.Data());
        } else {
            DrawUiImage(item, projection.Data());
        }
    }
    // The last item's clip box would otherwise cut into later clears and blits.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

// Draws a sprite, or a plain coloured rectangle when there is none, whole or partly filled. With a
// fill of 0 _scratch stays empty and Stream draws nothing.
void GlRenderBackend::DrawUiImage(const UiDrawItem& item, const float* projection) {
    const ScreenRect& r = item.rect;
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
    unsigned texture = 0;
    if (item.sprite != nullptr && item.sprite->GetTexture() != nullptr) {
        const Texture* tex = item.sprite->GetTexture();
        texture = _textures->Sample(tex);
        if (tex->Width() > 0 && tex->Height() > 0) {
            const PixelRect& pr = item.sprite->Rect();
            u0 = pr.x / static_cast<float>(tex->Width());
            v0 = pr.y / static_cast<float>(tex->Height());
            u1 = (pr.x + pr.width) / static_cast<float>(tex->Width());
            v1 = (pr.y + pr.height) / static_cast<float>(tex->Height());
        }
    }
    _scratch.clear();
    const Color white = Color::White();
    // Takes shares of the rectangle and applies them to position and texture alike, so a partial
    // fill crops the image instead of squeezing it. With x 100 and width 200, an fx of 0.25 lands
    // at 150 and a quarter of the way across the sprite.
    auto corner = [&](float fx, float fy) {
        return StreamVertex{r.x + r.width * fx, r.y + r.height * fy, 0.0f, white.r, white.g, white.b, white.a,
                            u0 + (u1 - u0) * fx, v0 + (v1 - v0) * fy};
    };
    const float fill = std::clamp(item.fillAmount, 0.0f, 1.0f);
    // The fill amount counts for Filled images alone. A full one also takes this way, whatever its
    // method.
    if (item.imageType != Image::ImageType::Filled || fill >= 1.0f) {
        for (auto [fx, fy] : {std::pair{0.f, 0.f}, {0.f, 1.f}, {1.f, 1.f}, {0.f, 0.f}, {1.f, 1.f}, {1.f, 0.f}}) {
            _scratch.push_back(corner(fx, fy));
        }
    } else if (fill > 0.0f && item.fillMethod == Image::FillMethod::Horizontal) {
        // Origin 1 fills from the right: a fill of 0.3 covers 0.7 to 1.0. Other origins start at
        // the left.
        const float a = item.fillOrigin == 1 ? 1.0f - fill : 0.0f;
        const float b = a + fill;
        for (auto [fx, fy] : {std::pair{a, 0.f}, {a, 1.f}, {b, 1.f}, {a, 0.f}, {b, 1.f}, {b, 0.f}}) {
            _scratch.push_back(corner(fx, fy));
        }
    } else if (fill > 0.0f && item.fillMethod == Image::FillMethod::Vertical) {
        // The same along y, which points up: origin 1 fills from the top.
        const float a = item.fillOrigin == 1 ? 1.0f - fill : 0.0f;
        const float b = a + fill;
        for (auto [fx, fy] : {std::pair{0.f, a}, {0.f, b}, {1.f, b}, {0.f, a}, {1.f, b}, {1.f, a}}) {
            _scratch.push_back(corner(fx, fy));
        }
    } else if (fill > 0.0f) {
        // Radial fills: a fan around the centre (360), an edge midpoint (180) or a corner (90), swept from the
        // origin side; points on the rectangle's edge, found by clamping a ray to the unit square.
        float cx = 0.5f, cy = 0.5f, start = 90.0f, span = 360.0f;
        // Keeps the origin within the four rows of the tables below.
        const int o = item.fillOrigin & 3;
        if (item.fillMethod == Image::FillMethod::Radial90) {
            span = 90.0f;
            // Each row is the centre's x and y and a start angle in degrees, counter-clockwise
            // from the right. From the top-left corner (0, 1) the rectangle lies between 270 and
            // 360.
            const float corners[4][3] = {{0, 0, 0}, {0, 1, 270}, {1, 1, 180}, {1, 0, 90}};
            cx = corners[o][0];
            cy = corners[o][1];
            start = corners[o][2];
        } else if (item.fillMethod == Image::FillMethod::Radial180) {
            span = 180.0f;
            // The same columns for the edge midpoints: from the bottom one (0.5, 0) the rectangle
            // lies between 0 and 180.
            const float edges[4][3] = {{0.5f, 0, 0}, {0, 0.5f, 270}, {0.5f, 1, 180}, {1, 0.5f, 90}};
            cx = edges[o][0];
            cy = edges[o][1];
            start = edges[o][2];
        } else {
            const float starts[4] = {270.0f, 180.0f, 90.0f, 0.0f};  // bottom, left, top, right
            start = starts[o];
        }
        const float sweep = span * fill * (item.fillClockwise ? -1.0f : 1.0f);
        // A clockwise fan starts at the far end of its span and runs back. Radial90 at origin 0
        // with fill 0.5 goes from 90 down to 45. For a full circle the extra 360 would change
        // nothing.
        if (item.fillMethod != Image::FillMethod::Radial360 && item.fillClockwise) start += span;
        // Up to 64 slices for a full turn of fill, never fewer than 4: a fill of 0.5 gives 32,
        // while 0.05 would give 3 and is raised to 4.
        const int steps = std::max(4, static_cast<int>(64.0f * fill));
        // Follows a ray from the centre to the nearest side of the unit square. From (0, 0) at 45
        // degrees t is about 1.414 and the point is (1, 1). Angles are measured in that square, so
        // 45 degrees points at the corner of any rectangle.
        auto edgePoint = [&](float deg) {
            const float rad = deg * 3.14159265f / 180.0f;
            const float dx = std::cos(rad), dy = std::sin(rad);
            // Longer than any ray within the unit square, whose diagonal is about 1.414, so a side
            // replaces it.
            float t = 10.0f;
            if (dx > 1e-6f) t = std::min(t, (1.0f - cx) / dx);
            // The small threshold matters for rays along an edge. At 90 degrees the cosine comes
            // out slightly off zero, and with cx = 0 the division would give t = 0 and collapse
            // the point onto the centre.
            if (dx < -1e-6f) t = std::min(t, -cx / dx);
            if (dy > 1e-6f) t = std::min(t, (1.0f - cy) / dy);
            if (dy < -1e-6f) t = std::min(t, -cy / dy);
            return std::pair{std::clamp(cx + dx * t, 0.0f, 1.0f), std::clamp(cy + dy * t, 0.0f, 1.0f)};
        };
        // Each slice ends at the angle where the next begins, so the fan has no gaps.
        for (int i = 0; i < steps; ++i) {
            const auto [ax, ay] = edgePoint(start + sweep * static_cast<float>(i) / static_cast<float>(steps));
            const auto [bx, by] = edgePoint(start + sweep * static_cast<float>(i + 1) / static_cast<float>(steps));
            _scratch.push_back(corner(cx, cy));
            _scratch.push_back(corner(ax, ay));
            _scratch.push_back(corner(bx, by));
        }
    }
    float color[4];
    ColorArray(item.color, color);
    const Mat4 identity;
    // The vertices are already in screen pixels, so model and view are both the identity.
    UseFlat(identity.Data(), identity.Data(), projection, color, texture, 0, 0.0f);
    Stream(_scratch);
}

void GlRenderBackend::DrawUiText(const UiDrawItem& item, const float* projection) {
    const int face = _fonts->FaceFor(item.font);
    // A negative face means there is no font to draw with, and the text is left out.
    if (face < 0 || item.lines.empty()) return;
    // Sizes are rounded to whole pixels, with 1 as the smallest.
    const int size = std::max(1, static_cast<int>(std::lround(item.fontSize)));
    // A text that alone overfills the atlas restarts it while its quads are built: build them once more, then
    // draw what fits.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // A changed generation means the atlas restarted and quads built before that point at old
        // places in it. An unchanged one means the coordinates all hold, and the loop ends.
        const int generation = _glyphs->Generation();
        TextQuads(item, face, size);
        if (_glyphs->Generation() == generation) break;
    }
    const float white[4] = {1, 1, 1, 1};
    const Mat4 identity;
    // The atlas texture is asked for after the quads are built, since building them may add
    // glyphs. The uniform is white because the text colour is in the vertices.
    UseFlat(identity.Data(), identity.Data(), projection, white, _glyphs->Texture(), 2, 0.0f);
    Stream(_scratch);
}

// Shapes each line and turns its glyphs into pixel-aligned quads in _scratch. It does not draw.
void GlRenderBackend::TextQuads(const UiDrawItem& item, int face, int size) {
    const Color c = item.color;
    // Starts afresh, so a second attempt does not add to the quads of the first.
    _scratch.clear();
    for (const TextLine& line : item.lines) {
        const ShapedText& shaped = _shaper->Shape(face, DecodeUtf8(line.text), size);
        for (const ShapedGlyph& sg : shaped.glyphs) {
            // Uses the face named by the shaped glyph, which may differ from the one the line was
            // shaped with.
            const GlyphAtlas::Glyph& g = _glyphs->Get(sg.face, sg.glyph, size);
            // Positions come from shaping, so leaving out a glyph does not shift the ones after
            // it.
            if (!g.drawable) continue;
            // The pen position is rounded to whole pixels so that atlas texels fall exactly on
            // screen pixels and the glyph stays sharp.
            const float x0 = std::round(line.baselineStart.x + sg.x) + static_cast<float>(g.left);
            // Top is measured upward from the baseline: a baseline at 100, a top of 12 and a
            // height of 15 give a quad from 97 to 112.
            const float y1 = std::round(line.baselineStart.y + sg.y) + static_cast<float>(g.top);
            const float x1 = x0 + static_cast<float>(g.width);
            const float y0 = y1 - static_cast<float>(g.height);
            // Atlas rows are stored top first, so the top of the glyph is at v0.
            Quad(_scratch, Vec3{x0, y0, 0}, Vec3{x1, y0, 0}, Vec3{x1, y1, 0}, Vec3{x0, y1, 0}, c, g.u0, g.v1, g.u1, g.v0);
        }
    }
}

// Returns RGBA bytes with the top row first. Call it after the frame's draws, because it resolves
// the screen for that frame.
std::vector<unsigned char> GlRenderBackend::ReadScreen(int& width, int& height) const {
    // Pixels cannot be read straight from a multisampled framebuffer, so they are brought into
    // _screenFbo first.
    ResolveScreen();
    width = _frame.screenWidth;
    height = _frame.screenHeight;
    std::vector<unsigned char> bottomUp(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _screenFbo);
    // Rows are packed without padding, as the size of the buffer assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // The screen is opaque whatever alpha the blending left behind.
    for (std::size_t i = 3; i < bottomUp.size(); i += 4) bottomUp[i] = 255;
    // GL delivers the bottom row first.
    return FlipRows(bottomUp, width, height);
}

// Sets ok once the file is written; on failure the message holds the reason. The size is that of
// the last BeginFrame.
ScreenshotResult GlRenderBackend::SaveScreenshot(const std::string& path) {
    ScreenshotResult result;
    result.path = path;
    if (!_ready) {
        result.message = "no pixels: the GL renderer could not build its shaders";
        return result;
    }
    int width = 0;
    int height = 0;
    const std::vector<unsigned char> pixels = ReadScreen(width, height);
    std::string error;
    if (!WritePng(path, pixels, width, height, error)) {
        result.message = error;
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace tako
