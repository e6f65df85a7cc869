/*
 * Turns a JSON list of sprite paths into an atlas and finds sprites in it by position or by name.
 * Load builds the atlas only after every entry has resolved to a sprite, so a caller gets a
 * complete atlas or null, never a partial one. The atlas keeps plain pointers in file order and
 * does not free the sprites.
 */
#include "platform/render/SpriteAtlas.h"

#include <exception>
#include <filesystem>

#include "platform/core/Assets.h"
#include "platform/io/Json.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"
#include "platform/render/Sprite.h"

namespace tako {

SpriteAtlas::SpriteAtlas(std::string name, std::vector<const Sprite*> sprites, std::string path)
    : Asset(std::move(name), std::move(path)), _sprites(std::move(sprites)) {}

std::unique_ptr<SpriteAtlas> SpriteAtlas::Load(const std::string& path) {
    try {
        const std::filesystem::path file = Resources::ContentPath(path);
        if (!std::filesystem::is_regular_file(file)) {
            Log::PlatformError("Sprite atlas: no file \"" + path + "\"");
            return nullptr;
        }
        const nlohmann::json doc = Json::ReadFile(file);
        if (!doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_array()) {
            throw JsonError(path, "expected {\"sprites\": [sprite paths]}");
        }
        // An extra key is refused rather than ignored, so a misspelling shows up in the log.
        for (const auto& [key, value] : doc.items()) {
            if (key != "sprites") throw JsonError(path, "unknown key \"" + key + "\" (known: sprites)");
        }
        std::vector<const Sprite*> sprites;
        for (const nlohmann::json& entry : doc["sprites"]) {
            if (!entry.is_string()) throw JsonError(path, "each sprite is a content path");
            const std::string spritePath = entry.get<std::string>();
            const Sprite* sprite = Assets::Load<Sprite>(spritePath);
            if (sprite == nullptr) throw JsonError(path, "missing sprite \"" + spritePath + "\"");
            sprites.push_back(sprite);
        }
        // Without a slash the whole path is used. The suffix is 17 characters long, so
        // "ui/icons.spriteatlas.json" becomes "icons.spriteatlas.json" and then "icons".
        std::string name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
        if (name.ends_with(".spriteatlas.json")) name.resize(name.size() - 17);
        return std::make_unique<SpriteAtlas>(name, std::move(sprites), path);
    } catch (const JsonError& e) {
        Log::PlatformError(std::string("Sprite atlas: ") + e.what());  // names the file
    } catch (const std::exception& e) {
        // Other exceptions, such as those of the file system, need not name the atlas, so its path
        // is added here.
        Log::PlatformError(std::string("Sprite atlas: ") + path + ": " + e.what());
    }
    return nullptr;
}

const Sprite* SpriteAtlas::GetSprite(int index) const {
    // The sign is tested before the cast, which would turn -1 into a huge index.
    return index >= 0 && index < SpriteCount() ? _sprites[static_cast<std::size_t>(index)] : nullptr;
}

const Sprite* SpriteAtlas::GetSprite(std::string_view name) const {
    for (const Sprite* sprite : _sprites) {
        if (sprite->Name() == name) return sprite;
    }
    return nullptr;
}

}  // namespace tako
