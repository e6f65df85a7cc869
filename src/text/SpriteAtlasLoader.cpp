/*
 * Puts the chosen atlas sprite on the object's SpriteRenderer once, at creation, so a later change
 * of Atlas or SelectedSpriteIndex does not show by itself. If something is missing, the renderer
 * is left untouched and a warning names the cause.
 */
#include "text/SpriteAtlasLoader.h"

#include <string>

#include "platform/core/SceneObject.h"
#include "platform/io/Log.h"
#include "platform/render/SpriteRenderer.h"

namespace tako {

void SpriteAtlasLoader::Fields(FieldList<SpriteAtlasLoader>& f) {
    f.Add("Atlas", &SpriteAtlasLoader::Atlas);
    f.Add("SelectedSpriteIndex", &SpriteAtlasLoader::SelectedSpriteIndex);
}

const Sprite* SpriteAtlasLoader::SelectedSprite() const {
    return Atlas ? Atlas->GetSprite(SelectedSpriteIndex) : nullptr;
}

void SpriteAtlasLoader::Created() {
    SpriteRenderer* renderer = GetComponent<SpriteRenderer>();
    const Sprite* sprite = SelectedSprite();
    if (renderer == nullptr || sprite == nullptr) {
        // The order of the tests matters: the last text reads Atlas, which is known to be set only
        // after the atlas test before it.
        const std::string why = renderer == nullptr ? "has no SpriteRenderer"
                                : !Atlas            ? "has no atlas"
                                                    : "has no sprite " + std::to_string(SelectedSpriteIndex) +
                                                          " in atlas \"" + Atlas->Name() + "\" (it has " +
                                                          std::to_string(Atlas->SpriteCount()) + ")";
        Log::Warning("SpriteAtlasLoader on \"" + Name() + "\" " + why);
        return;
    }
    renderer->SetSprite(sprite);
}

}  // namespace tako
