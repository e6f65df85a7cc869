/*
 * Declares the component that holds a sprite and how it is to look: colour, flips and mask
 * interaction. The setters only store values; AppendDraws reads them when a camera collects its
 * draws, so a change shows from the next collection. Clips write to the same colour as SetColor,
 * so the last write wins.
 */
#pragma once

#include <string_view>

#include "platform/anim/IAnimatable.h"
#include "platform/core/Asset.h"
#include "platform/math/Color.h"
#include "platform/render/DrawList.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace tako {

// Draws a sprite in its object's xy plane, tinted by Color(). Clips drive "color.r/g/b/a".
class SpriteRenderer : public Renderer, public IAnimatable {
    TAKO_COMPONENT(SpriteRenderer, Renderer)

public:
    const Sprite* GetSprite() const { return _sprite.Get(); }
    // The reference holds a non-const Sprite, hence the cast; GetSprite gives it out as const
    // again. Null leaves the renderer with nothing to draw.
    void SetSprite(const Sprite* sprite) { _sprite = const_cast<Sprite*>(sprite); }
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    bool FlipX() const { return _flipX; }
    void SetFlipX(bool flip) { _flipX = flip; }
    bool FlipY() const { return _flipY; }
    void SetFlipY(bool flip) { _flipY = flip; }
    SpriteMaskInteraction MaskInteraction() const { return _maskInteraction; }
    void SetMaskInteraction(SpriteMaskInteraction interaction) { _maskInteraction = interaction; }

    // The sprite's box under the object's transform (zero size without a sprite).
    Bounds WorldBounds() const override;
    void AppendDraws(const CameraView& view, std::vector<DrawItem>& out) const override;
    // False when the name is neither a colour channel nor a material value that can be set.
    bool SetAnimatedFloat(std::string_view property, float value) override;

    static void Fields(FieldList<SpriteRenderer>& f);

private:
    AssetRef<Sprite> _sprite;
    Color _color = Color::White();
    bool _flipX = false;
    bool _flipY = false;
    SpriteMaskInteraction _maskInteraction = SpriteMaskInteraction::None;
};

}  // namespace tako
