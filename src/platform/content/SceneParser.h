#pragma once

// Turns scene and prefab files into a SceneSpec, expanding prefab instances with their overrides. Internal to
// the content module.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/SceneLoader.h"
#include "platform/content/SceneSpec.h"

namespace tako {

class SceneParser {
public:
    SceneParser(SceneLoader::PrefabReader prefabs, SceneLimits limits)
        : _prefabs(std::move(prefabs)), _limits(limits) {}

    // {"objects": [...]}. Throws SceneError.
    std::unique_ptr<SceneSpec> ParseScene(std::string_view text, const std::string& file);
    // One prefab as a spec with a single root. Throws SceneError.
    std::unique_ptr<SceneSpec> ParsePrefab(const std::string& name);

private:
    struct Where {
        const FileScope* scope;
        const ObjectSpec* object;
        std::string pointer;
    };

    // pointer is the place of json within scope's file, and parent is null for a root. The caller
    // has to store the result in Children or Roots.
    std::unique_ptr<ObjectSpec> ParseObject(const JsonValue& json, const std::string& pointer, FileScope& scope,
                                            ObjectSpec* parent);
    std::unique_ptr<ObjectSpec> ParseInstance(const JsonValue& json, const std::string& pointer, FileScope& scope,
                                              ObjectSpec* parent);
    // name/tag/layer/active/transform/transform kinds of an object or an override, as far as given.
    void ApplyObjectKeys(const JsonValue& json, const std::string& pointer, FileScope& scope, ObjectSpec& object,
                         bool isOverride = false);
    void ParseComponents(const JsonValue& json, const std::string& pointer, FileScope& scope, ObjectSpec& object);
    void ParseChildren(const JsonValue& json, const std::string& pointer, FileScope& scope, ObjectSpec& object);
    void ApplyOverride(const JsonValue& json, const std::string& pointer, FileScope& scope, ObjectSpec& root);
    void ReadFields(const JsonValue& json, const std::string& pointer, const FileScope& scope, const ObjectSpec& object,
                    const TypeInfo& type, std::vector<FieldSpec>& fields);
    void RegisterId(const JsonValue& json, const std::string& pointer, FileScope& scope, const ObjectSpec& object,
                    IdTarget target);
    void SetTransformType(const TypeInfo& type, const std::string& pointer, const FileScope& scope, ObjectSpec& object);
    void Count(const std::string& pointer, const FileScope& scope, const ObjectSpec* object);
    const JsonValue& PrefabDocument(const std::string& name, const std::string& pointer, const FileScope& scope,
                                    const ObjectSpec* object);
    FileScope& NewScope(std::string file);

    // Does not return, so the checks in the parsing methods need no else branch. component and
    // field stay empty where the problem does not concern one.
    [[noreturn]] static void Fail(const FileScope& scope, const ObjectSpec* object, const std::string& pointer,
                                  const std::string& message, const std::string& component = {},
                                  const std::string& field = {});

    // The JSON of a prefab instance's prefab: a scene's own prefab ("#Name", only from the scene file and its own
    // prefabs) or a prefab file. Sets the file and JSON pointer that the prefab's errors name.
    const JsonValue& InstancePrefab(const std::string& name, const std::string& pointer, const FileScope& scope,
                                    const ObjectSpec* object, std::string& file, std::string& base);

    // A prefab as its first instance came out of its JSON: the tree, the scopes made for it (its own first) and
    // what it counts toward the limits.
    struct ExpandedPrefab {
        std::unique_ptr<ObjectSpec> root;
        std::vector<std::unique_ptr<FileScope>> scopes;
        int entities = 0;
        int nesting = 0;  // prefab levels, itself included
    };
    std::unique_ptr<ObjectSpec> ExpandPrefab(const std::string& name, const JsonValue& doc, const std::string& file,
                                             const std::string& base, const std::string& pointer, const FileScope& scope,
                                             ObjectSpec* parent);
    std::unique_ptr<ObjectSpec> CopyExpanded(const ExpandedPrefab& kept, ObjectSpec* parent);
    // A copy of a tree whose scopes (and every scope made inside it) are `scopes`: those are copied into `made`,
    // and ids, anchors, parents and field scopes point into the copy.
    static std::unique_ptr<ObjectSpec> CopyTree(const ObjectSpec& from, const std::vector<const FileScope*>& scopes,
                                                ObjectSpec* parent, std::vector<std::unique_ptr<FileScope>>& made);

    SceneLoader::PrefabReader _prefabs;
    SceneLimits _limits;
    std::string _sceneFile;                     // the scene being parsed (empty for a lone prefab)
    const JsonValue* _scenePrefabs = nullptr;  // its "prefabs" object, if any
    SceneSpec* _spec = nullptr;
    std::vector<std::string> _prefabStack;
    std::map<std::string, std::shared_ptr<JsonValue>> _prefabCache;
    std::map<std::string, ExpandedPrefab> _expanded;
    int _deepest = 0;  // the deepest prefab nesting reached while a prefab is expanded
};

// The prefab name of "prefabs/Crate", "prefabs/Crate.json" or "Crate": "Crate".
std::string PrefabName(std::string_view reference);

}  // namespace tako
