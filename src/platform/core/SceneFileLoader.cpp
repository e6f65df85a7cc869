/*
 * Turns JSON scenes and prefabs into live objects in two passes. The first walks the document,
 * creates objects and components, sets their simple members and queues their field lists; the
 * second, FillFields, writes the queued values, so a reference can name an object that comes later
 * in the document. Each use of a document gets a Scope that holds its ids and paths. Problems are
 * logged and counted while building goes on, and a single one makes the load fail. Scenes need a
 * world that is in the middle of a build; prefabs become templates kept in a cache until
 * ClearPrefabs.
 */
#include "platform/core/SceneFileLoader.h"

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Fields.h"
#include "platform/core/LayerMask.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/io/Json.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"

namespace tako {

namespace {

using JsonValue = nlohmann::json;

// Counted per entry across one load, prefab contents included. A prefab instance counts twice:
// once for its entry and once for the prefab's root.
constexpr int MaxObjects = 100000;
constexpr int MaxPrefabDepth = 16;
constexpr int MaxReportedErrors = 50;

// Makes "props/box.json" and "props/box" the same cache key. A bare ".json" is left as it is,
// because the path must be longer than the suffix.
std::string StripJson(std::string_view path) {
    if (path.size() > 5 && path.substr(path.size() - 5) == ".json") {
        path = path.substr(0, path.size() - 5);
    }
    return std::string(path);
}

const char* JsonTypeName(const JsonValue& v) {
    switch (v.type()) {
        case JsonValue::value_t::null: return "null";
        case JsonValue::value_t::boolean: return "a boolean";
        case JsonValue::value_t::number_integer:
        case JsonValue::value_t::number_unsigned:
        case JsonValue::value_t::number_float: return "a number";
        case JsonValue::value_t::string: return "a string";
        case JsonValue::value_t::array: return "an array";
        case JsonValue::value_t::object: return "an object";
        default: return "an unusable value";
    }
}

// One use of one document. Instancing the same prefab twice makes two scopes, so their equal ids
// and paths don't collide. The outer link leads to the document that placed the prefab.
struct Scope {
    std::string file;
    SceneObject* root = nullptr;  // prefab instance root; null for the scene itself
    Scope* outer = nullptr;
    std::map<std::string, EngineObject*, std::less<>> ids;
    // Paths inside a prefab instance as the prefab authored them (before overrides rename anything).
    std::map<std::string, SceneObject*, std::less<>> paths;
};

// Goes depth first from the root, whose own path is empty; a grandchild gets a path such as
// "Arm/Hand". When siblings share a name, emplace keeps the first one met, so the path leads to
// that one.
void IndexPaths(SceneObject& object, const std::string& path, std::map<std::string, SceneObject*, std::less<>>& out) {
    out.emplace(path, &object);
    for (SceneObject* child : object.Children()) {
        IndexPaths(*child, path.empty() ? child->Name() : path + "/" + child->Name(), out);
    }
}

// A field list to fill once every object exists.
struct FieldJob {
    // The job holds raw pointers into the component, the parsed document and the scope, so all
    // three must outlive FillFields. The Loader owns prefab documents and scopes; a scene's
    // document belongs to the caller of Run.
    void* owner;
    const std::vector<FieldInfo>* fields;
    const JsonValue* values;
    std::string where;
    Scope* scope;
    bool isTransform;
};

class Loader {
public:
    // With templates set, an object without a parent is made through CreateTemplate; its children
    // still go through the ordinary Create with a parent.
    explicit Loader(bool templates) : _templates(templates) {}

    // Returns true when nothing was reported. After an error in an entry the remaining ones are
    // still built and filled, so one load can report many mistakes; the objects made so far are
    // not removed here.
    bool Run(const JsonValue& document, const std::string& file) {
        Scope& scene = NewScope(file, nullptr, nullptr);
        if (!document.is_object()) {
            Error(scene, "", "the document must be an object with an \"objects\" array");
            return false;
        }
        for (auto it = document.begin(); it != document.end(); ++it) {
            if (it.key() != "objects") {
                Error(scene, "", "unknown member \"" + it.key() + "\"");
            }
        }
        const auto objects = document.find("objects");
        if (objects == document.end() || !objects->is_array()) {
            Error(scene, "", "the document must be an object with an \"objects\" array");
            return false;
        }
        for (const JsonValue& o : *objects) {
            if (SceneObject* root = BuildObject(o, nullptr, scene, "", 0)) {
                _sceneRoots.push_back(root);
            }
        }
        FillFields();
        return _errors == 0;
    }

    SceneObject* RunPrefab(const std::string& path) {
        Scope& scene = NewScope(path, nullptr, nullptr);
        SceneObject* root = BuildPrefabRoot(path, nullptr, scene, "", 0);
        if (root != nullptr) {
            // Recorded even when errors were counted, so that "/Name" paths can resolve and Prefab
            // can destroy what was built after a failure.
            _sceneRoots.push_back(root);
        }
        FillFields();
        return _errors == 0 ? root : nullptr;
    }

