/*
 * Reads a lighting asset from a JSON content file and checks its shape strictly before building
 * it. Each failed check throws, and the one handler in Load turns it into a log entry and a null
 * result, so callers must test for null.
 */
#include "camera/SceneLightingSettings.h"

#include <exception>
#include <filesystem>

#include "platform/io/Json.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"
#include "platform/render/ColorJson.h"

namespace tako {

namespace {
constexpr std::string_view kSuffix = ".lighting.json";
}  // namespace

std::unique_ptr<SceneLightingSettings> SceneLightingSettings::Load(const std::string& path) {
    try {
        const std::filesystem::path file = Resources::ContentPath(path);
        if (!std::filesystem::is_regular_file(file)) {
            throw JsonError(path, "no such file");
        }
        const nlohmann::json doc = Json::ReadFile(file);
        if (!doc.is_object()) {
            throw JsonError(path, "expected an object");
        }
        // Unknown members are looked for before the missing one, so a misspelt key is reported by
        // its own name.
        for (const auto& [key, value] : doc.items()) {
            if (key != "m_AmbientSkyColor") throw JsonError(path, "unknown member \"" + key + "\"");
        }
        const auto colour = doc.find("m_AmbientSkyColor");
        if (colour == doc.end()) {
            throw JsonError(path, "missing member \"m_AmbientSkyColor\"");
        }
        std::string name = std::filesystem::path(path).filename().string();
        // The asset is named after its file without the suffix: "dusk.lighting.json" becomes
        // "dusk". A file named just like the suffix keeps its full name, so the name does not end
        // up empty.
        if (name.size() > kSuffix.size() && name.ends_with(kSuffix)) {
            name.resize(name.size() - kSuffix.size());
        }
        return std::make_unique<SceneLightingSettings>(name, ReadColorJson(*colour, path + ": m_AmbientSkyColor"),
                                                       path);
    } catch (const std::exception& e) {
        // Errors thrown while reading the file or its colour end here too, as long as they derive
        // from std::exception.
        Log::Error(std::string("Scene lighting settings: ") + e.what());
        return nullptr;
    }
}

}  // namespace tako
