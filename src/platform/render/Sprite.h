#pragma once

#include <memory>
#include <string>

#include "platform/core/Asset.h"
#include "platform/math/Vec2.h"
#include "platform/render/Bounds.h"

namespace tako {

class Texture;

// A rectangle of pixels.
struct PixelRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// A picture cut from a texture: a pixel rectangle, a pivot (0..1 across the rectangle) and a scale of
// pixels per world unit. Its local box is centred on the pivot's offset, in the xy plane.
class Sprite : public Asset {
public:
    Sprite(std::string name, const Texture* texture, PixelRect rect, Vec2 pivot = {0.5f, 0.5f},
           float pixelsPerUnit = 100.0f, std::string path = {});

    // A ".sprite.json" content file: {"texture": content path (optional), "rect": [x, y, w, h] (default:
    // the whole texture), "pivot": [px, py], "pixelsPerUnit": n}. Null after a platform error.
    static std::unique_ptr<Sprite> Load(const std::string& path);

    const Texture* GetTexture() const { return _texture; }
    const PixelRect& Rect() const { return _rect; }
    Vec2 Pivot() const { return _pivot; }
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    // Local box in world units (z extent 0).
    const Bounds& LocalBounds() const { return _bounds; }

private:
    const Texture* _texture;
    PixelRect _rect;
    Vec2 _pivot;
    float _pixelsPerUnit;
    Bounds _bounds;
};

}  // namespace tako
