/*
 * Builds sprites, either directly or from a JSON content file. Load reads the file, resolves the
 * texture, settles the rectangle, pivot and scale, and passes them to the constructor, which works
 * out the local box once. Bad content is thrown inside Load and caught at its end, so callers see
 * a logged error and null, not an exception.
 */
#include "platform/render/Sprite.h"

#include <cmath>
#include <exception>
#include <filesystem>

#include "platform/core/Assets.h"
#include "platform/io/Json.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"
#include "platform/render/Texture.h"

namespace tako {

// A scale that is zero, negative or NaN becomes 100, so the divisions below have a positive
// divisor.
Sprite::Sprite(std::string name, const Texture* texture, PixelRect rect, Vec2 pivot, float pixelsPerUnit,
               std::string path)
    : Asset(std::move(name), std::move(path)),
      _texture(texture),
      _rect(rect),
      _pivot(pivot),
      _pixelsPerUnit(pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f) {
    // A 200x100 rectangle at 100 pixels per unit is 2x1 units. With pivot (0, 0) the centre lies
    // at (1, 0.5) and the extents are (1, 0.5); a middle pivot puts the centre at the origin.
    const Vec3 size{_rect.width / _pixelsPerUnit, _rect.height / _pixelsPerUnit, 0.0f};
    _bounds.center = {(0.5f - _pivot.x) * size.x, (0.5f - _pivot.y) * size.y, 0.0f};
    _bounds.extents = size * 0.5f;
}

std::unique_ptr<Sprite> Sprite::Load(const std::string& path) {
    try {
        const std::filesystem::path file = Resources::ContentPath(path);
        if (!std::filesystem::is_regular_file(file)) {
            Log::PlatformError("Sprite: no file \"" + path + "\"");
            return nullptr;
        }
        const nlohmann::json doc = Json::ReadFile(file);
        if (!doc.is_object()) throw JsonError(path, "expected an object");
        // Stays null when the file names no texture; the rectangle must then be given.
        const Texture* texture = nullptr;
        if (const auto it = doc.find("texture"); it != doc.end()) {
            if (!it->is_string()) throw JsonError(path, "\"texture\" must be a content path");
            texture = Assets::Load<Texture>(it->get<std::string>());
            if (texture == nullptr) throw JsonError(path, "missing texture \"" + it->get<std::string>() + "\"");
        }
        PixelRect rect;
        if (const auto it = doc.find("rect"); it != doc.end()) {
            // An entry of the wrong type throws here and ends in the catch below.
            const auto r = it->get<std::vector<float>>();
            if (r.size() != 4) throw JsonError(path, "\"rect\" is [x, y, width, height]");
            rect = {r[0], r[1], r[2], r[3]};
        } else if (texture != nullptr) {
            rect = {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
        } else {
            throw JsonError(path, "needs a \"texture\" or a \"rect\"");
        }
        // Written as "not greater than zero" so that NaN is refused as well.
        if (!(rect.width > 0.0f) || !(rect.height > 0.0f) || !std::isfinite(rect.width) || !std::isfinite(rect.height)) {
            throw JsonError(path, "the rectangle must have a positive size");
        }
        Vec2 pivot{0.5f, 0.5f};
        if (const auto it = doc.find("pivot"); it != doc.end()) {
            const auto p = it->get<std::vector<float>>();
            if (p.size() != 2) throw JsonError(path, "\"pivot\" is [x, y]");
            pivot = {p[0], p[1]};
        }
        const float ppu = Json::GetOr<float>(doc, "pixelsPerUnit", 100.0f, path);
        if (!(ppu > 0.0f)) throw JsonError(path, "\"pixelsPerUnit\" must be positive");
        // Keeps what follows the last slash, or the whole path without one: "ui/star.sprite.json"
        // becomes "star". The suffix is 12 characters long.
        std::string name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
        if (name.ends_with(".sprite.json")) name.resize(name.size() - 12);
        return std::make_unique<Sprite>(name, texture, rect, pivot, ppu, path);
    } catch (const std::exception& e) {
        Log::PlatformError(std::string("Sprite: ") + path + ": " + e.what());
        return nullptr;
    }
}

}  // namespace tako
