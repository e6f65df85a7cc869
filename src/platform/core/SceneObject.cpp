/*
 * Keeps the object tree and its traversal here, while creation, activation, attachment,
 * destruction and cloning are handed to the engine's single World. Lookups run through VisitAll,
 * which walks the loaded scenes and then the survivors by calling VisitSubtree on each root.
 * VisitedBefore derives the same order from sibling indices without walking, so a change to the
 * order of one has to be made in the other. Only roots carry a scene pointer, so scene questions
 * first climb the parent links.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/io/Log.h"

namespace tako {

namespace {
World& W() { return Engine::Instance().GetWorld(); }

// Empty segments are kept: "A//B" gives "A", "", "B", and "A/" gives "A", "". The views point into
// `path`, so its text must outlive the result.
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> segments;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) {
            segments.push_back(path.substr(start));
            return segments;
        }
        segments.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
}

// Direct children per segment, active ones only, first complete match with backtracking.
SceneObject* MatchActiveRest(SceneObject& from, const std::vector<std::string_view>& segments, std::size_t index) {
    // Every segment has been matched, so `from` is the answer. Find starts at index 1, so "/A"
    // ends here at once with the root itself.
    if (index == segments.size()) {
        return &from;
    }
    for (SceneObject* child : from.Children()) {
        if (child->ActiveInHierarchy() && child->Name() == segments[index]) {
            // A dead end does not end the search: for "A/B/C" with two active children "B" of
            // which only the second holds "C", the first returns null and the loop goes on to the
            // second.
            if (SceneObject* found = MatchActiveRest(*child, segments, index + 1)) {
                return found;
            }
        }
    }
    return nullptr;
}
}  // namespace

// `transformType` is dereferenced unchecked and must name a Transform type, since the cast is
// static. The owner is set directly instead of through Attach, and the push into the still empty
// list gives the transform index 0.
SceneObject::SceneObject(std::string name, const TypeInfo* transformType) : _name(std::move(name)) {
    std::unique_ptr<Component> transform = transformType->Create();
    _transform = static_cast<Transform*>(transform.get());
    transform->_owner = this;
    _components.push_back(std::move(transform));
}

SceneObject::~SceneObject() = default;

SceneObject& SceneObject::Create(std::string name, SceneObject* parent) {
    return W().NewObject(std::move(name), parent, nullptr, nullptr);
}

SceneObject& SceneObject::Create(std::string name, SceneObject* parent, const TypeInfo& transformType) {
    return W().NewObject(std::move(name), parent, &transformType, nullptr);
}

// The fourth argument puts the object into the template holder; the Create overloads pass null
// there.
SceneObject& SceneObject::CreateTemplate(std::string name, const TypeInfo* transformType) {
    World& w = W();
    return w.NewObject(std::move(name), nullptr, transformType, &w.Templates());
}

SceneObject* SceneObject::Find(std::string_view nameOrPath) {
    if (nameOrPath.empty()) {
        return nullptr;
    }
    SceneObject* found = nullptr;
    // Without a slash the whole text is one name, and returning false from the visitor stops the
    // walk at the first match.
    if (nameOrPath.find('/') == std::string_view::npos) {
        VisitAll(false, [&](SceneObject& o) {
            if (o.Name() == nameOrPath) {
                found = &o;
                return false;
            }
            return true;
        });
        return found;
    }
    const bool fromRoot = nameOrPath.front() == '/';
    // The leading slash is cut off before splitting, otherwise the first segment would be empty.
    // "/A/B" becomes "A", "B", and `fromRoot` then limits "A" to objects without a parent.
    const std::vector<std::string_view> segments = SplitPath(fromRoot ? nameOrPath.substr(1) : nameOrPath);
    VisitAll(false, [&](SceneObject& o) {
        if ((fromRoot && o.Parent() != nullptr) || o.Name() != segments[0]) {
            return true;
        }
        // When the rest of the path fails below this object, `found` stays null and the walk
        // continues to the next object named like the first segment.
        found = MatchActiveRest(o, segments, 1);
        return found == nullptr;
    });
    return found;
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::PlatformWarning("Layer " + std::to_string(layer) + " is out of range 0..31 (object \"" + _name + "\")");
        return;
    }
    // Setting the same layer again leaves the counter alone, so code comparing LayerChanges()
    // values sees a difference only after a real change.
    if (_layer != layer) {
        _layer = layer;
        ++_layerChanges;
    }
}

void SceneObject::SetActive(bool active) { W().SetActive(*this, active); }

SceneObject& SceneObject::Root() {
    SceneObject* o = this;
    while (o->_parent != nullptr) {
        o = o->_parent;
    }
    return *o;
}

bool SceneObject::IsDescendantOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = _parent; o != nullptr; o = o->_parent) {
        if (o == &ancestor) {
            return true;
        }
    }
    return false;
}

SceneInfo SceneObject::Scene() const {
    const SceneData* scene = W().SceneOf(*this);
    return scene != nullptr ? scene->Info() : SceneInfo{};
}

Component* SceneObject::AddComponent(const TypeInfo& type) {
    // Transform types are caught before anything is created, so an object never gains a second
    // transform by this route.
    if (type.IsA(Transform::StaticTypeInfo())) {
        return &ExistingTransform(type);
    }
    std::unique_ptr<Component> component = type.Create();
    if (!component) {
        Log::PlatformError("AddComponent: type " + type.Name() + " cannot be created (abstract or unregistered)");
        return nullptr;
    }
    // Taken before the move, which leaves `component` empty.
    Component* raw = component.get();
    Attach(std::move(component));
    return raw;
}

void SceneObject::Attach(std::unique_ptr<Component> component) { W().Attach(*this, std::move(component)); }

Component& SceneObject::ExistingTransform(const TypeInfo& requested) {
    // The test runs from the existing type to the requested one: asking for Transform on an object
    // with a RectTransform passes quietly, while asking for RectTransform on a plain Transform
    // logs the warning.
    if (!_transform->GetTypeInfo().IsA(requested)) {
        Log::PlatformWarning("AddComponent: \"" + _name + "\" already has a " + _transform->GetTypeInfo().Name() +
                             "; its transform type is chosen at creation");
    }
    return *_transform;
}

bool SceneObject::VisitSubtree(bool includeInactive, const std::function<bool(const SceneObject&)>& visit) const {
    // A skipped subtree returns true, because false means "stop everything" and would also cut off
    // the siblings still to come.
    if (!IsAlive() || (!includeInactive && !_activeInHierarchy)) {
        return true;
    }
    if (!visit(*this)) {
        return false;
    }
    // Indexing with the size read again on each pass keeps the loop valid if `visit` adds children
    // and the vector reallocates.
    for (std::size_t i = 0; i < _children.size(); ++i) {
        if (!_children[i]->VisitSubtree(includeInactive, visit)) {
            return false;
        }
    }
    return true;
}

void SceneObject::VisitAll(bool includeInactive, const std::function<bool(SceneObject&)>& visit) {
    World& w = W();
    auto walk = [&](const SceneData& scene) {
        for (std::size_t i = 0; i < scene.roots.size(); ++i) {
            SceneObject* root = scene.roots[i];
            const bool go = root->VisitSubtree(includeInactive, [&visit](const SceneObject& o) {
                // VisitSubtree is const and hands out const objects; the roots come from non-const
                // pointers, so the cast only gives back that access.
                return visit(const_cast<SceneObject&>(o));
            });
            if (!go) {
                return false;
            }
        }
        return true;
    };
    for (std::size_t i = 0; i < w.Loaded().size(); ++i) {
        // A stopped walk returns from the whole function, so the survivors are not visited either.
        if (!walk(*w.Loaded()[i])) {
            return;
        }
    }
    walk(w.Survivors());
}

namespace {

// Where VisitAll finds an object: its scene's place (loaded scenes, then the survivors), then the sibling index
// of each object from the root down. Written leaf first into `out`.
void VisitPath(const SceneObject& object, World& w, std::vector<int>& out, const SceneData* scene) {
    // The caller reuses its buffers, so the previous path must go first.
    out.clear();
    const SceneObject* o = &object;
    for (; o->Parent() != nullptr; o = o->Parent()) {
        out.push_back(o->GetTransform().GetSiblingIndex());
    }
    out.push_back(o->GetTransform().GetSiblingIndex());
    // With two loaded scenes the places are 0 and 1, the survivors get 2 and objects without a
    // scene 3. The third child of the first root in the second scene yields {2, 0, 1}, which read
    // backwards is scene 1, root 0, child 2.
    int sceneIndex = static_cast<int>(w.Loaded().size()) + 1;  // no scene: last
    for (std::size_t i = 0; i < w.Loaded().size(); ++i) {
        if (w.Loaded()[i].get() == scene) {
            sceneIndex = static_cast<int>(i);
        }
    }
    if (scene != nullptr && scene == &w.Survivors()) {
        sceneIndex = static_cast<int>(w.Loaded().size());
    }
    out.push_back(sceneIndex);
}

}  // namespace

bool SceneObject::IsInScene() const {
    const SceneObject* root = this;
    while (root->_parent != nullptr) {
        root = root->_parent;
    }
    return root->_scene != nullptr;
}

bool SceneObject::VisitedBefore(const SceneObject& a, const SceneObject& b) {
    World& w = W();
    // Reused: callers sort a handful of objects every frame.
    static std::vector<int> pa;
    static std::vector<int> pb;
    const SceneObject* ra = &a;
    while (ra->_parent != nullptr) {
        ra = ra->_parent;
    }
    const SceneObject* rb = &b;
    while (rb->_parent != nullptr) {
        rb = rb->_parent;
    }
    // The scene comes from the root, as `_scene` is not set on children.
    VisitPath(a, w, pa, ra->_scene);
    VisitPath(b, w, pb, rb->_scene);
    // Root first: an ancestor is a prefix of its descendants' paths and comes first (pre-order).
    return std::lexicographical_compare(pa.rbegin(), pa.rend(), pb.rbegin(), pb.rend());
}

void Destroy(SceneObject& object) { W().DestroyObjects({&object}); }
void Destroy(Component& component) { W().DestroyComponent(component); }
void Destroy(SceneObject* object) {
    if (object != nullptr) {
        Destroy(*object);
    }
}
void Destroy(Component* component) {
    if (component != nullptr) {
        Destroy(*component);
    }
}

SceneObject& CloneObject(const SceneObject& original, SceneObject* parent) {
    return W().Clone(original, parent, nullptr, nullptr);
}

SceneObject& CloneObject(const SceneObject& original, Vec3 position, Quat rotation, SceneObject* parent) {
    // The addresses are those of by-value parameters, so they are valid only until Clone returns.
    return W().Clone(original, parent, &position, &rotation);
}

void KeepAcrossLoads(SceneObject& object) { W().KeepAcrossLoads(object); }
void MoveToActiveScene(SceneObject& object) { W().MoveToActiveScene(object); }

}  // namespace tako
