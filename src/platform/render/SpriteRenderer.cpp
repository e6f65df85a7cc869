/*
 * Turns the sprite and its colour, flips and mask setting into one draw item per camera call.
 * FillDraw writes the common part first, and the sprite's own values go on top. Without a sprite
 * nothing is added and the base bounds apply.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/render/Material.h"

namespace tako {

Bounds SpriteRenderer::WorldBounds() const {
    if (!_sprite) return Renderer::WorldBounds();
    return _sprite->LocalBounds().Transformed(GetTransform().LocalToWorld());
}

void SpriteRenderer::AppendDraws(const CameraView&, std::vector<DrawItem>& out) const {
    if (!_sprite) return;
    DrawItem& item = out.emplace_back();
    FillDraw(item, 0);
    item.kind = DrawKind::Sprite;
    // A sprite without a material is queued as transparent; with one, the queue from FillDraw
    // stays.
    if (item.material == nullptr) item.renderQueue = Material::TransparentQueue;
    item.sprite = _sprite.Get();
    item.color = _color;
    item.flipX = _flipX;
    item.flipY = _flipY;
    item.maskInteraction = _maskInteraction;
}

// Colour channels are matched first and stored as given, without clamping; other names go on to
// the material's property block.
bool SpriteRenderer::SetAnimatedFloat(std::string_view property, float value) {
    if (property == "color.r") {
        _color.r = value;
    } else if (property == "color.g") {
        _color.g = value;
    } else if (property == "color.b") {
        _color.b = value;
    } else if (property == "color.a") {
        _color.a = value;
    } else {
        return SetAnimatedMaterialFloat(property, value);
    }
    return true;
}

void SpriteRenderer::Fields(FieldList<SpriteRenderer>& f) {
    f.Add("sprite", &SpriteRenderer::_sprite)
        .Add("color", &SpriteRenderer::_color)
        .Add("flipX", &SpriteRenderer::_flipX)
        .Add("flipY", &SpriteRenderer::_flipY)
        .Enum("maskInteraction", &SpriteRenderer::_maskInteraction, {"None", "VisibleInsideMask", "VisibleOutsideMask"});
}

}  // namespace tako
