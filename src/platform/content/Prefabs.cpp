/*
 * Keeps one template object per prefab in a process-wide map; both Instantiate overloads get it
 * through Template and clone it, so a file that built once is parsed again only when its template
 * is gone.
 */
#include "platform/content/Prefabs.h"

#include <map>
#include <string>

#include "platform/content/SceneLoader.h"
#include "platform/content/SceneParser.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace tako {

namespace {
std::map<std::string, Ref<SceneObject>, std::less<>>& Cache() {
    static std::map<std::string, Ref<SceneObject>, std::less<>> cache;
    return cache;
}
}  // namespace

SceneObject* Prefabs::Template(std::string_view name) {
    const std::string key = PrefabName(name);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) {
        // A cached Ref can come back null once its template is destroyed; the stale entry is then
        // dropped and the prefab built again.
        if (SceneObject* cached = it->second.Get()) return cached;
        cache.erase(it);
    }
    SceneLoadResult result = SceneLoader::BuildPrefabTemplate(key);
    // Failures are not cached, so the next call tries the file again.
    if (!result.Ok || result.Roots.empty()) return nullptr;
    cache[key] = Ref<SceneObject>(result.Roots.front());
    return result.Roots.front();
}

SceneObject* Prefabs::Instantiate(std::string_view name, SceneObject* parent) {
    SceneObject* prefab = Template(name);
    return prefab == nullptr ? nullptr : &CloneObject(*prefab, parent);
}

SceneObject* Prefabs::Instantiate(std::string_view name, Vec3 position, Quat rotation, SceneObject* parent) {
    SceneObject* prefab = Template(name);
    return prefab == nullptr ? nullptr : &CloneObject(*prefab, position, rotation, parent);
}

void Prefabs::Clear() {
    for (auto& [name, ref] : Cache()) {
        if (SceneObject* o = ref.Get()) Destroy(o);
    }
    Cache().clear();
}

}  // namespace tako
