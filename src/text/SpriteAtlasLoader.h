#pragma once

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/render/SpriteAtlas.h"

namespace tako {

class Sprite;

// Shows one picture of an atlas, chosen by index, on the object's SpriteRenderer when created.
class SpriteAtlasLoader : public Component {
    TAKO_COMPONENT(SpriteAtlasLoader, Component)

public:
    AssetRef<SpriteAtlas> Atlas;
    int SelectedSpriteIndex = 0;

    // The sprite of Atlas at SelectedSpriteIndex; null without an atlas or outside it.
    const Sprite* SelectedSprite() const;

    void Created() override;

    static void Fields(FieldList<SpriteAtlasLoader>& f);
};

}  // namespace tako
