#pragma once

#include <string>

namespace tako {

class RenderTexture;

// An image in a camera's post-pass chain (the source and destination of Component::RenderImage): the
// screen, a render texture, or one of the render system's temporary images. Backends keep the pixels.
class PassImage {
public:
    enum class Kind { Screen, Texture, Temporary };

    static PassImage ForScreen(int width, int height) { return PassImage(Kind::Screen, width, height, nullptr, -1); }
    static PassImage ForTexture(RenderTexture& texture);
    static PassImage ForTemporary(int index, int width, int height) {
        return PassImage(Kind::Temporary, width, height, nullptr, index);
    }

    Kind GetKind() const { return _kind; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    // The render texture for Kind::Texture, else null.
    RenderTexture* Texture() const { return _texture; }
    // 0, 1, ... for temporaries, else -1.
    int TemporaryIndex() const { return _temporary; }
    // "screen", "texture:<name>" or "temporary:<index>".
    std::string Label() const;

    bool SameImage(const PassImage& other) const {
        return _kind == other._kind && _texture == other._texture && _temporary == other._temporary;
    }

private:
    PassImage(Kind kind, int width, int height, RenderTexture* texture, int temporary)
        : _kind(kind), _width(width), _height(height), _texture(texture), _temporary(temporary) {}

    Kind _kind;
    int _width;
    int _height;
    RenderTexture* _texture;
    int _temporary;
};

}  // namespace tako
