#pragma once

#include <array>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/gl/GlTextures.h"
#include "platform/render/IRenderBackend.h"
#include "platform/ui/UiSystem.h"

namespace tako {

class FontLibrary;
class GlMeshCache;
class GlPassPrograms;
class GlProgram;
class GlTextures;
class GlyphAtlas;
class TextShaper;
class Texture;

// Draws the frame with OpenGL 3.3 core (or GLES 3.0): meshes flat-shaded with a soft rim, transparent
// items blended back to front, sprites and sprite masks, particles as soft billboards, lines, render textures
// and post passes, the UI with shaped text (HarfBuzz, FreeType), and the two-world view through the stencil
// buffer (see docs/rendering.md):
//   - a renderer whose material or property block sets "_StencilWorld" = k (1..127) is a world mask: its
//     camera-facing faces write k into the stencil buffer and draw no colour ("_Backdrop" = 1: they paint
//     their colour as the world's background); "_ReverseDepth" = 1 on it marks world k as seen from the
//     reversed direction;
//   - a renderer with "_World" = k draws only where the stencil holds k; without "_World" (or 0) it draws
//     everywhere;
//   - a reversed world is drawn first, with depth cleared to near and compared the other way and front faces
//     culled, so its farthest surfaces show; its items with "_NormalDepth" = 1 (characters, markers) follow
//     with the normal depth test against those far surfaces; then depth is cleared and the other worlds are
//     drawn normally.
// A camera that sees no mask draws every item normally. Where the driver offers multisampling, the screen is
// drawn into a multisampled target of its size and resolved into the real screen before it is read or shown.
// Needs a current GL context for its whole life.
class GlRenderBackend final : public IRenderBackend, public IUiRenderBackend {
public:
    GlRenderBackend();
    ~GlRenderBackend() override;
    GlRenderBackend(const GlRenderBackend&) = delete;
    GlRenderBackend& operator=(const GlRenderBackend&) = delete;

    // False when the shaders could not be built (logged); it then draws nothing.
    bool Ready() const { return _ready; }
    // A window wants every frame; an offscreen headless run only the frames of its screenshots.
    void SetWantsFrames(bool wants) { _wantsFrames = wants; }
    // The framebuffer that is the screen (0: the window's).
    void SetScreenFramebuffer(unsigned fbo) { _screenFbo = fbo; }
    // Draw "the screen" into a framebuffer of its own, sized to each frame (offscreen runs, where the
    // context's surface may not match the headless screen size).
    void SetOwnScreenTarget(bool own) { _ownScreen = own; }

    bool WantsFrames() const override { return _wantsFrames; }
    bool DrawsPixels() const override { return _ready; }
    void BeginFrame(const FrameInfo& frame) override;
    void DrawCamera(const CameraView& view, const PassImage& target) override;
    void Blit(const PassImage& source, const PassImage& destination, const Material* material) override;
    ScreenshotResult SaveScreenshot(const std::string& path) override;
    void EndFrame() override;
    void DrawUi(const std::vector<UiDrawItem>& items, const FrameInfo& frame) override;

    // The screen image of the frame drawn last (or being drawn), RGBA, top row first.
    std::vector<unsigned char> ReadScreen(int& width, int& height) const;

    // Samples per pixel the screen is drawn with (0: not multisampled).
    int Samples() const { return _samples; }
    // Draw calls of the last frame (for benchmarks and tests).
    int DrawCalls() const { return _drawCalls; }
    // Live post-pass temporaries (tests: none without passes, none of an old size after a resize).
    int PassTemporaryCount() const { return _textures->TemporaryCount(); }

private:
    struct StreamVertex {
        float x, y, z;
        float r, g, b, a;
        float u, v;
    };
    // Which worlds the masks of a camera write, and which of them are seen reversed.
    struct WorldMasks {
        bool any = false;
        std::array<bool, 128> reversed{};  // by world value (the stencil's low seven bits)
    };
    enum class WorldStep { ReversedSurfaces, ReversedUpright, Normal };

