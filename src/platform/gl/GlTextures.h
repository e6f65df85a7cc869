#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace tako {

class PassImage;
class RenderTexture;
class StreamingTexture;
class Texture;

// GL textures and render targets behind the platform's textures: content images (PNG pixels read on first
// use), streaming textures (storage made once per size, pixels replaced in place when their version
// changes), render textures and the post-pass temporaries (colour texture plus depth-stencil), and a white
// texture for "no texture".
class GlTextures {
public:
    struct Target {
        unsigned fbo = 0;
        unsigned color = 0;  // 0 for the screen
        unsigned depthStencil = 0;
        unsigned colorBuffer = 0;  // the colour renderbuffer of a multisampled target
        int width = 0;
        int height = 0;
        int generation = 0;
    };

    GlTextures() = default;
    ~GlTextures();
    GlTextures(const GlTextures&) = delete;
    GlTextures& operator=(const GlTextures&) = delete;

    unsigned White();
    // The GL texture to sample for a platform texture: a content image, a streaming texture's latest
    // pixels, or a render texture's colour. White for null, and for images that cannot be read (one platform
    // warning per image).
    unsigned Sample(const Texture* texture);
    // Where a pass image is drawn. The screen is framebuffer `screenFbo` at its own size.
    Target& TargetFor(const PassImage& image, unsigned screenFbo);
    Target& ForRenderTexture(RenderTexture& texture);
    // Called once per drawn frame: frees the post-pass temporaries that no pass used for a few frames (after a
    // resize, those of the old size), so a camera without passes keeps none.
    void EndFrame();
    // Live post-pass temporaries (tests).
    int TemporaryCount() const;
    void Clear();

    // A colour render target of this size (also used for the screen's offscreen copy).
    static void Allocate(Target& target, int width, int height);
    // A multisampled render target (colour and depth-stencil renderbuffers, nothing to sample): the screen
    // drawn with `samples` samples per pixel and resolved into the real screen. `colorFormat` is the GL
    // internal format of the screen it resolves into. False (and nothing kept) when the driver refuses it.
    static bool AllocateMultisampled(Target& target, int width, int height, int samples, unsigned colorFormat);
    static void Free(Target& target);

private:
    unsigned LoadImage(const Texture& texture);
    unsigned Upload(const StreamingTexture& texture);

    struct Streamed {
        unsigned texture = 0;
        int width = 0;
        int height = 0;
        std::uint64_t version = 0;
    };

    unsigned _white = 0;
    std::unordered_map<int, unsigned> _images;        // by texture id
    std::unordered_map<int, Streamed> _streamed;      // by texture id
    std::unordered_set<std::string> _failed;          // paths already reported
    std::unordered_map<int, Target> _renderTextures;  // by texture id
    // Post-pass temporaries by (index, size): two per camera size in use. Fixed slots, so references stay valid.
    struct TemporarySlot {
        int index = -1;
        int lastUsed = 0;
        Target target;
    };
    static constexpr int KeptFrames = 3;
    std::array<TemporarySlot, 8> _temporaries{};
    int _frameCount = 0;
    Target& TemporaryTarget(int index, int width, int height);
    Target _screen;
};

}  // namespace tako
