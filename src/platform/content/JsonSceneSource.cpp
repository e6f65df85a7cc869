/*
 * Answers requests for a scene by name: HasScene only looks for the file, while BuildScene loads
 * its text and hands it to SceneLoader, and failures come back as false rather than as exceptions
 * from Resources.
 */
#include "platform/content/JsonSceneSource.h"

#include <optional>
#include <string>

#include "platform/content/SceneLoader.h"
#include "platform/core/Scenes.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"

namespace tako {

namespace {
// Keeps a name below scenes/: an empty name, a leading slash or ".." anywhere is refused, so even
// "a..b" fails.
bool ValidName(std::string_view name) {
    return !name.empty() && name.find("..") == std::string_view::npos && name.front() != '/';
}
}  // namespace

JsonSceneSource& JsonSceneSource::Instance() {
    static JsonSceneSource source;
    return source;
}

void JsonSceneSource::Install() { Scenes::AddSource(Instance()); }

bool JsonSceneSource::HasScene(std::string_view name) const {
    if (!ValidName(name)) return false;
    try {
        return Resources::FindFile("scenes/" + std::string(name)).has_value();
    } catch (const ResourceError&) {
        return false;
    }
}

bool JsonSceneSource::BuildScene(std::string_view name) {
    const std::string file = "scenes/" + std::string(name) + ".json";
    std::optional<std::string> text;
    try {
        // A refused name leaves text empty, so it is reported below like a missing file.
        if (ValidName(name)) text = Resources::LoadText("scenes/" + std::string(name));
    } catch (const ResourceError& e) {
        Log::PlatformError(file + ": " + e.what());
        return false;
    }
    if (!text) {
        Log::PlatformError(file + ": no such scene file");
        return false;
    }
    return SceneLoader::Build(*text, file).Ok;
}

}  // namespace tako
