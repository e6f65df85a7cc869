/*
 * Turns a parsed scene spec into scene objects in three passes over its roots: create every object
 * and component, fill the fields without references, then fill those with references. Each created
 * object is written back into its spec's Built pointer, through which the later passes and the
 * reference lookup reach it. The builder is also the field reader's resolver: FillFields sets the
 * current field and reader, and SetRef takes the scope and the error reporting from them. A
 * SceneError thrown midway leaves the objects made so far in place.
 */
#include "platform/content/SceneBuilder.h"

#include <exception>

#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeInfo.h"

namespace tako {

// All roots are created before any field is filled, so a reference may point forward: a field in
// the first root can name an object in the last, whose Built is already set.
void SceneBuilder::Build(SceneObject* parent, bool asTemplate) {
    for (auto& root : _spec.Roots) {
        Create(*root, parent, asTemplate, true);
    }
    for (auto& root : _spec.Roots) {
        Fill(*root, false);
    }
    for (auto& root : _spec.Roots) {
        Fill(*root, true);
    }
}

// The template flag matters only for a root without a parent; whatever lies below is created
// normally under it, parent before child.
void SceneBuilder::Create(ObjectSpec& spec, SceneObject* parent, bool asTemplate, bool isRoot) {
    SceneObject* object = nullptr;
    if (asTemplate && parent == nullptr) {
        object = &SceneObject::CreateTemplate(spec.Name, spec.TransformType);
    } else if (spec.TransformType != nullptr) {
        object = &SceneObject::Create(spec.Name, parent, *spec.TransformType);
    } else {
        object = &SceneObject::Create(spec.Name, parent);
    }
    spec.Built = object;
    if (isRoot) {
        // Recorded at once, so a root is on the list even if something below it throws.
        _made.push_back(object);
        // Built into a live place: hold it inactive so that no hook runs before every field is filled.
        if (object->ActiveInHierarchy()) {
            _madeLive = true;
            // One switch at the root is enough: nothing created below an inactive object is active
            // in the hierarchy.
            object->SetActive(false);
            // Only roots the spec wants active are listed as held; one authored inactive simply
            // stays inactive.
            if (spec.Active) _held.push_back(object);
        }
    }
    object->SetTag(spec.Tag);
    object->SetLayer(spec.Layer);
    Transform& transform = object->GetTransform();
    if (spec.Position) transform.SetLocalPosition(*spec.Position);
    if (spec.Rotation) transform.SetLocalRotation(*spec.Rotation);
    if (spec.Scale) transform.SetLocalScale(*spec.Scale);
    if (!spec.Active) object->SetActive(false);
    for (auto& component : spec.Components) {
        Component* made = object->AddComponent(*component->Type);
        if (made == nullptr) {
            SceneProblem p;
            p.File = spec.Scope->File;
            p.ObjectPath = SpecPath(&spec);
            p.Component = component->Type->Name();
            p.Pointer = component->Pointer;
            p.Message = "the component cannot be created";
            throw SceneError(std::move(p));
        }
        if (!component->Enabled) made->SetEnabled(false);
        component->Built = made;
    }
    for (auto& child : spec.Children) {
        Create(*child, object, asTemplate, false);
    }
}

// Needs Create to have run for the whole tree, since it reaches each object and component through
// Built.
void SceneBuilder::Fill(ObjectSpec& spec, bool references) {
    SceneObject& object = *spec.Built;
    Transform& transform = object.GetTransform();
    FillFields(spec, transform.GetTypeInfo(), transform, spec.TransformFields, references);
    for (auto& component : spec.Components) {
        FillFields(spec, *component->Type, *component->Built, component->Fields, references);
    }
    for (auto& child : spec.Children) {
        Fill(*child, references);
    }
}

void SceneBuilder::FillFields(ObjectSpec& object, const TypeInfo& type, Component& component,
                              const std::vector<FieldSpec>& fields, bool references) {
    for (const FieldSpec& field : fields) {
        // The two passes split the fields by this flag, so no field is written in both.
        if (field.HoldsReference != references) continue;
        const FieldInfo* info = type.FindField(field.Name);
        FieldReader reader(FieldSite{&object, &type.Name(), &field}, this);
        if (info == nullptr) reader.Fail(field.Pointer, "unknown field of " + type.Name());
        // SetRef is called from inside Read and is passed neither the field nor the reader, so
        // they are kept here. The reader is a local of this iteration, hence the reset after the
        // read.
        _field = &field;
        _reader = &reader;
        try {
            info->modify(OwnerPointer(component), [&](void* value) {
                reader.Read(*info->type, info->enumNames, *field.Value, value, field.Pointer);
            });
        } catch (const SceneError&) {
            // A SceneError from the reader already carries its file, object and field, so it
            // passes unchanged; other exceptions get that place added below.
            throw;
        } catch (const std::exception& e) {
            // A setter that refuses the value.
            reader.Fail(field.Pointer, e.what());
        }
        _field = nullptr;
        _reader = nullptr;
    }
}

Asset* SceneBuilder::AssetAt(const std::string& path) {
    const auto it = _assets.find(path);
    if (it != _assets.end()) return it->second;
    Asset* asset = AssetByPath(path);
    // Only found assets are kept, so a path that failed is looked up afresh if asked for again.
    if (asset != nullptr) _assets.emplace(path, asset);
    return asset;
}

// A reference starting with # begins at a local id; any other is a path of names from the scope's
// anchor or its roots. Either way the spec is found first, and its Built object supplies the
// target that fits the field's type. The id of a component or transform skips that search and is
// set directly.
void SceneBuilder::SetRef(const FieldType& type, void* value, const std::string& ref, const std::string& pointer) {
    const FileScope& scope = *_field->Scope;
    EngineObject* target = nullptr;
    const ObjectSpec* named = nullptr;  // the object an id names, shown in errors
    // Made only for an error.
    const auto what = [&] { return "\"" + ref + "\"" + (named != nullptr ? " (\"" + SpecPath(named) + "\")" : ""); };
    if (!ref.empty() && ref[0] == '#') {
        // "#id" or "#id/Child/Sub": a path below the object with that local id.
        const std::string_view idAndPath = std::string_view(ref).substr(1);
        // For "#door/Hinge/Bolt" the id is "door" and the path below it "Hinge/Bolt"; without a
        // slash the whole text is the id.
        const std::size_t slash = idAndPath.find('/');
        auto it = scope.Ids.find(idAndPath.substr(0, slash));
        if (it == scope.Ids.end()) _reader->Fail(pointer, "unresolvable reference " + what() + ": no such local id in " + scope.File);
        const IdTarget& id = it->second;
        if (slash != std::string_view::npos) {
            if (id.Component != nullptr || id.Transform) {
                _reader->Fail(pointer, "reference " + what() + " continues a path from a component's id");
            }
            ObjectSpec* below = FindSpecBelow(*id.Object, idAndPath.substr(slash + 1));
            if (below == nullptr) _reader->Fail(pointer, "unresolvable reference " + what() + ": no such object in " + scope.File);
            target = type.FindTargetOn(*below->Built);
        } else if (id.Component != nullptr || id.Transform) {
            // Such an id picks one exact component, where FindTargetOn would choose on the object
            // by the field's type.
            Component* component = id.Transform ? &id.Object->Built->GetTransform() : id.Component->Built;
            if (type.Kind() == FieldKind::ObjectRef) {
                _reader->Fail(pointer, "reference " + what() + " names a component; the field needs an object");
            }
            if (!type.SetRef(value, component)) {
                _reader->Fail(pointer, "reference " + what() + " names a " + component->GetTypeInfo().Name() +
                                           ", which does not fit " + type.TypeName());
            }
            return;
        } else {
            target = type.FindTargetOn(*id.Object->Built);
            named = id.Object;
        }
    } else {
        std::string_view path = ref;
        // The leading slash is optional: "/Hall/Door" and "Hall/Door" mean the same.
        if (!path.empty() && path[0] == '/') path.remove_prefix(1);
        ObjectSpec* found = nullptr;
        // With an anchor, the path starts below it and "." is the anchor itself; without one, the
        // first name must be that of a root.
        if (scope.Anchor != nullptr) {
            found = path == "." ? scope.Anchor : FindSpecBelow(*scope.Anchor, path);
        } else if (scope.Roots != nullptr && !path.empty()) {
            const std::size_t slash = path.find('/');
            const std::string_view head = path.substr(0, slash);
            const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
            // Root names may repeat, so the search goes on when a matching root has no such path:
            // with two roots named Hall, "Hall/Door" finds the Door under the second if the first
            // has none.
            for (auto& root : *scope.Roots) {
                if (root->Name == head) {
                    found = FindSpecBelow(*root, rest);
                    if (found != nullptr) break;
                }
            }
        }
        if (found == nullptr) _reader->Fail(pointer, "unresolvable reference " + what() + ": no such object in " + scope.File);
        target = type.FindTargetOn(*found->Built);
    }
    // The object was found but holds nothing of the wanted type, which is a different mistake from
    // a wrong path and gets its own message.
    if (target == nullptr) {
        _reader->Fail(pointer, "unresolvable reference " + what() + ": the object has no component that fits " + type.TypeName());
    }
    if (!type.SetRef(value, target)) _reader->Fail(pointer, "reference " + what() + " does not fit " + type.TypeName());
}

}  // namespace tako
