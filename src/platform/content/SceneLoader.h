#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/SceneError.h"

namespace tako {

class SceneObject;

// Limits for scene and prefab files, which may come from outside the build.
struct SceneLimits {
    std::size_t MaxBytes = 8u << 20;  // per file
    int MaxDepth = 64;                // JSON nesting per file
    int MaxEntities = 1000000;        // objects plus components after prefab expansion
    int MaxPrefabDepth = 16;          // prefab instances inside prefab instances
};

struct SceneLoadResult {
    bool Ok = false;
    std::vector<SceneObject*> Roots;  // the top-level objects made, in file order
    SceneProblem Problem;             // set when !Ok
};

// Builds object trees from scene files (format in content/README.md). Order: every object and component is
// created in hierarchy order (object, its components, its children), then every authored field is filled,
// plain values first and references after, all before any hook can run.
class SceneLoader {
public:
    // The text of prefab `name` ("Crate" for prefabs/Crate.json), or none when there is no such prefab.
    using PrefabReader = std::function<std::optional<std::string>(const std::string& name)>;
    // Reads prefabs from the content folder (Resources "prefabs/<name>").
    static PrefabReader ContentPrefabs();

    // Builds the scene in `text`; `file` names it in errors ("scenes/Sandbox.json"). With a parent the roots go
    // below it; otherwise they become roots of the scene being built (or of the active scene). A bad file logs
    // one platform error naming the file, object, component, field and JSON position; whatever was made under a
    // parent is destroyed again (the scene manager drops a scene being built on its own).
    static SceneLoadResult Build(std::string_view text, const std::string& file, SceneObject* parent = nullptr,
                                 const PrefabReader& prefabs = ContentPrefabs(), const SceneLimits& limits = {});
    // The same, building into the template holder (never active, never found): Prefabs keeps its copies there.
    static SceneLoadResult BuildPrefabTemplate(const std::string& name, const PrefabReader& prefabs = ContentPrefabs(),
                                               const SceneLimits& limits = {});
    // Parses and expands without making objects (every check that needs no object: syntax, keys, types, field
    // names, layers, local ids, prefabs). Used by the fuzz target.
    static std::optional<SceneProblem> Validate(std::string_view text, const std::string& file,
                                                const PrefabReader& prefabs = {}, const SceneLimits& limits = {});
};

}  // namespace tako
