#pragma once

// The loader's in-memory form of a scene: every object with its components and field values, prefab instances
// already expanded and overridden. Internal to the content module (it brings in nlohmann/json).

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace tako {

class Component;
class SceneObject;
class TypeInfo;
struct FileScope;
struct ObjectSpec;

using JsonValue = nlohmann::ordered_json;

struct FieldSpec {
    std::string Name;
    const JsonValue* Value = nullptr;  // inside one of the parsed scene documents
    const FileScope* Scope = nullptr;  // the file the value was written in (references resolve there)
    std::string Pointer;
    bool HoldsReference = false;  // filled after every plain value
};

struct ComponentSpec {
    const TypeInfo* Type = nullptr;
    bool Enabled = true;
    std::vector<FieldSpec> Fields;
    std::string Pointer;
    Component* Built = nullptr;
};

struct ObjectSpec {
    std::string Name;
    std::string Tag = "Untagged";
    int Layer = 0;
    bool Active = true;
    std::optional<Vec3> Position;
    std::optional<Quat> Rotation;
    std::optional<Vec3> Scale;
    const TypeInfo* TransformType = nullptr;  // null: a plain Transform
    std::vector<FieldSpec> TransformFields;
    std::vector<std::unique_ptr<ComponentSpec>> Components;
    std::vector<std::unique_ptr<ObjectSpec>> Children;
    ObjectSpec* Parent = nullptr;
    const FileScope* Scope = nullptr;
    std::string Pointer;
    SceneObject* Built = nullptr;
};

// What a local id names: an object, one of its components, or its transform.
struct IdTarget {
    ObjectSpec* Object = nullptr;
    ComponentSpec* Component = nullptr;
    bool Transform = false;
};

// One file as instantiated: a scene, or one instance of a prefab. Local ids and paths resolve per scope.
struct FileScope {
    std::string File;
    ObjectSpec* Anchor = nullptr;                            // a prefab's root; paths start below it
    std::vector<std::unique_ptr<ObjectSpec>>* Roots = nullptr;  // a scene's roots; paths start at them
    std::map<std::string, IdTarget, std::less<>> Ids;
};

struct SceneSpec {
    std::vector<std::shared_ptr<const JsonValue>> Documents;  // the parsed files the field values point into
    std::vector<std::unique_ptr<FileScope>> Scopes;
    std::vector<std::unique_ptr<ObjectSpec>> Roots;
    int EntityCount = 0;
};

// The object `path` names below `from` ("A/B": a child A, then its child B), children tried in sibling order with
// backtracking; "" is `from` itself.
ObjectSpec* FindSpecBelow(ObjectSpec& from, std::string_view path);
// "Root/Child/Sub" of an object in the expanded tree.
std::string SpecPath(const ObjectSpec* object);
// A JSON pointer segment (escapes '~' and '/').
std::string PointerSegment(const std::string& key);
// "a string", "an array", ... for messages.
std::string JsonKindName(const JsonValue& value);

}  // namespace tako