    const std::vector<SceneObject*>& Roots() const { return _sceneRoots; }

private:
    // Scopes sit behind unique_ptr because field jobs and inner scopes keep their addresses while
    // the vector grows.
    Scope& NewScope(std::string file, SceneObject* root, Scope* outer) {
        auto scope = std::make_unique<Scope>();
        scope->file = std::move(file);
        scope->root = root;
        scope->outer = outer;
        _scopes.push_back(std::move(scope));
        return *_scopes.back();
    }

    void Error(const Scope& scope, const std::string& where, const std::string& what) {
        // Errors 1 to 50 are logged, the 51st is replaced by the notice and later ones are only
        // counted. The count also decides the result of the load, so it must go up even when
        // nothing is printed.
        if (++_errors <= MaxReportedErrors) {
            Log::PlatformError(scope.file + (where.empty() ? "" : ": " + where) + ": " + what);
        } else if (_errors == MaxReportedErrors + 1) {
            Log::PlatformError(scope.file + ": more errors follow; not all are shown");
        }
    }

    static std::string ObjectWhere(const std::string& path) { return "object \"" + path + "\""; }

    static bool IsObjectKey(const std::string& key) {
        static const char* keys[] = {"name", "tag", "layer", "active", "id", "transform", "components", "children"};
        for (const char* k : keys) {
            if (key == k) {
                return true;
            }
        }
        return false;
    }

    // The type is needed before the object exists, since the transform is created together with
    // it. Faulty types are reported and replaced by the plain Transform so that building goes on;
    // a "transform" that is not an object is passed over here because ApplyMembers reports it.
    const TypeInfo* TransformTypeOf(const JsonValue& object, Scope& scope, const std::string& where) {
        const auto transform = object.find("transform");
        if (transform == object.end() || !transform->is_object()) {
            return &Transform::StaticTypeInfo();
        }
        const auto type = transform->find("type");
        if (type == transform->end()) {
            return &Transform::StaticTypeInfo();
        }
        if (!type->is_string()) {
            Error(scope, where, "transform \"type\" must be a string");
            return &Transform::StaticTypeInfo();
        }
        const TypeInfo* info = TypeRegistry::Find(type->get<std::string>());
        if (info == nullptr || !info->IsA(Transform::StaticTypeInfo()) || !info->CanCreate()) {
            Error(scope, where, "\"" + type->get<std::string>() + "\" is not a transform type");
            return &Transform::StaticTypeInfo();
        }
        return info;
    }

    // Returns null for an entry that is not an object, for one past the limit and for a failed
    // prefab. A missing name is reported, but the object is still built as "?" so that its members
    // and children get checked too.
    SceneObject* BuildObject(const JsonValue& j, SceneObject* parent, Scope& scope, const std::string& parentPath,
                             int prefabDepth) {
        if (!j.is_object()) {
            Error(scope, parentPath.empty() ? "objects" : ObjectWhere(parentPath) + ": children",
                  "an object entry must be a JSON object, not " + std::string(JsonTypeName(j)));
            return nullptr;
        }
        if (++_objectCount > MaxObjects) {
            // Reported once, at entry 100001; later entries are dropped without a message.
            if (_objectCount == MaxObjects + 1) {
                Error(scope, "", "more than " + std::to_string(MaxObjects) + " objects");
            }
            return nullptr;
        }
        if (j.contains("prefab")) {
            return BuildPrefabInstance(j, parent, scope, parentPath, prefabDepth);
        }
        std::string name = "?";
        const auto nameIt = j.find("name");
        if (nameIt == j.end() || !nameIt->is_string()) {
            Error(scope, parentPath.empty() ? "objects" : ObjectWhere(parentPath), "an object needs a \"name\" string");
        } else {
            name = nameIt->get<std::string>();
        }
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        const std::string where = ObjectWhere(path);
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!IsObjectKey(it.key())) {
                Error(scope, where, "unknown member \"" + it.key() + "\"");
            }
        }
        const TypeInfo* transformType = TransformTypeOf(j, scope, where);
        SceneObject& o = (parent == nullptr && _templates) ? SceneObject::CreateTemplate(name, transformType)
                                                           : SceneObject::Create(name, parent, *transformType);
        ApplyMembers(j, o, scope, path, prefabDepth, false);
        return &o;
    }

