/*
 * Turns the engine's texture objects into GL names, creating GL objects on demand and keeping them
 * in maps keyed by texture id. Reading goes through Sample, which picks the render-texture,
 * streaming or image path; drawing goes through TargetFor, which yields a framebuffer for a render
 * texture, a pooled temporary or the screen. Both meet in ForRenderTexture, so a later Sample
 * reads what a pass drew. EndFrame advances the counter by which the temporary pool judges age.
 * Creating, uploading and deleting all need a current GL context, and that includes the
 * destructor.
 */
#include "platform/gl/GlTextures.h"

#include <epoxy/gl.h>

#include <stb_image.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/io/Log.h"
#include "platform/io/Resources.h"
#include "platform/render/PassImage.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/StreamingTexture.h"
#include "platform/render/Texture.h"

namespace tako {

GlTextures::~GlTextures() { Clear(); }

// Leaves the object usable: ids are zeroed and maps emptied, so the next request builds its
// texture again. _failed is kept, so a path already reported stays silent on a later load.
void GlTextures::Clear() {
    for (auto& [id, tex] : _images) glDeleteTextures(1, &tex);
    _images.clear();
    for (auto& [id, streamed] : _streamed) glDeleteTextures(1, &streamed.texture);
    _streamed.clear();
    for (auto& [id, target] : _renderTextures) Free(target);
    _renderTextures.clear();
    for (TemporarySlot& t : _temporaries) {
        Free(t.target);
        t.index = -1;
    }
    // Images that could not be loaded share this name in _images, so the loop above may have
    // deleted it already; GL silently ignores names that no longer exist.
    if (_white != 0) glDeleteTextures(1, &_white);
    _white = 0;
}

unsigned GlTextures::White() {
    if (_white == 0) {
        const std::uint32_t pixel = 0xffffffffu;
        glGenTextures(1, &_white);
        glBindTexture(GL_TEXTURE_2D, _white);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return _white;
}

// Frees what the target held first, so it can be called again to resize, but the old picture is
// lost. Sizes below 1 become 1, and the clamped size is what gets stored. On return framebuffer 0
// is bound, so a caller that was drawing elsewhere must bind its own again.
void GlTextures::Allocate(Target& target, int width, int height) {
    Free(target);
    width = std::max(width, 1);
    height = std::max(height, 1);
    glGenTextures(1, &target.color);
    glBindTexture(GL_TEXTURE_2D, target.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &target.depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, target.depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &target.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, target.depthStencil);
    // An incomplete target is reported but kept, unlike in AllocateMultisampled, which frees it
    // and returns false.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::PlatformError("GL: render target " + std::to_string(width) + "x" + std::to_string(height) + " is incomplete");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    target.width = width;
    target.height = height;
}

// Both attachments get the same sample count, since GL treats a framebuffer with mixed counts as
// incomplete. The size is stored only on success; after a refusal the target is back to its empty
// state, with fbo 0.
bool GlTextures::AllocateMultisampled(Target& target, int width, int height, int samples, unsigned colorFormat) {
    Free(target);
    width = std::max(width, 1);
    height = std::max(height, 1);
    glGenRenderbuffers(1, &target.colorBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, target.colorBuffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, colorFormat, width, height);
    glGenRenderbuffers(1, &target.depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, target.depthStencil);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &target.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target.colorBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, target.depthStencil);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Free(target);
        return false;
    }
    target.width = width;
    target.height = height;
    return true;
}

// Resetting to a default Target zeroes the ids, which makes a second Free harmless and lets fbo ==
// 0 mean "not allocated" elsewhere. It also resets the generation, so callers set that after
// Allocate.
void GlTextures::Free(Target& target) {
    if (target.fbo != 0) glDeleteFramebuffers(1, &target.fbo);
    if (target.colorBuffer != 0) glDeleteRenderbuffers(1, &target.colorBuffer);
    if (target.color != 0) glDeleteTextures(1, &target.color);
    if (target.depthStencil != 0) glDeleteRenderbuffers(1, &target.depthStencil);
    target = Target{};
}

// The returned reference stays valid while other textures are added, because unordered_map does
// not move its elements. The GL names inside it change on reallocation, so fetch them again rather
// than storing them.
GlTextures::Target& GlTextures::ForRenderTexture(RenderTexture& texture) {
    Target& target = _renderTextures[texture.Id()];
    // A changed generation forces new storage even at the same size, so the old contents do not
    // carry over.
    if (target.fbo == 0 || target.width != texture.Width() || target.height != texture.Height() ||
        target.generation != texture.Generation()) {
        Allocate(target, texture.Width(), texture.Height());
        target.generation = texture.Generation();
    }
    if (!texture.IsCreated()) texture.Create();
    return target;
}

// A Texture image with a null pointer falls through to the screen. The screen case fills the one
// shared _screen, so the next call that resolves to the screen overwrites the result of this one.
GlTextures::Target& GlTextures::TargetFor(const PassImage& image, unsigned screenFbo) {
    switch (image.GetKind()) {
        case PassImage::Kind::Texture:
            if (image.Texture() != nullptr) return ForRenderTexture(*image.Texture());
            break;
        case PassImage::Kind::Temporary:
            return TemporaryTarget(image.TemporaryIndex(), image.Width(), image.Height());
        case PassImage::Kind::Screen:
            break;
    }
    _screen.fbo = screenFbo;
    _screen.color = 0;
    _screen.width = image.Width();
    _screen.height = image.Height();
    return _screen;
}

