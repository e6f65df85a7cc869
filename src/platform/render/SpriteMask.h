#pragma once

#include "platform/core/Asset.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace tako {

// Marks where masked sprites show: the sprite's pixels with alpha above the cutoff. It draws no colour.
// With a custom range it masks only sprites whose sorting order lies in (back, front].
class SpriteMask : public Renderer {
    TAKO_COMPONENT(SpriteMask, Renderer)

public:
    const Sprite* GetSprite() const { return _sprite.Get(); }
    void SetSprite(const Sprite* sprite) { _sprite = const_cast<Sprite*>(sprite); }
    float AlphaCutoff() const { return _alphaCutoff; }
    void SetAlphaCutoff(float cutoff) { _alphaCutoff = cutoff; }
    bool IsCustomRangeActive() const { return _isCustomRangeActive; }
    int FrontSortingOrder() const { return _frontSortingOrder; }
    int BackSortingOrder() const { return _backSortingOrder; }
    void SetCustomRange(bool active, int back, int front) {
        _isCustomRangeActive = active;
        _backSortingOrder = back;
        _frontSortingOrder = front;
    }

    Bounds WorldBounds() const override;
    void AppendDraws(const CameraView& view, std::vector<DrawItem>& out) const override;

    static void Fields(FieldList<SpriteMask>& f);

private:
    AssetRef<Sprite> _sprite;
    float _alphaCutoff = 0.2f;
    bool _isCustomRangeActive = false;
    int _frontSortingOrder = 0;
    int _backSortingOrder = 0;
};

}  // namespace tako