    // The framebuffer "the screen" is drawn into: the multisampled one when there is one.
    unsigned DrawScreenFbo() const { return _multisampledScreen.fbo != 0 ? _multisampledScreen.fbo : _screenFbo; }
    bool Multisampled(const GlTextures::Target& target) const {
        return _multisampledScreen.fbo != 0 && target.fbo == _multisampledScreen.fbo;
    }
    void PrepareMultisampledScreen(int width, int height);
    // Copies the multisampled screen into the real one (once per frame, before it is read or shown).
    void ResolveScreen() const;
    // The GL internal format of the real screen's colour, which a resolve must match.
    unsigned ScreenColorFormat() const;

    // DrawCamera's stages, in order.
    void BindCameraTarget(const PassImage& image);
    static void ClearCameraTarget(CameraClearFlags flags, Color background);
    WorldMasks DrawWorldMasks(const CameraView& view);
    void DrawReversedWorlds(const CameraView& view, const WorldMasks& masks);
    void DrawWorldItems(const CameraView& view, const WorldMasks& masks, WorldStep step, int onlyWorld);
    static void RestoreCameraState();
    // Whether an item of `world` draws in a step (of one world, or of all with -1), and its depth, cull and
    // blend state.
    static bool DrawsInStep(const tako::DrawItem& item, int world, const WorldMasks& masks, WorldStep step,
                            int onlyWorld);
    static void ApplyItemState(const tako::DrawItem& item, bool reversedPass);
    void MarkSpriteMask(const tako::DrawItem& item, const CameraView& view);

    void DrawOne(const tako::DrawItem& item, const CameraView& view);
    // Unlit: flat colour (mask backdrops).
    void DrawMesh(const tako::DrawItem& item, const CameraView& view, bool unlit = false);
    void UseLit(const tako::DrawItem& item, const CameraView& view);
    void DrawSprite(const tako::DrawItem& item, const CameraView& view, bool mask);
    void DrawParticles(const tako::DrawItem& item, const CameraView& view);
    void DrawLine(const tako::DrawItem& item, const CameraView& view);
    void UseFlat(const float* model, const float* view, const float* projection, const float color[4], unsigned texture,
                 int mode, float alphaCutoff);
    void Stream(const std::vector<StreamVertex>& vertices);
    void DrawUiText(const UiDrawItem& item, const float* projection);
    // The glyph quads of a text's lines into the scratch vertices.
    void TextQuads(const UiDrawItem& item, int face, int size);
    void DrawUiImage(const UiDrawItem& item, const float* projection);
    void ApplyClip(const UiDrawItem& item);
    unsigned TextureOf(const tako::DrawItem& item);

    bool _ready = false;
    bool _wantsFrames = true;
    unsigned _screenFbo = 0;
    bool _ownScreen = false;
    GlTextures::Target _ownScreenTarget;
    int _samples = 0;
    GlTextures::Target _multisampledScreen;
    mutable bool _screenResolved = true;  // a read of the screen resolves it
    GlTextures::Target _sourceCopy;  // what a pass samples when its source is the screen or its destination
    void* _frameInFlight = nullptr;  // GLsync of the last frame drawn into the own screen target
    FrameInfo _frame;
    int _drawCalls = 0;
    std::unique_ptr<GlProgram> _lit;
    std::unique_ptr<GlProgram> _flat;
    std::unique_ptr<GlProgram> _blit;
    std::unique_ptr<GlProgram> _mask;
    std::unique_ptr<GlPassPrograms> _passPrograms;  // post passes by material shader
    std::unique_ptr<GlMeshCache> _meshes;
    std::unique_ptr<GlTextures> _textures;
    std::unique_ptr<FontLibrary> _fonts;
    std::unique_ptr<TextShaper> _shaper;
    std::unique_ptr<GlyphAtlas> _glyphs;
    unsigned _streamVao = 0;
    unsigned _streamVbo = 0;
    unsigned _emptyVao = 0;
    std::vector<StreamVertex> _scratch;
    std::unordered_set<std::string> _unknownPassShaders;
};

}  // namespace tako
