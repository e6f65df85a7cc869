/*
 * Keeps a texture at least 1x1 and exchanges whole pixel buffers without copying, raising the
 * version on every swap.
 */
#include "platform/render/StreamingTexture.h"

#include <algorithm>
#include <utility>

namespace tako {

StreamingTexture::StreamingTexture(std::string name, int width, int height)
    : Texture(std::move(name), std::max(width, 1), std::max(height, 1)) {}

void StreamingTexture::SwapPixels(std::vector<std::uint8_t>& pixels) {
    _pixels.swap(pixels);
    ++_version;
}

}  // namespace tako
