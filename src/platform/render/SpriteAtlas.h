#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Asset.h"

namespace tako {

class Sprite;

// A set of sprites picked by index or name (the pictures of one sheet, each a ".sprite.json" cut from it).
class SpriteAtlas : public Asset {
public:
    SpriteAtlas(std::string name, std::vector<const Sprite*> sprites, std::string path = {});

    // A ".spriteatlas.json" content file: {"sprites": [content paths of ".sprite.json" files, in order]}.
    // Null after a platform error.
    static std::unique_ptr<SpriteAtlas> Load(const std::string& path);

    int SpriteCount() const { return static_cast<int>(_sprites.size()); }
    // Null outside 0..SpriteCount()-1.
    const Sprite* GetSprite(int index) const;
    // The first sprite of that name, or null.
    const Sprite* GetSprite(std::string_view name) const;

private:
    std::vector<const Sprite*> _sprites;
};

}  // namespace tako
