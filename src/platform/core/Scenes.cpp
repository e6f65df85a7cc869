/*
 * Gives game code a static front to the scene state held by World: the build list, registered
 * builders, content sources and pending loads. Nothing is stored here. A build list is read from
 * JSON, checked in full and installed in one step, and its positions then serve as build indices.
 * A load by index becomes a load by name, which is resolved and checked before World is asked to
 * queue it. Failures are logged and reported by return value, with a stand-by load object in place
 * of a null.
 */
#include "platform/core/Scenes.h"

#include <algorithm>

#include "platform/core/SceneSource.h"
#include "platform/core/World.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"

namespace tako {

namespace {
World& W() { return Engine::Instance().GetWorld(); }
}  // namespace

int Scenes::BuildCount() { return static_cast<int>(W().buildList.size()); }

// The path is composed from the name without looking for the file: with the list {"Menu",
// "Level1"}, index 1 gives "scenes/Level1.json" and index 2 an empty string.
std::string Scenes::PathByBuildIndex(int index) {
    const auto& list = W().buildList;
    if (index < 0 || index >= static_cast<int>(list.size())) {
        return {};
    }
    return "scenes/" + list[static_cast<std::size_t>(index)] + ".json";
}

int Scenes::BuildIndexOf(std::string_view name) {
    const auto& list = W().buildList;
    auto it = std::find(list.begin(), list.end(), name);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

const std::vector<std::string>& Scenes::BuildList() { return W().buildList; }

bool Scenes::IsPlaceholder(std::string_view name) {
    const auto& placeholders = W().placeholderScenes;
    return std::find(placeholders.begin(), placeholders.end(), name) != placeholders.end();
}

// Both lists are replaced, not merged. Names are not checked for duplicates here; LoadBuildList
// does that before it calls this.
void Scenes::SetBuildList(std::vector<std::string> names, std::vector<std::string> placeholders) {
    W().buildList = std::move(names);
    W().placeholderScenes = std::move(placeholders);
}

bool Scenes::LoadBuildList(const std::filesystem::path& file) {
    const std::string where = "Build list " + file.string();
    std::string text;
    // Read and parse exceptions end here as a logged error and false, so callers need no handler
    // for them.
    try {
        text = Files::ReadAllText(file);
    } catch (const std::exception& e) {
        Log::PlatformError(where + ": cannot be read (" + e.what() + ")");
        return false;
    }
    nlohmann::json doc;
    try {
        doc = Json::Parse(text, file.string());
    } catch (const std::exception& e) {
        Log::PlatformError(where + ": " + e.what());
        return false;
    }
    // The order matters: `doc["scenes"]` throws on a non-object such as an array and would insert
    // a null member if the key were missing, so both cases are ruled out first.
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
        Log::PlatformError(where + ": needs an object with a \"scenes\" array");
        return false;
    }
    std::vector<std::string> names;
    std::vector<std::string> placeholders;
    const auto& scenes = doc["scenes"];
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const auto& entry = scenes[i];
        // Stays empty when neither accepted form matches, which makes the check below reject
        // malformed entries and empty names alike.
        std::string name;
        if (entry.is_string()) {
            name = entry.get<std::string>();
        } else if (entry.is_object() && entry.contains("name") && entry["name"].is_string()) {
            name = entry["name"].get<std::string>();
            const auto placeholder = entry.find("placeholder");
            // Only a boolean true counts; an entry with "placeholder": 1 is still listed, but as
            // an ordinary scene.
            if (placeholder != entry.end() && placeholder->is_boolean() && placeholder->get<bool>()) {
                placeholders.push_back(name);
            }
        }
        if (name.empty()) {
            Log::PlatformError(where + ": entry " + std::to_string(i) +
                               " is neither a scene name nor an object with a \"name\"");
            return false;
        }
        // A repeated name would take up a build index that BuildIndexOf could never return, as it
        // stops at the first match.
        if (std::find(names.begin(), names.end(), name) != names.end()) {
            Log::PlatformError(where + ": scene \"" + name + "\" is listed twice");
            return false;
        }
        names.push_back(std::move(name));
    }
    // Reached only when every entry has passed, so a bad file leaves the previous build list in
    // force.
    SetBuildList(std::move(names), std::move(placeholders));
    return true;
}

