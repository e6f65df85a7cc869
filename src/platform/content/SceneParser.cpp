/*
 * Turns the JSON text of a scene or prefab into a SceneSpec, a tree of plain specs for objects,
 * components and fields, without making a scene object. ParseScene and ParsePrefab set up the
 * shared parse state, then ParseObject and ParseInstance recurse through children and nested
 * prefabs. An instance first gets its prefab's expanded tree, then its own keys, id, overrides,
 * components and children, in that order. Field values stay in the JSON documents and are held by
 * address, so the spec shares ownership of those documents. The first fault throws SceneError and
 * ends the parse.
 */
#include "platform/content/SceneParser.h"

#include <algorithm>
#include <map>
#include <utility>
#include <initializer_list>

#include "platform/content/FieldReader.h"
#include "platform/content/TransformKinds.h"
#include "platform/core/Fields.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeInfo.h"
#include "platform/io/Json.h"

namespace tako {

namespace {

// Transform kind keys are not listed here; the places that check against these lists also ask
// TransformKinds::Find.
const std::initializer_list<std::string_view> ObjectKeys = {"name", "id", "tag", "layer", "active", "transform",
                                                            "components", "children", "prefab", "overrides"};
const std::initializer_list<std::string_view> ComponentKeys = {"type", "id", "enabled", "fields"};
// There is no "id", "prefab" or "overrides" here, so an override entry with one of those is
// rejected as an unknown key.
const std::initializer_list<std::string_view> OverrideKeys = {"path", "type", "index", "fields", "name", "tag",
                                                              "layer", "active", "transform", "components", "children"};

bool IsOneOf(std::string_view key, std::initializer_list<std::string_view> keys) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::string FileOfPrefab(const std::string& name) { return "prefabs/" + name + ".json"; }

}  // namespace

// Takes one name off the path per level and recurses; an empty path is the starting object itself,
// whose own name is not part of the path. Siblings may share a name: for "A/B" with two children
// "A", the second is tried when the first has no "B". A name that contains '/' cannot be matched,
// because the path is split there.
ObjectSpec* FindSpecBelow(ObjectSpec& from, std::string_view path) {
    if (path.empty()) return &from;
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (auto& child : from.Children) {
        if (child->Name == head) {
            if (ObjectSpec* found = FindSpecBelow(*child, rest)) return found;
        }
    }
    return nullptr;
}

// Walks up the Parent links and puts each name in front, so an object "Lid" under "Crate" under
// "Root" gives "Root/Crate/Lid". A null object gives an empty path, which is how faults outside
// any object are reported.
std::string SpecPath(const ObjectSpec* object) {
    std::string path;
    for (const ObjectSpec* o = object; o != nullptr; o = o->Parent) {
        path = path.empty() ? o->Name : o->Name + "/" + path;
    }
    return path;
}

// Escapes a key for use in a JSON pointer: "a/b~c" becomes "a~1b~0c". Working one character at a
// time keeps the '~' of a written escape from being escaped again.
std::string PointerSegment(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

std::string JsonKindName(const JsonValue& value) {
    switch (value.type()) {
        case JsonValue::value_t::null: return "null";
        case JsonValue::value_t::object: return "an object";
        case JsonValue::value_t::array: return "an array";
        case JsonValue::value_t::string: return "a string";
        case JsonValue::value_t::boolean: return "a bool";
        case JsonValue::value_t::binary: return "binary data";
        case JsonValue::value_t::discarded: return "nothing";
        // The kinds not listed above are the numeric ones: signed, unsigned and floating point.
        default: return "a number";
    }
}

// Brings the spellings of a reference down to one name: "prefabs/Crate.json", "Crate.json" and
// "Crate" all give "Crate". The caches and the cycle check compare these names, so they depend on
// this. Folders below "prefabs/" stay in the name.
std::string PrefabName(std::string_view reference) {
    std::string_view name = reference;
    if (name.substr(0, 8) == "prefabs/") name.remove_prefix(8);
    // The size must be above 5, so a bare ".json" is kept instead of becoming an empty name.
    if (name.size() > 5 && name.substr(name.size() - 5) == ".json") name.remove_suffix(5);
    return std::string(name);
}

// Does not return: it always throws. Callers rely on this and use a pointer or value straight
// after the check that calls Fail. The object path is built from the tree as it stands now, so it
// shows names already changed by an instance or override.
void SceneParser::Fail(const FileScope& scope, const ObjectSpec* object, const std::string& pointer,
                       const std::string& message, const std::string& component, const std::string& field) {
    SceneProblem p;
    p.File = scope.File;
    p.ObjectPath = SpecPath(object);
    p.Component = component;
    p.Field = field;
    // The root of a prefab file has an empty pointer, which is shown as "/".
    p.Pointer = pointer.empty() ? "/" : pointer;
    p.Message = message;
    throw SceneError(std::move(p));
}

// Scopes are held through unique_ptr, so the returned reference stays valid when the vector grows.
// Field specs, object specs and id tables keep such addresses.
FileScope& SceneParser::NewScope(std::string file) {
    auto scope = std::make_unique<FileScope>();
    scope->File = std::move(file);
    _spec->Scopes.push_back(std::move(scope));
    return *_spec->Scopes.back();
}

// Counts one object or component before its contents are parsed, so an oversized file stops early.
// With a limit of 1000000 the millionth entity passes and the next one fails. A transform entry is
// not counted, as it adds no component.
void SceneParser::Count(const std::string& pointer, const FileScope& scope, const ObjectSpec* object) {
    if (++_spec->EntityCount > _limits.MaxEntities) {
        Fail(scope, object, pointer,
             "more than " + std::to_string(_limits.MaxEntities) + " objects and components (prefabs included)");
    }
}

std::unique_ptr<SceneSpec> SceneParser::ParseScene(std::string_view text, const std::string& file) {
    auto spec = std::make_unique<SceneSpec>();
    _spec = spec.get();
    _sceneFile = file;
    // Kept expansions must not outlive one parse: their fields point into JSON owned by the
    // earlier spec, and a name such as "#Crate" can mean another prefab in another scene. The
    // prefab documents in _prefabCache do carry over.
    _expanded.clear();
    FileScope& scope = NewScope(file);
    scope.Roots = &spec->Roots;
    auto parsed = std::make_shared<JsonValue>();
    try {
        *parsed = Json::ParseOrdered(text, file, JsonLimits{_limits.MaxBytes, _limits.MaxDepth});
    } catch (const JsonError& e) {
        // No tree exists yet, so only the file and the parser's message can be given.
        SceneProblem p;
        p.File = file;
        p.Message = e.Message();
        throw SceneError(std::move(p));
    }
    // The spec shares ownership of the document because its field specs keep addresses of values
    // inside it.
    spec->Documents.push_back(parsed);
    const JsonValue& doc = *parsed;
    if (!doc.is_object()) Fail(scope, nullptr, "", "a scene file is an object {\"objects\": [...]}");
    for (const auto& [key, value] : doc.items()) {
        if (key != "objects" && key != "prefabs") Fail(scope, nullptr, "/" + PointerSegment(key), "unknown key \"" + key + "\"");
    }
    // The key is tested before it is read, since operator[] on a const JSON object requires the
    // key to exist. The same order is used throughout the parser.
    if (!doc.contains("objects") || !doc["objects"].is_array())
        Fail(scope, nullptr, "/objects", "\"objects\" must be an array of objects");
    if (doc.contains("prefabs")) {
        const JsonValue& prefabs = doc["prefabs"];
        if (!prefabs.is_object()) Fail(scope, nullptr, "/prefabs", "\"prefabs\" must be an object of named prefabs");
        for (const auto& [key, value] : prefabs.items()) {
            // Only the names are checked here. The body of a scene prefab is parsed when an object
            // first places it.
            if (key.empty() || key.find('/') != std::string::npos) {
                Fail(scope, nullptr, "/prefabs/" + PointerSegment(key), "a scene prefab needs a name without '/'");
            }
        }
        // Must be set before the objects are parsed, because they may place these prefabs as
        // "#name". It points into the document and is cleared once the roots are done.
        _scenePrefabs = &prefabs;
    }
    const JsonValue& objects = doc["objects"];
    for (std::size_t i = 0; i < objects.size(); ++i) {
        spec->Roots.push_back(ParseObject(objects[i], "/objects/" + std::to_string(i), scope, nullptr));
    }
    _spec = nullptr;
    _scenePrefabs = nullptr;
    return spec;
}

// Wraps the name in a made-up instance {"prefab": name}, so a prefab loaded by itself takes the
// same path as one placed in a scene, with the same cycle, depth and entity checks.
std::unique_ptr<SceneSpec> SceneParser::ParsePrefab(const std::string& name) {
    auto spec = std::make_unique<SceneSpec>();
    _spec = spec.get();
    // With no scene file set, InstancePrefab refuses every "#name" reference.
    _sceneFile.clear();
    _expanded.clear();
    FileScope& outer = NewScope(FileOfPrefab(name));
    outer.Roots = &spec->Roots;
    // This local object may go away on return: its one key yields no field spec, and the fields of
    // the result point into the prefab's own document.
    JsonValue instance = JsonValue::object();
    instance["prefab"] = name;
    spec->Roots.push_back(ParseInstance(instance, "", outer, nullptr));
    _spec = nullptr;
    return spec;
}

// Returns the parsed JSON of a prefab file, reading it at most once per parser. The reference
// points to the heap object behind the shared_ptr, so later additions to the cache do not move it.
const JsonValue& SceneParser::PrefabDocument(const std::string& name, const std::string& pointer,
                                             const FileScope& scope, const ObjectSpec* object) {
    auto it = _prefabCache.find(name);
    if (it != _prefabCache.end()) {
        // The document may have been cached by an earlier parse. The current spec must hold it
        // too, since its fields will point into it, but one entry per document is enough.
        if (std::find(_spec->Documents.begin(), _spec->Documents.end(), it->second) == _spec->Documents.end()) {
            _spec->Documents.push_back(it->second);
        }
        return *it->second;
    }
    std::optional<std::string> text;
    // Without a reader, or with an empty name, no text is fetched and the prefab is reported as
    // missing.
    if (_prefabs && !name.empty()) text = _prefabs(name);
    if (!text) Fail(scope, object, pointer, "missing prefab \"" + name + "\" (no " + FileOfPrefab(name) + ")");
    auto doc = std::make_shared<JsonValue>();
    try {
        *doc = Json::ParseOrdered(*text, FileOfPrefab(name), JsonLimits{_limits.MaxBytes, _limits.MaxDepth});
    } catch (const JsonError& e) {
        SceneProblem p;
        p.File = FileOfPrefab(name);
        p.Message = e.Message();
        throw SceneError(std::move(p));
    }
    _spec->Documents.push_back(doc);
    return *_prefabCache.emplace(name, std::move(doc)).first->second;
}

// Finds the JSON of a prefab from either source. `file` and `base` tell the caller where that JSON
// sits, so pointers in errors stay correct: "Crate" gives "prefabs/Crate.json" with an empty base,
// while "#Crate" gives the scene file with base "/prefabs/Crate".
const JsonValue& SceneParser::InstancePrefab(const std::string& name, const std::string& pointer,
                                            const FileScope& scope, const ObjectSpec* object, std::string& file,
                                            std::string& base) {
    if (!name.starts_with('#')) {
        file = FileOfPrefab(name);
        base.clear();
        return PrefabDocument(name, pointer, scope, object);
    }
    // A scene's own prefabs are seen from that scene only, not from the prefab files it places.
    const std::string local = name.substr(1);
    // The scope of a scene prefab carries the scene's file name, so scene prefabs may place one
    // another. A scope opened for a prefab file has a different name and fails here.
    if (_sceneFile.empty() || scope.File != _sceneFile) {
        Fail(scope, object, pointer, "\"" + name + "\" names a scene prefab, which only its scene file can place");
    }
    if (_scenePrefabs == nullptr || !_scenePrefabs->contains(local)) {
        Fail(scope, object, pointer, "no scene prefab \"" + local + "\" in \"prefabs\"");
    }
    file = _sceneFile;
    base = "/prefabs/" + PointerSegment(local);
    return (*_scenePrefabs)[local];
}

// Parses one entry of "objects" or "children", or the root of a prefab. Faults found before the
// spec exists are reported against the parent.
std::unique_ptr<ObjectSpec> SceneParser::ParseObject(const JsonValue& json, const std::string& pointer,
                                                     FileScope& scope, ObjectSpec* parent) {
    if (!json.is_object()) {
        Fail(scope, parent, pointer, "an object entry must be a JSON object, got " + JsonKindName(json));
    }
    // Comes before the name check, because an instance may leave out "name" and keep that of the
    // prefab root. A prefab root may be an instance itself, so one prefab can build on another.
    if (json.contains("prefab")) return ParseInstance(json, pointer, scope, parent);
    if (!json.contains("name") || !json["name"].is_string()) {
        Fail(scope, parent, pointer + "/name", "an object needs a \"name\" string");
    }
    auto object = std::make_unique<ObjectSpec>();
    object->Parent = parent;
    object->Scope = &scope;
    object->Pointer = pointer;
    object->Name = json["name"].get<std::string>();
    // Runs after the name is set so that a failure can show the object's path.
    Count(pointer, scope, object.get());
    if (json.contains("overrides")) Fail(scope, object.get(), pointer + "/overrides", "\"overrides\" needs a \"prefab\"");
    ApplyObjectKeys(json, pointer, scope, *object);
    if (json.contains("id")) RegisterId(json["id"], pointer + "/id", scope, *object, IdTarget{object.get(), nullptr, false});
    if (json.contains("components")) ParseComponents(json["components"], pointer + "/components", scope, *object);
    if (json.contains("children")) ParseChildren(json["children"], pointer + "/children", scope, *object);
    return object;
}

// Expands the prefab, then lays the instance's own content over it. Everything written in the
// instance uses the scope of the instancing file, while the content that came from the prefab
// keeps the prefab's scope. The instance adds nothing to the entity count itself; its root was
// counted with the prefab's content.
std::unique_ptr<ObjectSpec> SceneParser::ParseInstance(const JsonValue& json, const std::string& pointer,
                                                       FileScope& scope, ObjectSpec* parent) {
    const std::string prefabPointer = pointer + "/prefab";
    if (!json["prefab"].is_string()) Fail(scope, parent, prefabPointer, "\"prefab\" must be a prefab name");
    const std::string& reference = json["prefab"].get_ref<const std::string&>();
    // A "#name" keeps its '#', so a scene prefab "#Crate" and a prefab file "Crate" stay apart in
    // the stack and in the cache of expansions.
    const std::string name = reference.starts_with('#') ? reference : PrefabName(reference);
    // The stack holds the prefabs now being expanded. If A places B and B places A, the stack is
    // A, B and the message reads "A -> B -> A". Placing A twice side by side is no cycle, as it
    // has left the stack by then.
    if (std::find(_prefabStack.begin(), _prefabStack.end(), name) != _prefabStack.end()) {
        std::string chain;
        for (const std::string& p : _prefabStack) chain += p + " -> ";
        Fail(scope, parent, prefabPointer, "prefab cycle: " + chain + name);
    }
    // With a limit of 16, a stack of 15 still accepts one more prefab and a stack of 16 does not.
    if (static_cast<int>(_prefabStack.size()) >= _limits.MaxPrefabDepth) {
        Fail(scope, parent, prefabPointer, "prefabs nested deeper than " + std::to_string(_limits.MaxPrefabDepth));
    }
    std::string file;
    std::string base;
    const JsonValue& doc = InstancePrefab(name, prefabPointer, scope, parent, file, base);
    std::unique_ptr<ObjectSpec> root = ExpandPrefab(name, doc, file, base, prefabPointer, scope, parent);

    // The instance's own keys override the prefab root; values written here resolve in the instancing file.
    for (const auto& [key, value] : json.items()) {
        if (!IsOneOf(key, ObjectKeys) && TransformKinds::Find(key) == nullptr) {
            Fail(scope, root.get(), pointer + "/" + PointerSegment(key), "unknown key \"" + key + "\"");
        }
    }
    ApplyObjectKeys(json, pointer, scope, *root);
    // This id goes into the instancing file's table. If the prefab gave its root an id too, that
    // one stays in the prefab's table, so the object can be named from both sides.
    if (json.contains("id")) RegisterId(json["id"], pointer + "/id", scope, *root, IdTarget{root.get(), nullptr, false});
    // Overrides run before the instance's own components and children are added, so their "path"
    // and "index" do not see those additions. They run in file order and do see what earlier
    // overrides changed.
    if (json.contains("overrides")) {
        const JsonValue& overrides = json["overrides"];
        if (!overrides.is_array()) Fail(scope, root.get(), pointer + "/overrides", "\"overrides\" must be an array");
        for (std::size_t i = 0; i < overrides.size(); ++i) {
            ApplyOverride(overrides[i], pointer + "/overrides/" + std::to_string(i), scope, *root);
        }
    }
    if (json.contains("components")) ParseComponents(json["components"], pointer + "/components", scope, *root);
    if (json.contains("children")) ParseChildren(json["children"], pointer + "/children", scope, *root);
    return root;
}

// The first instance of a prefab is parsed from its JSON and kept as it came out (before the instance's own keys
// change it); every later instance is a copy of that tree with scopes, ids and parents of its own.
std::unique_ptr<ObjectSpec> SceneParser::ExpandPrefab(const std::string& name, const JsonValue& doc, const std::string& file,
                                                      const std::string& base, const std::string& pointer,
                                                      const FileScope& scope, ObjectSpec* parent) {
    // The number of prefabs around this one; this prefab is not on the stack yet.
    const int depth = static_cast<int>(_prefabStack.size());
    auto cached = _expanded.find(name);
    if (cached != _expanded.end()) {
        const ExpandedPrefab& kept = cached->second;
        // A copy skips the recursion that would check the depth, so the recorded nesting stands in
        // for it. At depth 14, a prefab with nesting 3 reaches level 17 and fails a limit of 16.
        if (depth + kept.nesting > _limits.MaxPrefabDepth) {
            Fail(scope, parent, pointer, "prefabs nested deeper than " + std::to_string(_limits.MaxPrefabDepth));
        }
        _deepest = std::max(_deepest, depth + kept.nesting);
        // Adds the whole tree at once, nested prefabs included, and checks the limit before the
        // copy is made.
        _spec->EntityCount += kept.entities;
        if (_spec->EntityCount > _limits.MaxEntities) {
            Fail(scope, parent, pointer,
                 "more than " + std::to_string(_limits.MaxEntities) + " objects and components (prefabs included)");
        }
        return CopyExpanded(kept, parent);
    }
    const std::size_t firstScope = _spec->Scopes.size();
    const int entitiesBefore = _spec->EntityCount;
    const int deepestBefore = _deepest;
    // Follows the deepest level reached while this prefab expands. If A at depth 0 places B, A
    // sets it to 1 and B raises it to 2, so B is kept with nesting 1 and A with nesting 2. The
    // outer value is merged back afterwards, so that an enclosing prefab sees the larger of the
    // two.
    _deepest = depth + 1;
    FileScope& inner = NewScope(file);
    _prefabStack.push_back(name);
    // The real parent is passed in, so an error inside the prefab shows the full path from the
    // scene root.
    std::unique_ptr<ObjectSpec> root = ParseObject(doc, base, inner, parent);
    _prefabStack.pop_back();
    inner.Anchor = root.get();
    ExpandedPrefab kept;
    kept.entities = _spec->EntityCount - entitiesBefore;
    kept.nesting = _deepest - depth;
    _deepest = std::max(deepestBefore, _deepest);
    std::vector<const FileScope*> scopes;
    // Scopes are only appended, so those from firstScope on are this prefab's own scope and those
    // of the instances nested in it. All of them must be copied along with the tree.
    for (std::size_t i = firstScope; i < _spec->Scopes.size(); ++i) scopes.push_back(_spec->Scopes[i].get());
    // Has to happen before returning, because ParseInstance goes on to change `root`. The kept
    // tree has no parent and owns its scopes.
    kept.root = CopyTree(*root, scopes, nullptr, kept.scopes);
    // The name cannot have been added in the meantime: placing the same prefab inside itself is
    // rejected as a cycle.
    _expanded.emplace(name, std::move(kept));
    return root;
}

// Copies the kept tree below `parent` and hands the new scopes to the spec. Moving the unique_ptrs
// leaves the scopes at their addresses, so pointers from the new tree still hold.
std::unique_ptr<ObjectSpec> SceneParser::CopyExpanded(const ExpandedPrefab& kept, ObjectSpec* parent) {
    std::vector<const FileScope*> scopes;
    for (const auto& s : kept.scopes) scopes.push_back(s.get());
    std::vector<std::unique_ptr<FileScope>> made;
    std::unique_ptr<ObjectSpec> root = CopyTree(*kept.root, scopes, parent, made);
    for (auto& s : made) _spec->Scopes.push_back(std::move(s));
    return root;
}

namespace {

// What a copy of a tree made: each original's copy, found by a scan (a prefab's tree is small).
struct TreeCopy {
    std::vector<std::pair<const FileScope*, FileScope*>> scopes;
    std::vector<std::pair<const ObjectSpec*, ObjectSpec*>> objects;
    std::vector<std::pair<const ComponentSpec*, ComponentSpec*>> components;

    template <class T>
    static T* Of(const std::vector<std::pair<const T*, T*>>& copies, const T* original) {
        for (const auto& [from, to] : copies) {
            if (from == original) return to;
        }
        return nullptr;
    }
    // A scope outside the copied set is returned unchanged, so the copy then shares it.
    const FileScope* Scope(const FileScope* original) const {
        FileScope* copy = Of(scopes, original);
        return copy != nullptr ? copy : original;
    }
    // Copied fields still point at the same JSON values; only the scope is swapped, so that
    // references resolve among the ids of the new copy.
    std::vector<FieldSpec> Fields(const std::vector<FieldSpec>& original) const {
        std::vector<FieldSpec> fields = original;
        for (FieldSpec& f : fields) f.Scope = Scope(f.Scope);
        return fields;
    }
    // Copies one object with its components and children and notes each original with its copy.
    // CopyTree needs those pairs to redirect anchors and ids.
    std::unique_ptr<ObjectSpec> Object(const ObjectSpec& o, ObjectSpec* parent) {
        auto c = std::make_unique<ObjectSpec>();
        c->Name = o.Name;
        c->Tag = o.Tag;
        c->Layer = o.Layer;
        c->Active = o.Active;
        c->Position = o.Position;
        c->Rotation = o.Rotation;
        c->Scale = o.Scale;
        c->TransformType = o.TransformType;
        c->TransformFields = Fields(o.TransformFields);
        c->Parent = parent;
        c->Scope = Scope(o.Scope);
        c->Pointer = o.Pointer;
        objects.emplace_back(&o, c.get());
        c->Components.reserve(o.Components.size());
        for (const auto& component : o.Components) {
            auto copy = std::make_unique<ComponentSpec>();
            copy->Type = component->Type;
            copy->Enabled = component->Enabled;
            copy->Fields = Fields(component->Fields);
            copy->Pointer = component->Pointer;
            components.emplace_back(component.get(), copy.get());
            c->Components.push_back(std::move(copy));
        }
        c->Children.reserve(o.Children.size());
        for (const auto& child : o.Children) c->Children.push_back(Object(*child, c.get()));
        return c;
    }
};

}  // namespace

std::unique_ptr<ObjectSpec> SceneParser::CopyTree(const ObjectSpec& from, const std::vector<const FileScope*>& scopes,
                                                  ObjectSpec* parent, std::vector<std::unique_ptr<FileScope>>& made) {
    TreeCopy copy;
    copy.scopes.reserve(scopes.size());
    // The new scopes are made first with only a file name, because copying the objects looks them
    // up.
    for (const FileScope* s : scopes) {
        auto scope = std::make_unique<FileScope>();
        scope->File = s->File;
        copy.scopes.emplace_back(s, scope.get());
        made.push_back(std::move(scope));
    }
    std::unique_ptr<ObjectSpec> root = copy.Object(from, parent);
    // Anchors and ids can be filled only now, when every object and component has its copy. An id
    // "lid" in the original then leads to the lid of this copy, not to that of the kept tree.
    for (const auto& [original, scope] : copy.scopes) {
        scope->Anchor = original->Anchor != nullptr ? TreeCopy::Of(copy.objects, original->Anchor) : nullptr;
        for (const auto& [id, target] : original->Ids) {
            scope->Ids.emplace(id, IdTarget{TreeCopy::Of(copy.objects, target.Object),
                                            target.Component != nullptr ? TreeCopy::Of(copy.components, target.Component)
                                                                        : nullptr,
                                            target.Transform});
        }
    }
    return root;
}

// Writes the keys found in `json` onto the object and leaves the rest alone. This serves new
// objects, instance roots and overrides alike: an instance that sets only "position" keeps the
// prefab's rotation and scale.
void SceneParser::ApplyObjectKeys(const JsonValue& json, const std::string& pointer, FileScope& scope,
                                  ObjectSpec& object, bool isOverride) {
    for (const auto& [key, value] : json.items()) {
        const std::string at = pointer + "/" + PointerSegment(key);
        if (key == "name") {
            if (!value.is_string()) Fail(scope, &object, at, "\"name\" must be a string");
            object.Name = value.get<std::string>();
        } else if (key == "tag") {
            if (!value.is_string()) Fail(scope, &object, at, "\"tag\" must be a string");
            object.Tag = value.get<std::string>();
        } else if (key == "layer") {
            if (value.is_string()) {
                // NameToLayer gives a negative number for an unknown name.
                const int layer = LayerMask::NameToLayer(value.get<std::string>());
                if (layer < 0) Fail(scope, &object, at, "unknown layer \"" + value.get<std::string>() + "\"");
                object.Layer = layer;
            } else if (value.is_number_integer() && value.get<std::int64_t>() >= 0 &&
                       value.get<std::int64_t>() < LayerMask::LayerCount) {
                object.Layer = value.get<int>();
            } else {
                Fail(scope, &object, at, "\"layer\" must be a layer name or a number 0..31, got " + value.dump());
            }
        } else if (key == "active") {
            if (!value.is_boolean()) Fail(scope, &object, at, "\"active\" must be true or false");
            object.Active = value.get<bool>();
        } else if (key == "transform") {
            if (!value.is_object()) Fail(scope, &object, at, "\"transform\" must be an object");
            for (const auto& [tkey, tvalue] : value.items()) {
                const std::string tat = at + "/" + PointerSegment(tkey);
                float v[3];
                Quat q;
                if (tkey == "position") {
                    if (!FieldReader::ToVec(tvalue, v, 3)) Fail(scope, &object, tat, "\"position\" must be [x, y, z]");
                    object.Position = Vec3{v[0], v[1], v[2]};
                } else if (tkey == "scale") {
                    if (!FieldReader::ToVec(tvalue, v, 3)) Fail(scope, &object, tat, "\"scale\" must be [x, y, z]");
                    object.Scale = Vec3{v[0], v[1], v[2]};
                } else if (tkey == "rotation") {
                    if (!FieldReader::ToRotation(tvalue, q))
                        Fail(scope, &object, tat, "\"rotation\" must be Euler degrees [x, y, z] or {\"quat\": [x, y, z, w]}");
                    object.Rotation = q;
                } else {
                    Fail(scope, &object, tat, "unknown transform key \"" + tkey + "\"");
                }
            }
        } else if (const TransformKind* kind = TransformKinds::Find(key)) {
            const TypeInfo* type = TypeRegistry::Find(kind->TypeName);
            if (type == nullptr) Fail(scope, &object, at, "\"" + key + "\" needs the type " + kind->TypeName + ", which is not registered");
            // The transform type is settled before the members are read, because they are stored
            // as fields of that transform.
            SetTransformType(*type, at, scope, object);
            if (!value.is_object()) Fail(scope, &object, at, "\"" + key + "\" must be an object");
            for (const auto& [mkey, mvalue] : value.items()) {
                auto member = std::find_if(kind->Members.begin(), kind->Members.end(),
                                           [&name = mkey](const auto& m) { return m.first == name; });
                const std::string mat = at + "/" + PointerSegment(mkey);
                // The key must be in the kind's member table, and the field it maps to must exist
                // on the registered type.
                if (member == kind->Members.end() || type->FindField(member->second) == nullptr) {
                    Fail(scope, &object, mat, "unknown " + key + " key \"" + mkey + "\"", type->Name());
                }
                // Drops an earlier value for the same field, such as one from the prefab, so each
                // field is listed once and the later one wins.
                std::erase_if(object.TransformFields, [&member](const FieldSpec& f) { return f.Name == member->second; });
                object.TransformFields.push_back(FieldSpec{member->second, &mvalue, &scope, mat, HoldsReference(mvalue)});
            }
        } else if (key == "id" || key == "components" || key == "children" || key == "prefab" || key == "overrides") {
            // handled by the caller
        } else if (isOverride && IsOneOf(key, OverrideKeys)) {
            // path/type/index/fields: handled by ApplyOverride
        } else {
            Fail(scope, &object, at, "unknown key \"" + key + "\"");
        }
    }
}

// An object has one transform, and its type can only become more specific. Naming the current type
// or one derived from it sets that type; naming a base of it changes nothing; an unrelated type
// fails. An unset TransformType counts as plain Transform.
void SceneParser::SetTransformType(const TypeInfo& type, const std::string& pointer, const FileScope& scope,
                                   ObjectSpec& object) {
    const TypeInfo& current = object.TransformType != nullptr ? *object.TransformType : Transform::StaticTypeInfo();
    if (type.IsA(current)) {
        if (!type.CanCreate()) Fail(scope, &object, pointer, type.Name() + " cannot be created", type.Name());
        object.TransformType = &type;
    } else if (!current.IsA(type)) {
        Fail(scope, &object, pointer, "the object already has a " + current.Name() + "; it cannot be a " + type.Name(),
             type.Name());
    }
}

// Ids are unique per scope, not per scene. Each prefab instance has a scope of its own, so two
// crates may both contain an id "lid".
void SceneParser::RegisterId(const JsonValue& json, const std::string& pointer, FileScope& scope,
                             const ObjectSpec& object, IdTarget target) {
    if (!json.is_string() || json.get_ref<const std::string&>().empty()) {
        Fail(scope, &object, pointer, "\"id\" must be a non-empty string");
    }
    const std::string& id = json.get_ref<const std::string&>();
    if (!scope.Ids.emplace(id, target).second) Fail(scope, &object, pointer, "duplicate local id \"" + id + "\"");
}

// Checks that each name is a field of `type` and records where its value is; the value itself is
// not converted here.
void SceneParser::ReadFields(const JsonValue& json, const std::string& pointer, const FileScope& scope,
                             const ObjectSpec& object, const TypeInfo& type, std::vector<FieldSpec>& fields) {
    if (!json.is_object()) Fail(scope, &object, pointer, "\"fields\" must be an object", type.Name());
    for (const auto& [key, value] : json.items()) {
        const std::string at = pointer + "/" + PointerSegment(key);
        if (type.FindField(key) == nullptr) Fail(scope, &object, at, "unknown field of " + type.Name(), type.Name(), key);
        auto existing = std::find_if(fields.begin(), fields.end(), [&name = key](const FieldSpec& f) { return f.Name == name; });
        // Replaces the whole entry, scope and pointer included. An overridden reference therefore
        // resolves in the file that wrote the override, and an error points there.
        if (existing != fields.end()) {
            *existing = FieldSpec{key, &value, &scope, at, HoldsReference(value)};
        } else {
            fields.push_back(FieldSpec{key, &value, &scope, at, HoldsReference(value)});
        }
    }
}

// Appends to the components already present, so those added by an instance or override come after
// the prefab's.
void SceneParser::ParseComponents(const JsonValue& json, const std::string& pointer, FileScope& scope,
                                  ObjectSpec& object) {
    if (!json.is_array()) Fail(scope, &object, pointer, "\"components\" must be an array");
    object.Components.reserve(object.Components.size() + json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        const JsonValue& entry = json[i];
        const std::string at = pointer + "/" + std::to_string(i);
        if (!entry.is_object()) Fail(scope, &object, at, "a component entry must be an object");
        for (const auto& [key, value] : entry.items()) {
            if (!IsOneOf(key, ComponentKeys)) Fail(scope, &object, at + "/" + PointerSegment(key), "unknown key \"" + key + "\"");
        }
        if (!entry.contains("type") || !entry["type"].is_string()) {
            Fail(scope, &object, at + "/type", "a component needs a \"type\" string");
        }
        const std::string typeName = entry["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (type == nullptr) Fail(scope, &object, at + "/type", "unknown component type \"" + typeName + "\"");
        bool enabled = true;
        if (entry.contains("enabled")) {
            if (!entry["enabled"].is_boolean()) Fail(scope, &object, at + "/enabled", "\"enabled\" must be true or false", typeName);
            enabled = entry["enabled"].get<bool>();
        }
        // A transform entry adds no component. It sets the type of the object's one transform,
        // puts its fields in TransformFields, and marks its id as naming the transform.
        if (type->IsA(Transform::StaticTypeInfo())) {
            SetTransformType(*type, at + "/type", scope, object);
            if (entry.contains("fields")) ReadFields(entry["fields"], at + "/fields", scope, object, *type, object.TransformFields);
            if (entry.contains("id")) RegisterId(entry["id"], at + "/id", scope, object, IdTarget{&object, nullptr, true});
            continue;
        }
        if (!type->CanCreate()) Fail(scope, &object, at + "/type", typeName + " is abstract and cannot be added", typeName);
        Count(at, scope, &object);
        auto component = std::make_unique<ComponentSpec>();
        component->Type = type;
        component->Enabled = enabled;
        component->Pointer = at;
        if (entry.contains("fields")) ReadFields(entry["fields"], at + "/fields", scope, object, *type, component->Fields);
        // The address stays good after the move below, since moving a unique_ptr does not move the
        // component.
        if (entry.contains("id")) RegisterId(entry["id"], at + "/id", scope, object, IdTarget{&object, component.get(), false});
        object.Components.push_back(std::move(component));
    }
}

// Appends after the children already present. Each child gets this object as its parent, which
// gives error paths their upper part.
void SceneParser::ParseChildren(const JsonValue& json, const std::string& pointer, FileScope& scope,
                                ObjectSpec& object) {
    if (!json.is_array()) Fail(scope, &object, pointer, "\"children\" must be an array");
    object.Children.reserve(object.Children.size() + json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        object.Children.push_back(ParseObject(json[i], pointer + "/" + std::to_string(i), scope, &object));
    }
}

// Changes one object inside an expanded instance, found by its path below the instance root.
// `scope` is that of the instancing file, so new values, ids and references belong there.
void SceneParser::ApplyOverride(const JsonValue& json, const std::string& pointer, FileScope& scope, ObjectSpec& root) {
    if (!json.is_object()) Fail(scope, &root, pointer, "an override must be an object");
    for (const auto& [key, value] : json.items()) {
        if (!IsOneOf(key, OverrideKeys) && TransformKinds::Find(key) == nullptr) {
            Fail(scope, &root, pointer + "/" + PointerSegment(key), "unknown key \"" + key + "\"");
        }
    }
    std::string path;
    if (json.contains("path")) {
        if (!json["path"].is_string()) Fail(scope, &root, pointer + "/path", "\"path\" must be a string");
        path = json["path"].get<std::string>();
    }
    // Names are matched as they are now: if an earlier override renamed "Lid" to "Top", later
    // paths must say "Top".
    ObjectSpec* target = FindSpecBelow(root, path);
    if (target == nullptr) Fail(scope, &root, pointer + "/path", "no object \"" + path + "\" in the prefab instance");
    // Runs before the "type" part, so a transform kind key in this same override already counts
    // when the transform type is read below.
    ApplyObjectKeys(json, pointer, scope, *target, true);

    if (json.contains("fields") && !json.contains("type")) {
        Fail(scope, target, pointer + "/type", "a field override needs the component \"type\"");
    }
    if (json.contains("type")) {
        if (!json["type"].is_string()) Fail(scope, target, pointer + "/type", "\"type\" must be a string");
        const std::string typeName = json["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (type == nullptr) Fail(scope, target, pointer + "/type", "unknown component type \"" + typeName + "\"");
        int index = 0;
        if (json.contains("index")) {
            // The upper bound makes sure the value fits when it is read as an int.
            if (!json["index"].is_number_integer() || json["index"].get<std::int64_t>() < 0 ||
                json["index"].get<std::int64_t>() > 1000000)
                Fail(scope, target, pointer + "/index", "\"index\" must be a number >= 0");
            index = json["index"].get<int>();
        }
        // A named object, so that `fields` refers straight to the JSON in the document. With a
        // temporary here the conditional would yield a copy, and the addresses ReadFields keeps
        // would point into that copy.
        const JsonValue empty = JsonValue::object();
        const JsonValue& fields = json.contains("fields") ? json["fields"] : empty;
        const TypeInfo& transformType = target->TransformType != nullptr ? *target->TransformType : Transform::StaticTypeInfo();
        if (type->IsA(Transform::StaticTypeInfo())) {
            // "type" may name the transform's type or a base of it; it selects the transform and
            // does not change its type. The fields are then checked against the actual type.
            if (!transformType.IsA(*type)) {
                Fail(scope, target, pointer + "/type", "the object's transform is a " + transformType.Name(), typeName);
            }
            ReadFields(fields, pointer + "/fields", scope, *target, transformType, target->TransformFields);
        } else {
            ComponentSpec* component = nullptr;
            int seen = 0;
            for (auto& c : target->Components) {
                // `seen` goes up only for components that match, derived types included. With
                // Mover, Light, Mover and index 1, the first Mover compares 0, the Light is passed
                // over and the second Mover compares 1 and is taken.
                if (c->Type->IsA(*type) && seen++ == index) {
                    component = c.get();
                    break;
                }
            }
            if (component == nullptr) {
                Fail(scope, target, pointer + "/type",
                     "the object has no " + typeName + (index > 0 ? " number " + std::to_string(index) : "") +
                         " to override", typeName);
            }
            // Uses the component's own type, so an override that names a base type can still set
            // fields of the derived one.
            ReadFields(fields, pointer + "/fields", scope, *target, *component->Type, component->Fields);
        }
    }
    // Added after the field override, so "index" above does not count components from this same
    // entry.
    if (json.contains("components")) ParseComponents(json["components"], pointer + "/components", scope, *target);
    if (json.contains("children")) ParseChildren(json["children"], pointer + "/children", scope, *target);
}

}  // namespace tako
