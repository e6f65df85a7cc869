/*
 * Keeps a render texture's sides at 1 or more: the constructor raises smaller values, while Resize
 * refuses them and leaves the old size.
 */
#include "platform/render/RenderTexture.h"

#include <algorithm>

#include "platform/io/Log.h"

namespace tako {

RenderTexture::RenderTexture(int width, int height, int depthBits, RenderTextureFormat format, std::string name)
    : Texture(std::move(name), std::max(width, 1), std::max(height, 1)), _depthBits(depthBits), _format(format) {
    // Tests the requested size, not the stored one: 0x256 is stored as 1x256 and the warning names
    // 0x256.
    if (width < 1 || height < 1) {
        Log::PlatformWarning("RenderTexture: size " + std::to_string(width) + "x" + std::to_string(height) +
                             " raised to at least 1x1");
    }
}

void RenderTexture::Resize(int width, int height) {
    // Release() has to come first, as it clears this flag.
    if (_created) {
        Log::PlatformWarning("RenderTexture: \"" + Name() + "\" cannot change size while created");
        return;
    }
    if (width < 1 || height < 1) {
        Log::PlatformWarning("RenderTexture: refused size " + std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    SetSize(width, height);
}

}  // namespace tako