// Finds a temporary by index and size, or takes over a slot for it. Clamping comes before the
// search because Allocate stores clamped sizes; without it, a request for width 0 would not match
// the slot stored with width 1.
GlTextures::Target& GlTextures::TemporaryTarget(int index, int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    for (TemporarySlot& t : _temporaries) {
        if (t.target.fbo != 0 && t.index == index && t.target.width == width && t.target.height == height) {
            t.lastUsed = _frameCount;
            return t.target;
        }
    }
    // A free slot, else the one unused longest (never one used this frame).
    TemporarySlot* slot = nullptr;
    for (TemporarySlot& t : _temporaries) {
        if (t.target.fbo == 0) {
            slot = &t;
            break;
        }
    }
    if (slot == nullptr) {
        for (TemporarySlot& t : _temporaries) {
            // Slots used in the current frame are passed over, since an earlier pass may have
            // drawn something there that is still to be read.
            if (t.lastUsed < _frameCount && (slot == nullptr || t.lastUsed < slot->lastUsed)) slot = &t;
        }
    }
    // With all eight slots used this frame, the index picks the one to replace: index 10 takes
    // slot 2, and a negative index takes slot 0.
    if (slot == nullptr) slot = &_temporaries[static_cast<std::size_t>(std::max(index, 0)) % _temporaries.size()];
    Allocate(slot->target, width, height);
    slot->index = index;
    slot->lastUsed = _frameCount;
    return slot->target;
}

void GlTextures::EndFrame() {
    for (TemporarySlot& t : _temporaries) {
        // With KeptFrames at 3, a target last used in frame 10 survives the ends of frames 10, 11
        // and 12 (ages 0, 1, 2) and is freed at the end of frame 13. The counter goes up after
        // this check, so a target used this frame has age 0.
        if (t.target.fbo != 0 && _frameCount - t.lastUsed >= KeptFrames) {
            Free(t.target);
            t.index = -1;
        }
    }
    ++_frameCount;
}

int GlTextures::TemporaryCount() const {
    int count = 0;
    for (const TemporarySlot& t : _temporaries) count += t.target.fbo != 0 ? 1 : 0;
    return count;
}

unsigned GlTextures::Sample(const Texture* texture) {
    if (texture == nullptr) return White();
    // Render and streaming textures are recognised by type before the image lookup, because their
    // contents can change while an image is cached by id for good. The const_cast is needed since
    // ForRenderTexture may call Create on the texture.
    if (const auto* rt = dynamic_cast<const RenderTexture*>(texture)) {
        return ForRenderTexture(const_cast<RenderTexture&>(*rt)).color;
    }
    if (const auto* st = dynamic_cast<const StreamingTexture*>(texture)) return Upload(*st);
    const auto it = _images.find(texture->Id());
    if (it != _images.end()) return it->second;
    const unsigned tex = LoadImage(*texture);
    // The white fallback is cached as well, so an unreadable image is not tried again from disk
    // until Clear.
    _images[texture->Id()] = tex;
    return tex;
}

// Returns a new texture that the caller must record for deletion, or the shared white one when the
// path is empty, cannot be resolved or cannot be decoded.
unsigned GlTextures::LoadImage(const Texture& texture) {
    if (texture.Path().empty()) return White();
    std::string file;
    try {
        file = Resources::ContentPath(texture.Path()).string();
    } catch (const std::exception& e) {
        // insert reports true only for a path not seen before, which limits the warning to the
        // first failure.
        if (_failed.insert(texture.Path()).second) Log::PlatformWarning("GL: texture \"" + texture.Path() + "\": " + e.what());
        return White();
    }
    int w = 0;
    int h = 0;
    int channels = 0;
    stbi_set_flip_vertically_on_load(1);  // GL's first row is the bottom one
    // The final 4 makes stb expand the pixels to RGBA whatever the file holds, matching the upload
    // format below; channels receives the file's own count and is not used.
    unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (pixels == nullptr) {
        if (_failed.insert(texture.Path()).second) {
            Log::PlatformWarning("GL: texture \"" + texture.Path() + "\" cannot be read: " + stbi_failure_reason());
        }
        return White();
    }
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    stbi_image_free(pixels);
    return tex;
}

// Returns at once when the version is unchanged. Otherwise it takes one of three paths: new
// storage for a new size, replacement in place for a whole picture, or no upload when the size is
// the same but the pixels are not a whole picture, which keeps the previous one showing.
unsigned GlTextures::Upload(const StreamingTexture& texture) {
    Streamed& s = _streamed[texture.Id()];
    const std::vector<std::uint8_t>& pixels = texture.Pixels();
    if (s.texture != 0 && s.version == texture.Version()) return s.texture;
    // Four bytes per pixel: a 640x360 picture is whole at exactly 921600 bytes. Checking this
    // first keeps GL from reading past the end of the vector.
    const bool whole = pixels.size() == static_cast<std::size_t>(texture.Width()) * texture.Height() * 4;
    if (s.texture == 0 || s.width != texture.Width() || s.height != texture.Height()) {
        // A resize keeps the GL name and only replaces its storage.
        if (s.texture == 0) glGenTextures(1, &s.texture);
        glBindTexture(GL_TEXTURE_2D, s.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Storage once per size; until the first whole picture it is transparent black.
        const std::size_t bytes = static_cast<std::size_t>(texture.Width()) * texture.Height() * 4;
        const std::vector<std::uint8_t> clear(whole ? 0 : bytes);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     whole ? pixels.data() : clear.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        s.width = texture.Width();
        s.height = texture.Height();
    } else if (whole) {
        glBindTexture(GL_TEXTURE_2D, s.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, s.width, s.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    // Recorded even when the pixels were not whole, so the next attempt waits for a new version.
    s.version = texture.Version();
    return s.texture;
}

}  // namespace tako