    // Members shared by objects, prefab instances and overrides. `addToExisting`: component entries may name
    // an existing component (overrides) instead of adding one.
    void ApplyMembers(const JsonValue& j, SceneObject& o, Scope& scope, const std::string& path, int prefabDepth,
                      bool overriding) {
        const std::string where = ObjectWhere(path);
        if (const auto it = j.find("tag"); it != j.end()) {
            if (it->is_string()) {
                o.SetTag(it->get<std::string>());
            } else {
                Error(scope, where, "\"tag\" must be a string");
            }
        }
        if (const auto it = j.find("layer"); it != j.end()) {
            // Stays -1 for anything unusable, such as 32, 2.5 or true, which leads to the one
            // error below. A name that NameToLayer maps to a negative number ends up there as
            // well.
            int layer = -1;
            if (it->is_number_integer()) {
                const auto v = it->get<long long>();
                layer = v >= 0 && v <= 31 ? static_cast<int>(v) : -1;
            } else if (it->is_string()) {
                layer = LayerMask::NameToLayer(it->get<std::string>());
            }
            if (layer < 0) {
                Error(scope, where, "\"layer\" must be a layer name or 0..31, not " + it->dump());
            } else {
                o.SetLayer(layer);
            }
        }
        if (const auto it = j.find("active"); it != j.end()) {
            if (it->is_boolean()) {
                o.SetActive(it->get<bool>());
            } else {
                Error(scope, where, "\"active\" must be true or false");
            }
        }
        if (const auto it = j.find("id"); it != j.end()) {
            RegisterId(*it, &o, scope, where);
        }
        if (const auto it = j.find("transform"); it != j.end()) {
            if (it->is_object()) {
                // Queued rather than written now, because values may refer to objects not built
                // yet. Jobs run in the order they are queued, which makes later sources win: for
                // one transform field the prefab's own value is written first, then the
                // instance's, then the override's.
                _jobs.push_back(FieldJob{OwnerPointer(o.GetTransform()), &o.GetTransform().GetTypeInfo().Fields(),
                                         &*it, where + ": transform", &scope, true});
            } else {
                Error(scope, where, "\"transform\" must be an object");
            }
        }
        if (const auto it = j.find("components"); it != j.end()) {
            if (!it->is_array()) {
                Error(scope, where, "\"components\" must be an array");
            } else {
                for (const JsonValue& c : *it) {
                    ApplyComponent(c, o, scope, where, overriding);
                }
            }
        }
        if (const auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) {
                Error(scope, where, "\"children\" must be an array");
            } else {
                for (const JsonValue& child : *it) {
                    BuildObject(child, &o, scope, path, prefabDepth);
                }
            }
        }
    }

    // Ids are unique per scope, not per scene. On a repeat the first holder keeps the id and the
    // second is reported.
    void RegisterId(const JsonValue& id, EngineObject* target, Scope& scope, const std::string& where) {
        if (!id.is_string() || id.get<std::string>().empty()) {
            Error(scope, where, "\"id\" must be a non-empty string");
            return;
        }
        const std::string key = id.get<std::string>();
        if (!scope.ids.emplace(key, target).second) {
            Error(scope, where, "the id \"" + key + "\" is used twice");
        }
    }

    // Either adds a component or, when overriding, finds one the prefab already has; the enabled,
    // id and fields members are then handled the same way for both.
    void ApplyComponent(const JsonValue& c, SceneObject& o, Scope& scope, const std::string& objectWhere,
                        bool overriding) {
        if (!c.is_object()) {
            Error(scope, objectWhere, "a component entry must be an object");
            return;
        }
        const auto typeIt = c.find("type");
        if (typeIt == c.end() || !typeIt->is_string()) {
            Error(scope, objectWhere, "a component needs a \"type\" string");
            return;
        }
        const std::string typeName = typeIt->get<std::string>();
        const std::string where = objectWhere + ": component " + typeName;
        for (auto it = c.begin(); it != c.end(); ++it) {
            const std::string& key = it.key();
            if (key != "type" && key != "enabled" && key != "id" && key != "fields" && !(overriding && key == "index")) {
                Error(scope, where, "unknown member \"" + key + "\"");
            }
        }
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (type == nullptr) {
            Error(scope, where, "unknown component type (is it registered?)");
            return;
        }
        // The transform already exists by now, made together with the object, so it can't be added
        // as a component.
        if (type->IsA(Transform::StaticTypeInfo())) {
            Error(scope, where, "the transform is set under \"transform\", not as a component");
            return;
        }
        Component* component = nullptr;
        if (overriding) {
            int index = 0;
            if (const auto it = c.find("index"); it != c.end()) {
                if (!it->is_number_integer() || it->get<long long>() < 0) {
                    Error(scope, where, "\"index\" must be a number from 0");
                    return;
                }
                // Limited to 1048576 before narrowing, so that a larger number cannot wrap into a
                // small valid index.
                index = static_cast<int>(std::min<long long>(it->get<long long>(), 1 << 20));
            }
            int seen = 0;
            for (int i = 0; i < o.ComponentCount() && component == nullptr; ++i) {
                // Counts the components that are of the type or derive from it, in order. With A,
                // B, A on the object, type A and index 1, the first A raises seen to 1 and the
                // second A matches. seen must not move on a component of another type, which the
                // short-circuit ensures.
                if (o.ComponentAt(i).GetTypeInfo().IsA(*type) && seen++ == index) {
                    component = &o.ComponentAt(i);
                }
            }
            if (component == nullptr) {
                Error(scope, where, "the prefab object has no such component to override");
                return;
            }
        } else {
            if (!type->CanCreate()) {
                Error(scope, where, "the type cannot be created (abstract)");
                return;
            }
            component = o.AddComponent(*type);
            if (component == nullptr) {
                Error(scope, where, "could not be added");
                return;
            }
        }
        if (const auto it = c.find("enabled"); it != c.end()) {
            if (it->is_boolean()) {
                component->SetEnabled(it->get<bool>());
            } else {
                Error(scope, where, "\"enabled\" must be true or false");
            }
        }
        if (const auto it = c.find("id"); it != c.end()) {
            RegisterId(*it, component, scope, where);
        }
        if (const auto it = c.find("fields"); it != c.end()) {
            if (it->is_object()) {
                // The field list comes from the component's real type, not the one named in the
                // file, so an override that names a base type can still set fields of the derived
                // one.
                _jobs.push_back(
                    FieldJob{OwnerPointer(*component), &component->GetTypeInfo().Fields(), &*it, where, &scope, false});
            } else {
                Error(scope, where, "\"fields\" must be an object");
            }
        }
    }

    // Parses a prefab once per Loader, keyed without the suffix. A failure is not stored, so
    // another instance that uses the path tries again and reports it at its own place.
    const JsonValue* LoadPrefabDocument(const std::string& path, Scope& scope, const std::string& where) {
        const std::string key = StripJson(path);
        if (auto it = _prefabDocs.find(key); it != _prefabDocs.end()) {
            return it->second.get();
        }
        try {
            const std::optional<std::string> text = Resources::LoadText(key);
            if (!text) {
                Error(scope, where, "prefab \"" + key + "\" not found");
                return nullptr;
            }
            auto doc = std::make_unique<JsonValue>(Json::Parse(*text, key + ".json"));
            // Taken before the move; the document itself stays at this address on the heap, where
            // field jobs point into it.
            const JsonValue* ptr = doc.get();
            _prefabDocs.emplace(key, std::move(doc));
            return ptr;
        } catch (const std::exception& e) {
            Error(scope, where, std::string("prefab unreadable: ") + e.what());
            return nullptr;
        }
    }

    // Builds the prefab's objects in a scope of their own, nested in the one that placed it. Error
    // paths start from parentPath, so messages name the position in the scene and not just in the
    // prefab.
    SceneObject* BuildPrefabRoot(const std::string& path, SceneObject* parent, Scope& outer,
                                 const std::string& parentPath, int prefabDepth, Scope** innerOut = nullptr) {
        const std::string where = parentPath.empty() ? "objects" : ObjectWhere(parentPath);
        // The depth rises by one with each prefab entered, so depths 0 to 15 are accepted. A
        // prefab that contains itself stops here rather than recursing without end.
        if (prefabDepth >= MaxPrefabDepth) {
            Error(outer, where, "prefabs nest deeper than " + std::to_string(MaxPrefabDepth) + " (a cycle?)");
            return nullptr;
        }
        const JsonValue* doc = LoadPrefabDocument(path, outer, where);
        if (doc == nullptr) {
            return nullptr;
        }
        const JsonValue* rootJson = doc;
        // The root may be wrapped in an "object" member or be the document itself.
        if (doc->is_object() && doc->contains("object")) {
            rootJson = &(*doc)["object"];
        }
        // Nested uses chain in messages, for example "props/lamp.json (in scenes/town.json)".
        Scope& inner = NewScope(StripJson(path) + ".json (in " + outer.file + ")", nullptr, &outer);
        SceneObject* root = BuildObject(*rootJson, parent, inner, parentPath, prefabDepth + 1);
        // The root can be set this late because FindPath needs it only once FillFields runs, after
        // all building is done.
        inner.root = root;
        if (root != nullptr) {
            // Indexed before the instance's own name and overrides are applied, so paths keep the
            // names written in the prefab.
            IndexPaths(*root, "", inner.paths);
        }
        if (innerOut != nullptr) {
            *innerOut = &inner;
        }
        return root;
    }

    // The order matters: the prefab is built first, then come the members on the instance entry,
    // then its overrides. The instance members belong to the placing document's scope, while
    // overrides are resolved in the prefab's scope. Components listed directly on the instance are
    // added as new ones; changing an existing one takes an override.
    SceneObject* BuildPrefabInstance(const JsonValue& j, SceneObject* parent, Scope& scope,
                                     const std::string& parentPath, int prefabDepth) {
        const std::string where = parentPath.empty() ? "objects" : ObjectWhere(parentPath);
        const auto prefab = j.find("prefab");
        if (!prefab->is_string()) {
            Error(scope, where, "\"prefab\" must be a content path string");
            return nullptr;
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!IsObjectKey(it.key()) && it.key() != "prefab" && it.key() != "overrides") {
                Error(scope, where, "unknown member \"" + it.key() + "\" of a prefab instance");
            }
        }
        Scope* instanceScope = nullptr;
        SceneObject* root =
            BuildPrefabRoot(prefab->get<std::string>(), parent, scope, parentPath, prefabDepth, &instanceScope);
        if (root == nullptr || instanceScope == nullptr) {
            return nullptr;
        }
        if (const auto it = j.find("name"); it != j.end()) {
            if (it->is_string()) {
                root->SetName(it->get<std::string>());
            } else {
                Error(scope, where, "\"name\" must be a string");
            }
        }
        // Uses the name after the change above, so messages show the instance as it is called in
        // the scene.
        const std::string path = parentPath.empty() ? root->Name() : parentPath + "/" + root->Name();
        ApplyMembers(j, *root, scope, path, prefabDepth, false);
        if (const auto it = j.find("overrides"); it != j.end()) {
            if (!it->is_array()) {
                Error(scope, ObjectWhere(path), "\"overrides\" must be an array");
            } else {
                for (const JsonValue& o : *it) {
                    ApplyOverride(o, *instanceScope, path);
                }
            }
        }
        return root;
    }

    // A missing or empty path means the prefab's root.
    void ApplyOverride(const JsonValue& o, Scope& scope, const std::string& rootPath) {
        const std::string where = ObjectWhere(rootPath) + ": overrides";
        if (!o.is_object()) {
            Error(scope, where, "an override must be an object");
            return;
        }
        std::string targetPath;
        if (const auto it = o.find("path"); it != o.end()) {
            if (!it->is_string()) {
                Error(scope, where, "\"path\" must be a string");
                return;
            }
            targetPath = it->get<std::string>();
        }
        for (auto it = o.begin(); it != o.end(); ++it) {
            const std::string& key = it.key();
            if (key != "path" && key != "name" && key != "tag" && key != "layer" && key != "active" &&
                key != "transform" && key != "components") {
                Error(scope, where, "unknown member \"" + key + "\" of an override");
            }
        }
        // The lookup uses authored names, so an override that renames "Arm" does not stop a later
        // one from addressing "Arm/Hand".
        const auto found = scope.paths.find(targetPath);
        if (found == scope.paths.end()) {
            Error(scope, where, "no object \"" + targetPath + "\" in the prefab");
            return;
        }
        SceneObject& object = *found->second;
        const std::string path = targetPath.empty() ? rootPath : rootPath + "/" + targetPath;
        if (const auto it = o.find("name"); it != o.end()) {
            if (it->is_string()) {
                object.SetName(it->get<std::string>());
            } else {
                Error(scope, ObjectWhere(path), "\"name\" must be a string");
            }
        }
        ApplyMembers(o, object, scope, path, 0, true);
    }

    // --- fields -------------------------------------------------------------------------------------------

    void FillFields() {
        // Queue order is what gives overrides the last word, so jobs must not be sorted or
        // grouped.
        for (std::size_t i = 0; i < _jobs.size(); ++i) {
            const FieldJob job = _jobs[i];
            SetFields(job.owner, *job.fields, *job.values, job.where, *job.scope, job.isTransform);
        }
        _jobs.clear();
    }

    // Serves both field jobs and nested struct values. Fields that the file leaves out are not
    // touched and keep what the object already holds.
    void SetFields(void* owner, const std::vector<FieldInfo>& fields, const JsonValue& values,
                   const std::string& where, Scope& scope, bool isTransform) {
        if (!values.is_object()) {
            Error(scope, where, "expected an object of fields, not " + std::string(JsonTypeName(values)));
            return;
        }
        // nlohmann::json stores object members sorted by key, so fields are written in that order
        // and not in file order.
        for (auto it = values.begin(); it != values.end(); ++it) {
            std::string key = it.key();
            if (isTransform) {
                if (key == "type") {
                    continue;
                }
                // Short names stand for the local fields. If a transform gives both
                // "localPosition" and "position", the second is written last and stays, because l
                // sorts before p.
                if (key == "position") {
                    key = "localPosition";
                } else if (key == "rotation") {
                    key = "localRotation";
                } else if (key == "scale") {
                    key = "localScale";
                }
            }
            const FieldInfo* field = nullptr;
            for (const FieldInfo& f : fields) {
                if (f.name == key) {
                    field = &f;
                    break;
                }
            }
            // Uses the key as written in the file, so the message names "position" even after it
            // was mapped to the local field.
            const std::string fieldWhere = where + ": field \"" + it.key() + "\"";
            if (field == nullptr) {
                std::string known;
                for (const FieldInfo& f : fields) {
                    known += (known.empty() ? "" : ", ") + f.name;
                }
                Error(scope, fieldWhere, "unknown field (known: " + (known.empty() ? "none" : known) + ")");
                continue;
            }
            const JsonValue& value = it.value();
            // The field is changed through its own modify function, which hands SetValue the
            // address to write to.
            field->modify(owner, [&](void* v) { SetValue(*field->type, field->enumNames, v, value, fieldWhere, scope); });
        }
    }

    // out may be partly written when this returns false, so callers use it only on true. That is
    // how a vector with one bad element leaves the whole field as it was.
    bool Numbers(const JsonValue& value, float* out, std::size_t count, const std::string& where, Scope& scope,
                 const char* what) {
        if (!value.is_array() || value.size() != count) {
            Error(scope, where, std::string("expected ") + what + " (an array of " + std::to_string(count) +
                                    " numbers), not " + JsonTypeName(value));
            return false;
        }
        for (std::size_t i = 0; i < count; ++i) {
            if (!value[i].is_number()) {
                Error(scope, where, std::string("expected ") + what + ": element " + std::to_string(i) +
                                        " is not a number");
                return false;
            }
            const double d = value[i].get<double>();
            // Checked as a double, since converting a value beyond float's range is undefined.
            // 1e39 is rejected here, the float limit being about 3.4e38.
            if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
                Error(scope, where, "number out of range");
                return false;
            }
            out[i] = static_cast<float>(d);
        }
        return true;
    }

    // v must point to storage of the type that Kind() names, as the casts are unchecked. A single
    // value of the wrong shape is reported and the target keeps what it had; a list is resized and
    // a struct filled member by member, so these can end up partly changed.
    void SetValue(const FieldType& type, const std::vector<std::string>& enumNames, void* v, const JsonValue& value,
                  const std::string& where, Scope& scope) {
        switch (type.Kind()) {
            case FieldKind::Bool:
                if (value.is_boolean()) {
                    *static_cast<bool*>(v) = value.get<bool>();
                } else {
                    Error(scope, where, "expected true or false, not " + std::string(JsonTypeName(value)));
                }
                return;
            case FieldKind::Int:
                // A number written as 3.0 counts as floating point and is refused, even though it
                // is whole.
                if (value.is_number_integer() && value.get<long long>() >= std::numeric_limits<int>::min() &&
                    value.get<long long>() <= std::numeric_limits<int>::max()) {
                    *static_cast<int*>(v) = static_cast<int>(value.get<long long>());
                } else {
                    Error(scope, where, "expected a whole number in int range, not " + value.dump());
                }
                return;
            case FieldKind::Float:
            case FieldKind::Double: {
                if (!value.is_number()) {
                    Error(scope, where, "expected a number, not " + std::string(JsonTypeName(value)));
                    return;
                }
                const double d = value.get<double>();
                // Only the float case needs a range check, because the number has already been
                // read as a double.
                if (type.Kind() == FieldKind::Double) {
                    *static_cast<double*>(v) = d;
                } else if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max()) {
                    *static_cast<float*>(v) = static_cast<float>(d);
                } else {
                    Error(scope, where, "number out of float range");
                }
                return;
            }
            case FieldKind::String:
                if (value.is_string()) {
                    *static_cast<std::string*>(v) = value.get<std::string>();
                } else {
                    Error(scope, where, "expected a string, not " + std::string(JsonTypeName(value)));
                }
                return;
            case FieldKind::Vec2: {
                float n[2];
                if (Numbers(value, n, 2, where, scope, "a Vec2")) {
                    *static_cast<Vec2*>(v) = Vec2(n[0], n[1]);
                }
                return;
            }
            case FieldKind::Vec3: {
                float n[3];
                if (Numbers(value, n, 3, where, scope, "a Vec3")) {
                    *static_cast<Vec3*>(v) = Vec3(n[0], n[1], n[2]);
                }
                return;
            }
            case FieldKind::Vec4: {
                float n[4];
                if (Numbers(value, n, 4, where, scope, "a Vec4")) {
                    *static_cast<Vec4*>(v) = Vec4(n[0], n[1], n[2], n[3]);
                }
                return;
            }
            case FieldKind::Quat: {
                float n[4];
                // Three numbers are Euler angles and four are x, y, z, w. Any other length falls
                // to the second call, whose message describes both forms.
                if (value.is_array() && value.size() == 3) {
                    if (Numbers(value, n, 3, where, scope, "Euler angles")) {
                        *static_cast<Quat*>(v) = Quat::Euler(n[0], n[1], n[2]);
                    }
                } else if (Numbers(value, n, 4, where, scope, "a rotation ([x,y,z,w] or Euler [x,y,z])")) {
                    *static_cast<Quat*>(v) = Quat(n[0], n[1], n[2], n[3]);
                }
                return;
            }
            case FieldKind::Color: {
                if (value.is_string()) {
                    Color c;
                    // Parsed into a local first, so a malformed string leaves the field unchanged.
                    if (Color::TryParseHex(value.get<std::string>().c_str(), c)) {
                        *static_cast<Color*>(v) = c;
                    } else {
                        Error(scope, where, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
                    }
                    return;
                }
                float n[4] = {0, 0, 0, 1};
                // Without a fourth number the colour is opaque: [1, 0, 0] gets alpha 1.
                if (value.is_array() && value.size() == 3) {
                    if (Numbers(value, n, 3, where, scope, "a colour")) {
                        *static_cast<Color*>(v) = Color(n[0], n[1], n[2], 1.0f);
                    }
                } else if (Numbers(value, n, 4, where, scope, "a colour ([r,g,b,a] or \"#RRGGBB\")")) {
                    *static_cast<Color*>(v) = Color(n[0], n[1], n[2], n[3]);
                }
                return;
            }
            case FieldKind::Enum: {
                if (value.is_number_integer() && value.get<long long>() >= std::numeric_limits<int>::min() &&
                    value.get<long long>() <= std::numeric_limits<int>::max()) {
                    // A number is stored as given, without being looked up among the names.
                    type.SetInt(v, static_cast<int>(value.get<long long>()));
                    return;
                }
                if (value.is_string()) {
                    for (std::size_t i = 0; i < enumNames.size(); ++i) {
                        if (enumNames[i] == value.get<std::string>()) {
                            // The position of the name is the stored value: the third name gives
                            // 2. enumNames must therefore list the values in order from 0.
                            type.SetInt(v, static_cast<int>(i));
                            return;
                        }
                    }
                    std::string known;
                    for (const std::string& n : enumNames) {
                        known += (known.empty() ? "" : ", ") + n;
                    }
                    Error(scope, where, "unknown value \"" + value.get<std::string>() + "\"" +
                                            (known.empty() ? " (this enum takes numbers)" : " (values: " + known + ")"));
                    return;
                }
                Error(scope, where, "expected an enum value name or number, not " + std::string(JsonTypeName(value)));
                return;
            }
            case FieldKind::ObjectRef:
            case FieldKind::ComponentRef: SetReference(type, v, value, where, scope); return;
            case FieldKind::AssetRef: {
                // An explicit null clears the field, whereas leaving the key out keeps the current
                // asset.
                if (value.is_null()) {
                    type.SetAsset(v, nullptr);
                    return;
                }
                if (!value.is_string()) {
                    Error(scope, where, "expected an asset path string, not " + std::string(JsonTypeName(value)));
                    return;
                }
                Asset* asset = Assets::Load(value.get<std::string>());
                if (asset == nullptr) {
                    Error(scope, where, "asset \"" + value.get<std::string>() + "\" not found");
                } else if (!type.SetAsset(v, asset)) {
                    Error(scope, where, "asset \"" + value.get<std::string>() + "\" is not a " + type.TypeName());
                }
                return;
            }
            case FieldKind::List: {
                if (!value.is_array()) {
                    Error(scope, where, "expected an array, not " + std::string(JsonTypeName(value)));
                    return;
                }
                // The array also sets the list's length, so a shorter one drops the tail.
                // enumNames is handed down unchanged, which lets a list of enums accept names.
                type.Resize(v, value.size());
                for (std::size_t i = 0; i < value.size(); ++i) {
                    SetValue(*type.Element(), enumNames, type.At(v, i), value[i], where + "[" + std::to_string(i) + "]",
                             scope);
                }
                return;
            }
            case FieldKind::Struct:
                // Passes false for isTransform, so the short names for position, rotation and
                // scale don't apply inside a struct.
                SetFields(v, *type.StructFields(), value, where, scope, false);
                return;
        }
    }

    // In a prefab a plain path starts at the prefab's root and uses authored names; there an empty
    // path is the root itself. With a leading slash, or in the scene's own scope, it starts at the
    // scene roots and uses the names the objects have by now.
    SceneObject* FindPath(std::string_view path, Scope& scope) {
        const bool fromScene = !path.empty() && path.front() == '/';
        if (fromScene) {
            path.remove_prefix(1);
        }
        if (!fromScene && scope.root != nullptr) {
            const auto it = scope.paths.find(path);
            return it != scope.paths.end() && it->second->IsAlive() ? it->second : nullptr;
        }
        if (path.empty()) {
            return nullptr;
        }
        // "Town/Gate/Hinge" splits into the root name "Town" and "Gate/Hinge", which is searched
        // below it. Without a slash, slash is npos and head is the whole path.
        const std::size_t slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        for (SceneObject* root : _sceneRoots) {
            if (root->Name() != head) {
                continue;
            }
            if (slash == std::string_view::npos) {
                return root;
            }
            // No match below this root is not final: another root may have the same name, so the
            // loop goes on.
            if (Transform* t = root->GetTransform().Find(path.substr(slash + 1))) {
                return &t->Owner();
            }
        }
        return nullptr;
    }

    // Searches from the innermost scope outward, so an inner id hides an equal outer one. It does
    // not look into prefabs placed by the current document; overrides can reach a prefab's ids
    // because they carry its scope.
    EngineObject* FindId(const std::string& id, Scope& scope) {
        for (Scope* s = &scope; s != nullptr; s = s->outer) {
            if (auto it = s->ids.find(id); it != s->ids.end()) {
                return it->second;
            }
        }
        return nullptr;
    }

    // Accepts null, a path string, {"path": ...} or {"id": ...}. The contains tests come before
    // the lookups because operator[] on a const JSON object needs the key to be there.
    void SetReference(const FieldType& type, void* v, const JsonValue& value, const std::string& where, Scope& scope) {
        if (value.is_null()) {
            type.SetRef(v, nullptr);
            return;
        }
        EngineObject* target = nullptr;
        std::string described;
        if (value.is_string() || (value.is_object() && value.contains("path") && value["path"].is_string())) {
            const std::string path = value.is_string() ? value.get<std::string>() : value["path"].get<std::string>();
            described = "\"" + path + "\"";
            target = FindPath(path, scope);
        } else if (value.is_object() && value.contains("id") && value["id"].is_string()) {
            described = "id \"" + value["id"].get<std::string>() + "\"";
            target = FindId(value["id"].get<std::string>(), scope);
        } else {
            Error(scope, where, "expected a reference (\"Path/To/Object\", {\"path\": ...} or {\"id\": ...}), not " +
                                    value.dump());
            return;
        }
        if (target == nullptr) {
            Error(scope, where, "no object " + described + " in the scene");
            return;
        }
        // A path gives a scene object, while the field may want one of its components, so the type
        // picks the fitting target. An id registered on a component skips this and goes straight
        // to SetRef, which can still refuse it.
        if (auto* object = dynamic_cast<SceneObject*>(target)) {
            EngineObject* resolved = type.FindTargetOn(*object);
            if (resolved == nullptr) {
                Error(scope, where, "object " + described + " has nothing a " + type.TypeName() + " can point at");
                return;
            }
            target = resolved;
        }
        if (!type.SetRef(v, target)) {
            Error(scope, where, described + " is not a " + type.TypeName());
        }
    }

    bool _templates;
    int _errors = 0;
    int _objectCount = 0;
    std::vector<std::unique_ptr<Scope>> _scopes;
    std::vector<FieldJob> _jobs;
    // Holds only the top-level objects of this load; paths from the scene start here.
    std::vector<SceneObject*> _sceneRoots;
    std::map<std::string, std::unique_ptr<JsonValue>, std::less<>> _prefabDocs;
};

