/*
 * Builds materials from a shader name, from another material or from a JSON content file, and
 * works out the queue they draw in. Setting the shader derives a queue from its name, and an
 * explicit queue of 0 or more overrides that. Loading constructs the material first and then
 * applies the file's values on top. Malformed content throws inside the loader, which turns the
 * exception into a logged error and a null result.
 */
#include "platform/render/Material.h"

#include <exception>
#include <filesystem>

#include "platform/core/Assets.h"
#include "platform/io/Json.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"
#include "platform/render/ColorJson.h"
#include "platform/render/Texture.h"

namespace tako {

namespace {
bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

Vec4 ReadVector(const nlohmann::json& j, const std::string& where) {
    // Components left out stay 0: [1, 2] reads as (1, 2, 0, 0).
    if (!j.is_array() || j.empty() || j.size() > 4) throw JsonError(where, "a vector is 1 to 4 numbers");
    float v[4] = {0, 0, 0, 0};
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) throw JsonError(where, "vector components must be numbers");
        v[i] = j[i].get<float>();
    }
    return {v[0], v[1], v[2], v[3]};
}

// Null means the key is absent, which the loader takes as nothing to set. The result points into
// `doc`, so it is valid only while `doc` lives.
const nlohmann::json* Member(const nlohmann::json& doc, const char* key, const std::string& where) {
    const auto it = doc.find(key);
    if (it == doc.end()) return nullptr;
    if (!it->is_object()) throw JsonError(where, std::string("\"") + key + "\" must be an object");
    return &*it;
}
}  // namespace

// `shader` is copied, not moved, when it stands in for an empty name, because the body still needs
// it.
Material::Material(std::string shader, std::string name, std::string path)
    : Asset(name.empty() ? shader : std::move(name), std::move(path)) {
    SetShader(std::move(shader));
}

void Material::SetShader(std::string shader) {
    _shader = std::move(shader);
    _shaderQueue = OpaqueQueue;
    // The match is a case-sensitive substring test: "Custom/UIBlur" gets 3000, "custom/sprite"
    // stays at 2000. An explicit queue is left alone.
    for (const char* part : {"Transparent", "Sprite", "Particle", "UI", "Fade"}) {
        if (Contains(_shader, part)) {
            _shaderQueue = TransparentQueue;
            break;
        }
    }
}

std::shared_ptr<Material> Material::Instantiate(const Material& source) {
    // No path is passed, so the copy is not tied to the source's content file.
    auto copy = std::make_shared<Material>(source._shader, source.Name() + " (Instance)");
    copy->_shaderQueue = source._shaderQueue;
    copy->_renderQueue = source._renderQueue;
    copy->_properties = source._properties;
    return copy;
}

int Material::RenderQueue() const { return _renderQueue >= 0 ? _renderQueue : _shaderQueue; }

std::unique_ptr<Material> Material::Load(const std::string& path) {
    try {
        const std::filesystem::path file = Resources::ContentPath(path);
        if (!std::filesystem::is_regular_file(file)) {
            Log::PlatformError("Material: no file \"" + path + "\"");
            return nullptr;
        }
        const nlohmann::json doc = Json::ReadFile(file);
        if (!doc.is_object()) throw JsonError(path, "expected an object");
        // "mats/red.mat.json" becomes "red": the folder goes first, then the 9 characters of
        // ".mat.json".
        std::string name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
        if (name.ends_with(".mat.json")) name.resize(name.size() - 9);
        auto material = std::make_unique<Material>(Json::Get<std::string>(doc, "shader", path), name, path);
        material->_renderQueue = Json::GetOr<int>(doc, "renderQueue", -1, path);
        // This sets "_Color". The "colors" object is applied later, so a "_Color" entry there
        // wins.
        if (const auto it = doc.find("color"); it != doc.end()) {
            material->SetColor(ReadColorJson(*it, path + ": color"));
        }
        if (const nlohmann::json* floats = Member(doc, "floats", path)) {
            for (const auto& [key, value] : floats->items()) {
                if (!value.is_number()) throw JsonError(path, "float \"" + key + "\" must be a number");
                material->SetFloat(key, value.get<float>());
            }
        }
        if (const nlohmann::json* vectors = Member(doc, "vectors", path)) {
            for (const auto& [key, value] : vectors->items()) material->SetVector(key, ReadVector(value, path + ": " + key));
        }
        if (const nlohmann::json* colors = Member(doc, "colors", path)) {
            for (const auto& [key, value] : colors->items()) material->SetColor(key, ReadColorJson(value, path + ": " + key));
        }
        if (const nlohmann::json* textures = Member(doc, "textures", path)) {
            for (const auto& [key, value] : textures->items()) {
                if (!value.is_string()) throw JsonError(path, "texture \"" + key + "\" must be a content path");
                Texture* texture = Assets::Load<Texture>(value.get<std::string>());
                if (texture == nullptr) {
                    // A missing texture only warns; the name is set to null and the rest of the
                    // material still loads.
                    Log::PlatformWarning("Material: \"" + path + "\" names the missing texture \"" +
                                         value.get<std::string>() + "\"");
                }
                material->SetTexture(key, texture);
            }
        }
        return material;
    } catch (const std::exception& e) {
        Log::PlatformError(std::string("Material: ") + e.what());
        return nullptr;
    }
}

}  // namespace tako
