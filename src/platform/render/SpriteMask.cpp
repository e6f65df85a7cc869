/*
 * Adds one draw item of the mask kind for the sprite, and reports the sprite's box as its bounds.
 * Without a sprite it adds nothing and uses the base bounds.
 */
#include "platform/render/SpriteMask.h"

#include "platform/render/DrawList.h"
#include "platform/render/Material.h"

namespace tako {

Bounds SpriteMask::WorldBounds() const {
    if (!_sprite) return Renderer::WorldBounds();
    return _sprite->LocalBounds().Transformed(GetTransform().LocalToWorld());
}

void SpriteMask::AppendDraws(const CameraView&, std::vector<DrawItem>& out) const {
    if (!_sprite) return;
    DrawItem& item = out.emplace_back();
    FillDraw(item, 0);
    item.kind = DrawKind::SpriteMask;
    // Runs after FillDraw so that this queue stands when slot 0 has no material to choose one.
    if (item.material == nullptr) item.renderQueue = Material::TransparentQueue;
    item.sprite = _sprite.Get();
}

void SpriteMask::Fields(FieldList<SpriteMask>& f) {
    f.Add("sprite", &SpriteMask::_sprite)
        .Add("alphaCutoff", &SpriteMask::_alphaCutoff)
        .Add("isCustomRangeActive", &SpriteMask::_isCustomRangeActive)
        .Add("frontSortingOrder", &SpriteMask::_frontSortingOrder)
        .Add("backSortingOrder", &SpriteMask::_backSortingOrder);
}

}  // namespace tako