// Shared by all loaders and filled by Prefab, which also copes with an entry whose object is gone.
std::map<std::string, Ref<SceneObject>, std::less<>>& PrefabCache() {
    static std::map<std::string, Ref<SceneObject>, std::less<>> cache;
    return cache;
}

}  // namespace

bool SceneFileLoader::HasScene(std::string_view name) const {
    try {
        return Resources::FindFile("scenes/" + std::string(name)).has_value();
    } catch (const std::exception&) {
        return false;  // no usable content folder
    }
}

// name is relative to the scenes folder and comes without the suffix: "town" is loaded as
// "scenes/town". The ".json" is added here only for messages and for the label given to
// BuildFromText.
bool SceneFileLoader::BuildScene(std::string_view name) {
    const std::string key = "scenes/" + std::string(name);
    std::optional<std::string> text;
    try {
        text = Resources::LoadText(key);
    } catch (const std::exception& e) {
        Log::PlatformError(key + ".json: " + e.what());
        return false;
    }
    if (!text) {
        Log::PlatformError(key + ".json: not found");
        return false;
    }
    return BuildFromText(*text, key + ".json");
}

bool SceneFileLoader::BuildFromText(std::string_view text, const std::string& file) {
    if (Engine::Instance().GetWorld().BuildTarget() == nullptr) {
        // Outside a build, every object would get its hooks as it is made, before its fields are filled.
        Log::PlatformError(file + ": scene files are built only while a scene loads");
        return false;
    }
    // Must outlive the loader's run, since queued field jobs point into it.
    JsonValue document;
    try {
        document = Json::Parse(text, file);
    } catch (const std::exception& e) {
        Log::PlatformError(e.what());
        return false;
    }
    Loader loader(false);
    return loader.Run(document, file);
}

// Returns the same template on repeated calls for as long as it exists. A failed build is not
// cached, so the next call starts over.
SceneObject* SceneFileLoader::Prefab(std::string_view path) {
    const std::string key = StripJson(path);
    auto& cache = PrefabCache();
    if (auto it = cache.find(key); it != cache.end()) {
        if (SceneObject* cached = it->second.Get()) {
            return cached;
        }
        // The stale entry has to go, because emplace below would keep an existing key instead of
        // replacing it.
        cache.erase(it);
    }
    Loader loader(true);
    SceneObject* root = loader.RunPrefab(key);
    if (root == nullptr) {
        // A root built with errors is destroyed rather than left behind half filled. If no root
        // was made, the list is empty.
        for (SceneObject* built : loader.Roots()) {
            Destroy(*built);
        }
        return nullptr;
    }
    cache.emplace(key, Ref<SceneObject>(root));
    return root;
}

// Destroys the templates first, while the cache still leads to them. A later Prefab call builds
// the prefab anew.
void SceneFileLoader::ClearPrefabs() {
    for (auto& [key, ref] : PrefabCache()) {
        Destroy(ref.Get());
    }
    PrefabCache().clear();
}

}  // namespace tako
