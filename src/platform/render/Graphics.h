#pragma once

namespace tako {

class Material;
class PassImage;
class RenderTexture;

// Drawing operations game code may ask for during the render phase; the active backend carries them out.
class Graphics {
public:
    // Copies source into destination through the material's shader (a plain copy without one).
    static void Blit(const PassImage& source, const PassImage& destination, const Material* material = nullptr);
    // Texture to texture; a null destination is the screen.
    static void Blit(RenderTexture& source, RenderTexture* destination, const Material* material = nullptr);
};

}  // namespace tako