bool Scenes::LoadBuildListFromContent() {
    std::filesystem::path file;
    try {
        file = Resources::ContentPath("build.json");
    } catch (const std::exception& e) {
        Log::PlatformError(std::string("Build list: ") + e.what());
        return false;
    }
    return LoadBuildList(file);
}

SceneInfo Scenes::Active() {
    const SceneData* scene = W().ActiveScene();
    return scene != nullptr ? scene->Info() : SceneInfo{};
}

int Scenes::LoadedCount() { return static_cast<int>(W().Loaded().size()); }

// A bad index gives a default SceneInfo, whose IsValid() is false, instead of an error.
SceneInfo Scenes::LoadedAt(int index) {
    const auto& loaded = W().Loaded();
    if (index < 0 || index >= static_cast<int>(loaded.size())) {
        return {};
    }
    return loaded[static_cast<std::size_t>(index)]->Info();
}

SceneInfo Scenes::Survivors() { return W().Survivors().Info(); }

SceneLoad& Scenes::LoadAsync(std::string_view name) {
    World& w = W();
    const std::string resolved = w.ResolveSceneName(name);
    // The existence check and the request both use the resolved name; the caller's own spelling
    // appears only in the error.
    if (resolved.empty() || !w.SceneExists(resolved)) {
        Log::PlatformError("Scene \"" + std::string(name) + "\" cannot be loaded: it is not in the build");
        return w.EmptyLoad();
    }
    return w.RequestLoad(resolved);
}

SceneLoad& Scenes::LoadAsync(int buildIndex) {
    World& w = W();
    // With three scenes, 0 to 2 pass and 3 is refused before the list is indexed. A valid index
    // still goes through the name overload, so the scene must also exist.
    if (buildIndex < 0 || buildIndex >= BuildCount()) {
        Log::PlatformError("Scene build index " + std::to_string(buildIndex) + " is out of range (" +
                           std::to_string(BuildCount()) + " scenes)");
        return w.EmptyLoad();
    }
    return LoadAsync(std::string_view(w.buildList[static_cast<std::size_t>(buildIndex)]));
}

// Returns without waiting for the load. A refused load still yields an object to set the flag on,
// so no null check is needed.
void Scenes::Load(std::string_view name) { LoadAsync(name).AllowActivation = true; }
void Scenes::Load(int buildIndex) { LoadAsync(buildIndex).AllowActivation = true; }

// Registering a name again replaces its earlier builder.
void Scenes::Register(std::string name, Builder builder) { W().builders.insert_or_assign(std::move(name), std::move(builder)); }

void Scenes::Unregister(std::string_view name) {
    auto& builders = W().builders;
    auto it = builders.find(name);
    if (it != builders.end()) {
        builders.erase(it);
    }
}

// Only the address is kept, so the source must stay alive until RemoveSource. Adding it twice has
// no effect, and the order of adding is preserved.
void Scenes::AddSource(SceneSource& source) {
    auto& sources = W().sources;
    if (std::find(sources.begin(), sources.end(), &source) == sources.end()) {
        sources.push_back(&source);
    }
}

void Scenes::RemoveSource(SceneSource& source) { std::erase(W().sources, &source); }

bool Scenes::Exists(std::string_view name) { return W().SceneExists(W().ResolveSceneName(name)); }

int Scenes::HeadlessLoadFrames() { return W().headlessLoadFrames; }
// Values below one are raised, so 0 and -5 both store 1.
void Scenes::SetHeadlessLoadFrames(int frames) { W().headlessLoadFrames = std::max(1, frames); }

}  // namespace tako
