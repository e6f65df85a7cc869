/*
 * Makes the pass image that stands for a render texture and the text label of any pass image.
 */
#include "platform/render/PassImage.h"

#include "platform/render/RenderTexture.h"

namespace tako {

// The size is copied, so an image made before a Resize keeps the old one.
PassImage PassImage::ForTexture(RenderTexture& texture) {
    return PassImage(Kind::Texture, texture.Width(), texture.Height(), &texture, -1);
}

std::string PassImage::Label() const {
    switch (_kind) {
        case Kind::Screen: return "screen";
        case Kind::Texture: return "texture:" + (_texture != nullptr ? _texture->Name() : std::string());
        case Kind::Temporary: return "temporary:" + std::to_string(_temporary);
    }
    return {};
}

}  // namespace tako
