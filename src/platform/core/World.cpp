// The scene world: every object and component, the frame's passes and the scenes. Its sections:
//   Objects           creating, registering, activating, parenting and destroying objects and components;
//                     objects kept across scene loads
//   Lists and passes  hook order, the start pass, purging destroyed components, freeing destroyed objects
//   Systems           the engine systems that serve the frame's phases
//   Scenes            scene names, background loads, building and activating a scene, the first scene
//   Frame             one frame in phase order; quitting and resetting
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "platform/core/Component.h"
#include "platform/core/Exceptions.h"
#include "platform/core/ExecutionOrder.h"
#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneSource.h"
#include "platform/core/Transform.h"
#include "platform/io/Log.h"
#include "platform/io/Prefs.h"

namespace tako {

namespace {
// Longest step one frame accepts, in seconds. A frame reported as 2.0 s advances by 1/3 s, so at
// time scale 1 and a fixed step of 0.02 s at most 17 fixed steps run instead of 100.
constexpr double MaxFrameDelta = 1.0 / 3.0;

std::string Describe(const Component& c, const char* hook) {
    return std::string(hook) + " of " + c.GetTypeInfo().Name() + " on \"" + c.Name() + "\"";
}

// A throwing hook is reported and swallowed here, so the loop that called it goes on with the next
// component. The description is built on the catch path alone. The component may destroy itself
// inside fn and still be described, because destroyed components stay allocated until
// FreeGraveyard.
template <class Fn>
void Guarded(const Component& c, const char* hook, Fn&& fn) {
    try {
        fn();
    } catch (...) {
        ReportCaughtException(Describe(c, hook), std::current_exception());
    }
}

// Lists a parent before its children and siblings in their stored order: A with children B (child
// C) and D gives A, B, C, D. Hook order in DestroyObjects follows from this.
void CollectSubtree(SceneObject& object, std::vector<SceneObject*>& out) {
    out.push_back(&object);
    for (SceneObject* child : object.Children()) {
        CollectSubtree(*child, out);
    }
}
}  // namespace

World::World() {
    // Survivors and templates are held outside _loaded, so DestroyLoadedScenes does not reach them
    // when a scene is replaced.
    _survivors = std::make_unique<SceneData>();
    _survivors->kind = SceneData::Kind::Survivors;
    _survivors->name = "Survivors";
    _survivors->handle = _nextSceneHandle++;
    _templates = std::make_unique<SceneData>();
    _templates->kind = SceneData::Kind::Templates;
    _templates->name = "Templates";
    _templates->handle = _nextSceneHandle++;
    // An unnamed scene goes in at once, so _loaded has an entry before the first BootScene.
    auto initial = std::make_unique<SceneData>();
    initial->handle = _nextSceneHandle++;
    _loaded.push_back(std::move(initial));
}

// Frees the trees without calling Disabled or Destroyed. The hook lists go first because they hold
// bare pointers to components that are about to be deleted. Objects in _deadObjects were already
// unlinked from their scene, so the scene loops do not delete them a second time.
World::~World() {
    _routines.Clear();
    _fixedList.clear();
    _updateList.clear();
    _lateList.clear();
    _pendingStart.clear();
    for (auto& scene : _loaded) {
        FreeSceneSilently(*scene);
    }
    FreeSceneSilently(*_survivors);
    FreeSceneSilently(*_templates);
    for (auto& scene : _building) {
        FreeSceneSilently(*scene);
    }
    for (SceneObject* o : _deadObjects) {
        delete o;
    }
    _deadObjects.clear();
    _deadComponents.clear();
}

// ---------------------------------------------------------------------------------------------------------------
// Objects

const TypeInfo* World::TransformTypeFor(const std::string& objectName, const TypeInfo* requested) {
    const TypeInfo& base = Transform::StaticTypeInfo();
    if (requested == nullptr) {
        return &base;
    }
    // A type that is no Transform, or cannot be instantiated, is replaced by the plain Transform,
    // so the caller gets a usable type in both cases.
    if (!requested->IsA(base) || !requested->CanCreate()) {
        Log::PlatformError("Object \"" + objectName + "\": " + requested->Name() +
                           " cannot be its transform; using Transform");
        return &base;
    }
    return requested;
}

// Link stores the scene on roots and clears it on children, so the answer for a nested object is
// found by climbing to its root.
SceneData* World::SceneOf(const SceneObject& object) const {
    const SceneObject* root = &object;
    while (root->_parent != nullptr) {
        root = root->_parent;
    }
    return root->_scene;
}

SceneObject& World::NewObject(std::string name, SceneObject* parent, const TypeInfo* transformType, SceneData* scene) {
    if (parent != nullptr && (parent->_destroying || !parent->IsAlive())) {
        Log::PlatformWarning("Object \"" + name + "\" created under a destroyed parent; made a root instead");
        parent = nullptr;
    }
    // The tree refers to the object by bare pointer. It is deleted later by FreeTree or
    // FreeGraveyard, not by the caller.
    auto* object = new SceneObject(name, TransformTypeFor(name, transformType));
    Register(*object->_transform);
    // Without a parent, an explicit scene wins, then the scene being built, then the active one.
    // With a parent the scene is ignored, since the object belongs wherever its root does.
    SceneData* target = scene;
    if (target == nullptr) {
        target = _buildTarget != nullptr ? _buildTarget : ActiveScene();
    }
    Link(*object, parent, -1, parent != nullptr ? nullptr : target);
    // In a scene whose IsLive() is false the object stays inactive and its hooks wait; for a scene
    // under construction they come with ActivateScene.
    ApplyActivity(*object);
    return *object;
}

void World::Register(Component& c) {
    const TypeInfo& type = c.GetTypeInfo();
    // A class that lacks its own declaration reports the type info of a base class, which shows as
    // a difference between the registered C++ type and the real one. It still runs, but under the
    // base type's order and hook lists.
    if (type.CppType() != nullptr && *type.CppType() != typeid(c)) {
        Log::PlatformError("Component class " + detail::DemangledName(typeid(c)) +
                           " does not declare TAKO_COMPONENT; it runs as a " + type.Name() +
                           " (its own frame hooks and fields are not seen)");
    }
    c._order = ExecutionOrder::Of(type);
    c._registered = true;
    // Appending keeps a list sorted as long as the newcomer does not belong before the last entry.
    // With orders 0, 0 a new 10 keeps the order, while a following -5 sets the flag and SortLists
    // does the work later. Adding during a pass is harmless to it, because RunHook walks a copy.
    auto add = [&c, this](std::vector<Component*>& list) {
        if (!list.empty() && !ComesFirst(list.back(), &c)) {
            _listsUnsorted = true;
        }
        list.push_back(&c);
    };
    if (type.OverridesFixedStep()) {
        add(_fixedList);
    }
    if (type.OverridesUpdate()) {
        add(_updateList);
    }
    if (type.OverridesLateUpdate()) {
        add(_lateList);
    }
}

// Takes ownership of the component. On an active owner Created and Enabled run before this
// returns; on an inactive one they wait for ActivateObjects or ActivateScene.
void World::Attach(SceneObject& owner, std::unique_ptr<Component> component) {
    Component& c = *component;
    c._owner = &owner;
    owner._components.push_back(std::move(component));
    if (owner._destroying) {
        c._destroying = true;  // goes with its object; gets no hook
        return;
    }
    Register(c);
    if (owner._activeInHierarchy) {
        CreateComponent(c);
        // Created may have destroyed or deactivated the owner, so its state is read again.
        if (!owner._destroying && owner._activeInHierarchy) {
            MakeLive(c);
        }
    }
}

void World::CreateComponent(Component& c) {
    if (c._created || c._destroying) {
        return;
    }
    // Set before the call, so a nested activation cannot run Created twice and a Created that
    // throws is not repeated.
    c._created = true;
    Guarded(c, "Created", [&c] { c.Created(); });
}

// A component goes live when it is enabled, created, not being destroyed and on an object active
// in its hierarchy. Callers may call this freely: a missing condition just means nothing happens,
// and the change that supplies it calls again.
void World::MakeLive(Component& c) {
    if (c._live || !c._enabled || !c._created || c._destroying || !c._owner->_activeInHierarchy) {
        return;
    }
    c._live = true;
    Guarded(c, "Enabled", [&c] { c.Enabled(); });
    // Enabled may have switched the component off again, hence the second look at _live. The
    // _pendingStart flag keeps it from being queued twice: enabled, disabled and enabled before
    // one start pass still gives one entry and one Start.
    if (c._live && !c._started && !c._pendingStart && !c._destroying) {
        c._pendingStart = true;
        _pendingStart.push_back(&c);
    }
}

void World::MakeDead(Component& c) {
    if (!c._live) {
        return;
    }
    // Cleared before the hook, so a nested call returns early. An entry in _pendingStart is left
    // there; StartPass skips it while the component is not live, and the next MakeLive queues it
    // again.
    c._live = false;
    Guarded(c, "Disabled", [&c] { c.Disabled(); });
}

// Updates the flags of the whole affected subtree without running a hook, so the hooks that follow
// see a consistent tree.
void World::CollectActivityChanges(SceneObject& object, bool parentActive, std::vector<SceneObject*>& changed) {
    const bool active = object._activeSelf && parentActive && !object._destroying;
    // A child's state depends on its own flag and its parent's state, so nothing below an
    // unchanged object can change. Deactivating a parent thus skips a child that was already
    // switched off, together with its subtree.
    if (active == object._activeInHierarchy) {
        return;
    }
    object._activeInHierarchy = active;
    changed.push_back(&object);
    for (SceneObject* child : object._children) {
        CollectActivityChanges(*child, active, changed);
    }
}

void World::ApplyActivity(SceneObject& object) {
    bool parentActive = false;
    if (object._parent != nullptr) {
        parentActive = object._parent->_activeInHierarchy;
    } else {
        const SceneData* scene = object._scene;
        parentActive = scene != nullptr && scene->IsLive();
    }
    std::vector<SceneObject*> changed;
    CollectActivityChanges(object, parentActive, changed);
    if (changed.empty()) {
        return;
    }
    // The objects collected have flipped in the same direction as the top one, so its state
    // decides for the whole list.
    if (object._activeInHierarchy) {
        ActivateObjects(changed);
    } else {
        DeactivateObjects(changed);
    }
}

void World::ActivateObjects(const std::vector<SceneObject*>& objects) {
    std::vector<Component*> components;
    for (SceneObject* o : objects) {
        if (o->_destroying || !o->_activeInHierarchy) {
            continue;
        }
        components.clear();
        // Copied because Created and Enabled may add or remove components and so disturb the
        // owner's vector. A component added meanwhile is brought to life by Attach itself. One
        // destroyed meanwhile is still allocated and is skipped by its flag.
        for (const auto& c : o->_components) {
            components.push_back(c.get());
        }
        for (Component* c : components) {
            if (o->_destroying || !o->_activeInHierarchy) {
                break;
            }
            if (c->_destroying) {
                continue;
            }
            if (!c->_created) {
                CreateComponent(*c);
                // Created may have switched this object off or destroyed it; the remaining
                // components then wait for the next activation.
                if (o->_destroying || !o->_activeInHierarchy) {
                    break;
                }
            }
            MakeLive(*c);
        }
    }
}

void World::DeactivateObjects(const std::vector<SceneObject*>& objects) {
    std::vector<Component*> components;
    for (SceneObject* o : objects) {
        if (o->_activeInHierarchy) {
            continue;  // re-activated by an earlier hook
        }
        components.clear();
        for (const auto& c : o->_components) {
            components.push_back(c.get());
        }
        // Routines of the whole object stop before its first Disabled hook runs. Disabling a
        // single component through SetEnabled does not stop its routines.
        for (Component* c : components) {
            _routines.StopAllOf(*c);
        }
        for (Component* c : components) {
            if (o->_activeInHierarchy) {
                break;
            }
            if (!c->_destroying) {
                MakeDead(*c);
            }
        }
    }
}

void World::SetActive(SceneObject& object, bool active) {
    if (object._activeSelf == active) {
        return;
    }
    // The object's own wish is stored even if an inactive parent keeps it off. ApplyActivity then
    // finds no change and no hook runs until the parent comes on.
    object._activeSelf = active;
    if (object._destroying) {
        return;
    }
    ApplyActivity(object);
}

void World::SetEnabled(Component& component, bool enabled) {
    if (component._enabled == enabled) {
        return;
    }
    component._enabled = enabled;
    if (component._destroying) {
        return;
    }
    // On an inactive object the flag is merely remembered, since MakeLive and MakeDead both return
    // early there.
    if (enabled) {
        MakeLive(component);
    } else {
        MakeDead(component);
    }
}

void World::Unlink(SceneObject& object) {
    if (object._parent != nullptr) {
        auto& siblings = object._parent->_children;
        // A child is present in its parent's list from the moment it is linked, so the search
        // finds it. The root list below is treated more leniently.
        siblings.erase(std::find(siblings.begin(), siblings.end(), &object));
        object._parent = nullptr;
    } else if (object._scene != nullptr) {
        auto& roots = object._scene->roots;
        auto it = std::find(roots.begin(), roots.end(), &object);
        if (it != roots.end()) {
            roots.erase(it);
        }
    }
    object._scene = nullptr;
}

// Expects an object that was unlinked first, because the old list is not touched here. With three
// siblings, index 1 inserts before the second, while -1 or 3 appends. A root given a null scene is
// entered in no list.
void World::Link(SceneObject& object, SceneObject* parent, int siblingIndex, SceneData* scene) {
    std::vector<SceneObject*>* list = nullptr;
    if (parent != nullptr) {
        object._parent = parent;
        object._scene = nullptr;
        list = &parent->_children;
    } else {
        object._parent = nullptr;
        object._scene = scene;
        if (scene == nullptr) {
            return;
        }
        list = &scene->roots;
    }
    if (siblingIndex < 0 || siblingIndex >= static_cast<int>(list->size())) {
        list->push_back(&object);
    } else {
        list->insert(list->begin() + siblingIndex, &object);
    }
}

bool World::SetParent(SceneObject& child, SceneObject* parent, int siblingIndex) {
    if (child._destroying) {
        return false;
    }
    if (parent != nullptr) {
        // Hanging an object under itself or its own descendant would close a loop, and the walks
        // up to the root and down the children would not end.
        if (parent == &child || parent->IsDescendantOf(child)) {
            Log::PlatformError("SetParent refused: \"" + parent->Name() + "\" lies inside the subtree of \"" +
                               child.Name() + "\"");
            return false;
        }
        if (parent->_destroying) {
            Log::PlatformError("SetParent refused: the new parent of \"" + child.Name() + "\" is destroyed");
            return false;
        }
    }
    // Read before Unlink, which clears _scene. An object detached to become a root then stays in
    // the scene its old root belonged to.
    SceneData* scene = SceneOf(child);
    Unlink(child);
    Link(child, parent, siblingIndex, parent != nullptr ? nullptr : scene);
    // The world pose depends on the chain of parents, which has just changed.
    child._transform->MarkWorldDirty();
    // Runs after linking because the new parent decides: moving an active object under an inactive
    // one runs its Disabled hooks, and moving it back runs Enabled.
    ApplyActivity(child);
    return true;
}

int World::SiblingIndex(const SceneObject& object) const {
    const std::vector<SceneObject*>* list = nullptr;
    if (object._parent != nullptr) {
        list = &object._parent->_children;
    } else if (object._scene != nullptr) {
        list = &object._scene->roots;
    }
    // An object in no list reports 0, so a result of 0 does not prove that it is the first
    // sibling.
    if (list == nullptr) {
        return 0;
    }
    auto it = std::find(list->begin(), list->end(), &object);
    return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void World::SetSiblingIndex(SceneObject& object, int index) {
    std::vector<SceneObject*>* list = nullptr;
    if (object._parent != nullptr) {
        list = &object._parent->_children;
    } else if (object._scene != nullptr) {
        list = &object._scene->roots;
    }
    if (list == nullptr) {
        return;
    }
    auto it = std::find(list->begin(), list->end(), &object);
    if (it == list->end()) {
        return;
    }
    list->erase(it);
    // The index counts positions with the object already taken out. For A, B, C, moving A to 5
    // clamps to 2 and gives B, C, A.
    const int clamped = std::clamp(index, 0, static_cast<int>(list->size()));
    list->insert(list->begin() + clamped, &object);
}

// Ends whole subtrees in fixed stages: mark, Disabled, Destroyed, stop routines, unlink, release
// handles. The roots passed in must be distinct and not nested in one another. Memory is not freed
// here; FreeGraveyard does that later, so pointers held by a running pass stay readable.
void World::DestroyObjects(const std::vector<SceneObject*>& roots) {
    std::vector<SceneObject*> topLevel;
    std::vector<SceneObject*> objects;
    for (SceneObject* root : roots) {
        if (root == nullptr || root->_destroying || !root->IsAlive()) {
            continue;
        }
        topLevel.push_back(root);
        CollectSubtree(*root, objects);
    }
    if (objects.empty()) {
        return;
    }
    // The whole set is marked before the first hook, so a hook that destroys, reparents or enables
    // something in it returns early instead of starting the work over.
    for (SceneObject* o : objects) {
        o->_destroying = true;
        for (const auto& c : o->_components) {
            c->_destroying = true;
        }
    }
    // A separate list, because the hooks below may add components to these objects and move their
    // vectors.
    std::vector<Component*> components;
    for (SceneObject* o : objects) {
        for (const auto& c : o->_components) {
            components.push_back(c.get());
        }
    }
    // Disabled runs through the entire set before the first Destroyed, so a Disabled hook can
    // still use components that have not yet had their Destroyed.
    for (Component* c : components) {
        if (c->_live) {
            c->_live = false;
            Guarded(*c, "Disabled", [c] { c->Disabled(); });
        }
    }
    for (Component* c : components) {
        // A component whose object was never activated had no Created, and therefore gets no
        // Destroyed either.
        if (c->_created) {
            Guarded(*c, "Destroyed", [c] { c->Destroyed(); });
        }
    }
    // Comes after the hooks so that routines they started are stopped too.
    for (Component* c : components) {
        _routines.StopAllOf(*c);
    }
    // Just the tops are detached. Links inside the subtree can stay, because all its objects go to
    // the graveyard together.
    for (SceneObject* root : topLevel) {
        Unlink(*root);
    }
    for (SceneObject* o : objects) {
        o->_activeInHierarchy = false;
        // Components added by the hooks above are released with the rest.
        for (const auto& c : o->_components) {
            c->_destroying = true;
            _routines.StopAllOf(*c);
            c->ReleaseHandle();
        }
        o->ReleaseHandle();
        _deadObjects.push_back(o);
    }
    _anyDestroyed = true;
}

void World::DestroyComponent(Component& c) {
    SceneObject& owner = *c._owner;
    if (c._destroying || owner._destroying) {
        return;
    }
    if (&c == owner._transform) {
        Log::PlatformError("A Transform cannot be destroyed on its own; destroy its object (\"" + owner.Name() +
                           "\")");
        return;
    }
    // Set first, so a hook that destroys the same component again returns at the check above.
    c._destroying = true;
    if (c._live) {
        c._live = false;
        Guarded(c, "Disabled", [&c] { c.Disabled(); });
    }
    if (c._created) {
        Guarded(c, "Destroyed", [&c] { c.Destroyed(); });
    }
    _routines.StopAllOf(c);
    c.ReleaseHandle();
    auto& list = owner._components;
    // The position is looked up after the hooks, which may have changed the vector. Ownership
    // moves to _deadComponents, so the component outlives the call that destroyed it and is freed
    // by FreeGraveyard.
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &c) {
            _deadComponents.push_back(std::move(*it));
            list.erase(it);
            break;
        }
    }
    _anyDestroyed = true;
}

// Works in two phases: first the objects and components are created and recorded in a map, then
// the field values are copied with references translated through that map. No hook runs until
// ApplyActivity at the end, so Created sees finished fields and the final place.
SceneObject& World::Clone(const SceneObject& original, SceneObject* parent, const Vec3* position,
                          const Quat* rotation) {
    if (parent != nullptr && (parent->_destroying || !parent->IsAlive())) {
        Log::PlatformWarning("CloneObject: the parent is destroyed; the copy becomes a root");
        parent = nullptr;
    }
    std::unordered_map<const EngineObject*, EngineObject*> map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    std::function<SceneObject*(const SceneObject&)> copy = [&](const SceneObject& src) -> SceneObject* {
        auto* o = new SceneObject(src._name, TransformTypeFor(src._name, &src._transform->GetTypeInfo()));
        o->_tag = src._tag;
        o->_layer = src._layer;
        o->_activeSelf = src._activeSelf;
        Register(*o->_transform);
        map[&src] = o;
        map[src._transform] = o->_transform;
        pairs.emplace_back(src._transform, o->_transform);
        // Index 0 is the transform, which was made with the object and paired above.
        for (std::size_t i = 1; i < src._components.size(); ++i) {
            const Component* c = src._components[i].get();
            if (!c->IsAlive()) {
                continue;
            }
            const TypeInfo& type = c->GetTypeInfo();
            std::unique_ptr<Component> made = type.Create();
            const Component* madeRaw = made.get();
            // Compares real C++ types. A class without its own type declaration would come back as
            // its base class, so it is reported and left out rather than copied as something else.
            if (madeRaw == nullptr || typeid(*madeRaw) != typeid(*c)) {
                Log::PlatformError("CloneObject: a component of \"" + src._name + "\" (" +
                                   detail::DemangledName(typeid(*c)) +
                                   ") cannot be created by its registered type; it is not copied");
                continue;
            }
            Component* m = made.get();
            m->_owner = o;
            m->_enabled = c->_enabled;
            o->_components.push_back(std::move(made));
            Register(*m);
            map[c] = m;
            pairs.emplace_back(c, m);
        }
        for (SceneObject* child : src._children) {
            if (!child->IsAlive()) {
                continue;
            }
            SceneObject* made = copy(*child);
            // Linked by hand: the copy is new, its siblings arrive in order and its activity is
            // settled once for the whole tree at the end.
            made->_parent = o;
            o->_children.push_back(made);
        }
        return o;
    };
    SceneObject* root = copy(original);
    // References inside the copied tree lead to the copy, others stay as they are. If A has a
    // child B and also refers to an outside object C, the copy of A refers to the copy of B but to
    // the same C.
    const RefRemap remap = [&map](EngineObject* e) -> EngineObject* {
        auto it = map.find(e);
        return it == map.end() ? e : it->second;
    };
    // Waits until the whole tree exists, since a field may refer to an object that is copied later
    // than its holder.
    for (const auto& [src, dst] : pairs) {
        CopyFields(src->GetTypeInfo().Fields(), OwnerPointer(*dst), OwnerPointer(*src), remap);
    }
    root->_name += "(Clone)";
    // A copy without a parent goes to the active scene; unlike NewObject, this does not consult
    // the scene being built.
    Link(*root, parent, -1, parent != nullptr ? nullptr : ActiveScene());
    if (position != nullptr) {
        root->_transform->SetPosition(*position);
    }
    if (rotation != nullptr) {
        root->_transform->SetRotation(*rotation);
    }
    ApplyActivity(*root);
    return *root;
}

void World::KeepAcrossLoads(SceneObject& object) {
    // Scenes own roots, so the whole tree around the object is kept, not just the object itself.
    SceneObject& root = object.Root();
    if (root._destroying || root._scene == _survivors.get()) {
        return;
    }
    if (root._scene == nullptr || root._scene->kind != SceneData::Kind::Loaded) {
        Log::PlatformWarning("KeepAcrossLoads: \"" + root.Name() + "\" is not in a loaded scene");
        return;
    }
    Unlink(root);
    Link(root, nullptr, -1, _survivors.get());
}

void World::MoveToActiveScene(SceneObject& object) {
    SceneObject& root = object.Root();
    if (root._destroying || root._scene != _survivors.get() || ActiveScene() == nullptr) {
        return;
    }
    // Undoes KeepAcrossLoads: the tree is again destroyed with the active scene. Roots that are
    // not survivors are left where they are.
    Unlink(root);
    Link(root, nullptr, -1, ActiveScene());
}

// ---------------------------------------------------------------------------------------------------------------
// Lists and passes

bool World::ComesFirst(const Component* a, const Component* b) {
    if (a->_order != b->_order) {
        return a->_order < b->_order;
    }
    // Equal orders fall back to the id, which settles ties that std::sort, not being stable, would
    // leave open.
    return a->Id() < b->Id();
}

void World::SortLists() {
    const unsigned version = ExecutionOrder::Version();
    // Components cache their order. When the order table changes version, the cached values are
    // read anew, and the lists are sorted again even if nothing was added.
    if (version != _orderVersion) {
        _orderVersion = version;
        for (auto* list : {&_fixedList, &_updateList, &_lateList}) {
            for (Component* c : *list) {
                c->_order = ExecutionOrder::Of(c->GetTypeInfo());
            }
        }
        _listsUnsorted = true;
    }
    if (_listsUnsorted) {
        _listsUnsorted = false;
        for (auto* list : {&_fixedList, &_updateList, &_lateList}) {
            std::erase_if(*list, [](const Component* c) { return c->_destroying; });
            std::sort(list->begin(), list->end(), &World::ComesFirst);
        }
    }
}

// Calls one hook on the started, live components of a list. Since _snapshot is shared by the
// calls, passes must not nest; Frame sees to that by refusing to run inside itself.
void World::RunHook(std::vector<Component*>& list, void (Component::*hook)(), const char* hookName) {
    SortLists();
    // Hooks may register or destroy components, which changes the lists. A component added during
    // this pass joins at the next one.
    _snapshot.assign(list.begin(), list.end());
    for (Component* c : _snapshot) {
        // Tested right before the call, because an earlier hook in the same pass may have disabled
        // or destroyed this component.
        if (c->_live && c->_started && !c->_destroying) {
            try {
                (c->*hook)();
            } catch (...) {
                ReportCaughtException(Describe(*c, hookName), std::current_exception());
            }
        }
    }
    _snapshot.clear();
}

void World::StartPass() {
    // Repeats until nothing is waiting: a Start that creates an active component gets that one
    // started in the same pass, in a following batch. Order holds within a batch, not across
    // batches.
    while (!_pendingStart.empty()) {
        _startBatch.clear();
        // Swapped out so that components queued by a Start land in _pendingStart and not in the
        // vector being walked.
        _startBatch.swap(_pendingStart);
        for (Component* c : _startBatch) {
            c->_order = ExecutionOrder::Of(c->GetTypeInfo());
        }
        std::sort(_startBatch.begin(), _startBatch.end(), &World::ComesFirst);
        for (Component* c : _startBatch) {
            // Cleared even if the component is skipped below, so a later MakeLive can queue it
            // again.
            c->_pendingStart = false;
            if (!c->_destroying && c->_live && !c->_started) {
                c->_started = true;
                Guarded(*c, "Start", [c] { c->Start(); });
            }
        }
        _startBatch.clear();
    }
}

// The lists hold bare pointers, so this has to run before destroyed components are freed.
void World::PurgeDestroyed() {
    auto dead = [](const Component* c) { return c->_destroying; };
    std::erase_if(_fixedList, dead);
    std::erase_if(_updateList, dead);
    std::erase_if(_lateList, dead);
    std::erase_if(_pendingStart, dead);
}

void World::FreeGraveyard() {
    if (!_anyDestroyed) {
        return;
    }
    _anyDestroyed = false;
    PurgeDestroyed();
    // Moved to locals first, so that anything added to the members while destructors run does not
    // disturb the vectors being emptied.
    std::vector<SceneObject*> objects;
    objects.swap(_deadObjects);
    std::vector<std::unique_ptr<Component>> components;
    components.swap(_deadComponents);
    // Single components go before the objects, so their owners still exist when they are deleted.
    components.clear();
    for (SceneObject* o : objects) {
        delete o;
    }
}

void World::FreeTree(SceneObject* object) {
    for (SceneObject* child : object->_children) {
        FreeTree(child);
    }
    // Emptied before the delete, so the destructor meets no pointers to children that are already
    // gone.
    object->_children.clear();
    delete object;
}

// Frees a scene without Disabled or Destroyed hooks. Used for failed builds, leftovers and
// shutdown. Marking comes before PurgeDestroyed because the purge recognises its entries by that
// mark.
void World::FreeSceneSilently(SceneData& scene) {
    std::vector<SceneObject*> objects;
    for (SceneObject* root : scene.roots) {
        CollectSubtree(*root, objects);
    }
    for (SceneObject* o : objects) {
        o->_destroying = true;
        for (const auto& c : o->_components) {
            c->_destroying = true;
            _routines.StopAllOf(*c);
        }
    }
    PurgeDestroyed();
    std::vector<SceneObject*> roots;
    roots.swap(scene.roots);
    for (SceneObject* root : roots) {
        root->_scene = nullptr;
        FreeTree(root);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Systems

void World::AddSystem(EngineSystem& system, int order) {
    // Adding a system again replaces its entry, giving it the new order and a new serial.
    RemoveSystem(system);
    _systems.push_back(SystemEntry{order, ++_systemSerial, &system});
    std::stable_sort(_systems.begin(), _systems.end(), [](const SystemEntry& a, const SystemEntry& b) {
        if (a.system == nullptr || b.system == nullptr) {
            return false;
        }
        // Equal orders are settled by the serial, which grows with each addition.
        return a.order != b.order ? a.order < b.order : a.serial < b.serial;
    });
}

void World::RemoveSystem(EngineSystem& system) {
    for (SystemEntry& e : _systems) {
        if (e.system == &system) {
            // Blanked rather than erased, because a system may remove itself or another while
            // ForSystems is walking the vector. The empty entries are dropped after the walk.
            e.system = nullptr;
            _systemsRemoved = true;
        }
    }
}

template <class Fn>
void World::ForSystems(Fn fn) {
    // Walks by index and reads the size anew each time, since a callback may add a system and make
    // the vector reallocate.
    for (std::size_t i = 0; i < _systems.size(); ++i) {
        EngineSystem* system = _systems[i].system;
        if (system != nullptr) {
            try {
                fn(*system);
            } catch (...) {
                ReportCaughtException("engine system", std::current_exception());
            }
        }
    }
    if (_systemsRemoved) {
        _systemsRemoved = false;
        std::erase_if(_systems, [](const SystemEntry& e) { return e.system == nullptr; });
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Scenes

std::string World::ResolveSceneName(std::string_view nameOrPath) const {
    // Strips folders and the extension: "scenes/Town.json" gives "Town". A name that is nothing
    // but ".json" is kept, as the size must exceed 5.
    std::string_view name = nameOrPath;
    const std::size_t slash = name.find_last_of('/');
    if (slash != std::string_view::npos) {
        name = name.substr(slash + 1);
    }
    if (name.size() > 5 && name.substr(name.size() - 5) == ".json") {
        name = name.substr(0, name.size() - 5);
    }
    return std::string(name);
}

bool World::SceneExists(const std::string& name) const {
    if (builders.find(name) != builders.end()) {
        return true;
    }
    return std::any_of(sources.begin(), sources.end(), [&name](const SceneSource* s) { return s->HasScene(name); });
}

// Gives callers a load that is invalid and already done. It skips the queue, so nothing waits for
// it, and it is kept in _loads so the returned reference stays valid.
SceneLoad& World::EmptyLoad() {
    auto load = std::make_unique<SceneLoad>();
    load->_valid = false;
    load->_done = true;
    _loads.push_back(std::move(load));
    return *_loads.back();
}

SceneLoad& World::RequestLoad(const std::string& name) {
    auto load = std::make_unique<SceneLoad>();
    load->_valid = true;
    load->_name = name;
    SceneLoad& ref = *load;
    _loads.push_back(std::move(load));
    _loadQueue.push_back(&ref);
    // Loads run one at a time. A second request waits in the queue, and its frames are counted
    // from when it reaches the front, not from the request.
    if (_loadQueue.size() == 1) {
        ref._started = true;
        ref._startFrame = frameCount;
    }
    return ref;
}

bool World::BuildInto(SceneData& scene) {
    SceneData* previous = _buildTarget;
    // While this is set, NewObject puts objects without a parent or explicit scene into the scene
    // being built. The previous target is restored below, also after an exception.
    _buildTarget = &scene;
    bool ok = false;
    try {
        auto it = builders.find(scene.name);
        // A builder wins over the sources, and among sources the first that has the scene is used.
        if (it != builders.end()) {
            it->second();
            ok = true;
        } else {
            SceneSource* source = nullptr;
            for (SceneSource* s : sources) {
                if (s->HasScene(scene.name)) {
                    source = s;
                    break;
                }
            }
            if (source != nullptr) {
                ok = source->BuildScene(scene.name);
            } else {
                Log::PlatformError("Scene \"" + scene.name + "\" has no builder and no scene file");
            }
        }
    } catch (...) {
        ReportCaughtException("building scene \"" + scene.name + "\"", std::current_exception());
        ok = false;
    }
    _buildTarget = previous;
    if (!ok) {
        // Objects made before the failure are still in the scene; the callers free them with
        // FreeSceneSilently.
        Log::PlatformError("Scene \"" + scene.name + "\" could not be built; it is not loaded");
    }
    return ok;
}

void World::AdvanceLoads() {
    if (_loadQueue.empty()) {
        return;
    }
    SceneLoad& load = *_loadQueue.front();
    // A scene that is built but still waiting for its activation holds up the loads behind it.
    if (load._built || !load._started) {
        return;
    }
    const int frames = std::max(1, headlessLoadFrames);
    const int steps = frameCount - load._startFrame;
    if (steps <= 0) {
        return;
    }
    if (steps < frames) {
        // With three load frames and a start at frame 10, frame 11 reports 0.3, frame 12 reports
        // 0.6, and frame 13 builds the scene and reports 0.9. The rest up to 1.0 comes with
        // activation.
        load._progress = std::max(load._progress, 0.9f * static_cast<float>(steps) / static_cast<float>(frames));
        return;
    }
    auto scene = std::make_unique<SceneData>();
    scene->kind = SceneData::Kind::Building;
    scene->name = load._name;
    scene->path = "scenes/" + load._name + ".json";
    scene->buildIndex = Scenes::BuildIndexOf(load._name);
    scene->handle = _nextSceneHandle++;
    if (!BuildInto(*scene)) {
        // A failed load ends as done and failed, the current scene stays, and the next load in the
        // queue begins.
        FreeSceneSilently(*scene);
        load._failed = true;
        load._done = true;
        _loadQueue.pop_front();
        if (!_loadQueue.empty()) {
            _loadQueue.front()->_started = true;
            _loadQueue.front()->_startFrame = frameCount;
        }
        return;
    }
    load._data = scene.get();
    load._built = true;
    load._progress = 0.9f;
    load._finishedFrame = frameCount;
    // _building owns the scene until activation; the load's _data is a plain pointer by which
    // Frame finds it again.
    _building.push_back(std::move(scene));
}

void World::DestroyLoadedScenes() {
    // Hooks of the unload may create objects in the dying scene; they go with it.
    for (int pass = 0; pass < 8; ++pass) {
        // A copy, because DestroyObjects takes roots out of the scenes' own lists.
        std::vector<SceneObject*> roots;
        for (const auto& s : _loaded) {
            roots.insert(roots.end(), s->roots.begin(), s->roots.end());
        }
        if (roots.empty()) {
            break;
        }
        DestroyObjects(roots);
    }
    for (const auto& s : _loaded) {
        // Whatever remains after eight passes is freed without hooks, which ends an unload whose
        // hooks keep creating objects.
        if (!s->roots.empty()) {
            Log::PlatformError("Objects kept being created while scene \"" + s->name + "\" was unloaded");
            FreeSceneSilently(*s);
        }
    }
}

// Replaces the loaded scenes. The old ones finish their Disabled and Destroyed hooks before the
// first Created of the new one. Survivors are untouched.
void World::ActivateScene(std::unique_ptr<SceneData> scene) {
    DestroyLoadedScenes();
    _loaded.clear();

    scene->kind = SceneData::Kind::Loaded;
    SceneData& active = *scene;
    _loaded.push_back(std::move(scene));
    sceneStart = now;

    // Flags are set for the whole scene before the first hook, so a Created hook sees objects
    // later in the scene as active already.
    std::vector<SceneObject*> changed;
    const std::vector<SceneObject*> roots = active.roots;
    for (SceneObject* root : roots) {
        CollectActivityChanges(*root, true, changed);
    }
    std::vector<Component*> components;
    for (SceneObject* o : changed) {
        for (const auto& c : o->_components) {
            c->_order = ExecutionOrder::Of(c->GetTypeInfo());
            components.push_back(c.get());
        }
    }
    // Here the order spans the whole scene, unlike ActivateObjects, which goes object by object.
    // Created and Enabled run as a pair for one component before the next has its turn.
    std::sort(components.begin(), components.end(), &World::ComesFirst);
    for (Component* c : components) {
        // Hooks of earlier components may have destroyed this one, created it by toggling its
        // object, or switched its object off.
        if (c->_destroying || c->_created || !c->_owner->_activeInHierarchy) {
            continue;
        }
        CreateComponent(*c);
        MakeLive(*c);
    }
    ForSystems([](EngineSystem& s) { s.SceneActivated(); });
}

// Builds and activates at once, past the load queue. If the build fails, the present scene stays
// as it was.
bool World::BootScene(const std::string& name) {
    auto scene = std::make_unique<SceneData>();
    scene->kind = SceneData::Kind::Building;
    scene->name = name;
    scene->path = "scenes/" + name + ".json";
    scene->buildIndex = Scenes::BuildIndexOf(name);
    scene->handle = _nextSceneHandle++;
    if (!BuildInto(*scene)) {
        FreeSceneSilently(*scene);
        return false;
    }
    ActivateScene(std::move(scene));
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Frame

void World::Frame(double dt) {
    if (_hasQuit) {
        return;
    }
    // A hook that calls Frame would restart the passes in progress and overwrite their shared
    // snapshot.
    if (_phase != FramePhase::Idle) {
        Log::PlatformError("Engine::Frame called from inside a frame; ignored");
        return;
    }
    _phase = FramePhase::BetweenFrames;
    // Runs before the counter moves, so these callbacks still see the previous frame's number and
    // time.
    ForSystems([](EngineSystem& s) { s.ServiceCallbacks(); });

    ++frameCount;
    FrameStamp().store(frameCount, std::memory_order_relaxed);
    // Written as a negation because a comparison with NaN is false; negative values and NaN both
    // become 0.
    if (!(dt >= 0.0)) {
        dt = 0.0;  // also NaN
    }
    // The limit applies before the time scale: dt 0.5 at scale 2 is cut to 1/3 and advances now by
    // 2/3.
    dt = std::min(dt, MaxFrameDelta);
    unscaledDelta = static_cast<float>(dt);
    delta = static_cast<float>(dt * timeScale);
    now += dt * static_cast<double>(timeScale);
    _routines.currentFrame = frameCount;
    _routines.currentNow = now;

    AdvanceLoads();
    if (!_loadQueue.empty()) {
        SceneLoad& load = *_loadQueue.front();
        // The scene becomes active in a later frame than the one that built it, so a caller can
        // observe 0.9 progress or hold activation back.
        if (load._built && load.AllowActivation && load._finishedFrame < frameCount) {
            std::unique_ptr<SceneData> scene;
            for (auto it = _building.begin(); it != _building.end(); ++it) {
                if (it->get() == load._data) {
                    scene = std::move(*it);
                    _building.erase(it);
                    break;
                }
            }
            // The load leaves the queue and counts as done before the scene's hooks run, so a hook
            // that requests another load does not end up behind a finished one.
            _loadQueue.pop_front();
            load._data = nullptr;
            load._progress = 1.0f;
            load._done = true;
            if (scene) {
                ActivateScene(std::move(scene));
            }
            if (!_loadQueue.empty()) {
                _loadQueue.front()->_started = true;
                _loadQueue.front()->_startFrame = frameCount;
            }
        }
    }

    _phase = FramePhase::InputSnapshot;
    ForSystems([](EngineSystem& s) { s.InputSnapshot(); });

    _phase = FramePhase::StartPass;
    // Repeated before the hook passes, since RunHook skips components that have not started. A
    // component that goes live during one phase is thus started before the next hook pass.
    StartPass();

    _phase = FramePhase::UiEvents;
    ForSystems([](EngineSystem& s) { s.UiEvents(); });

    _phase = FramePhase::FixedSteps;
    const double step = static_cast<double>(fixedDelta);
    // Catches up in whole steps. With a step of 0.02, fixedTime 0.04 and now 0.09, it steps to
    // 0.06 and 0.08 and leaves 0.01 for later. The 1e-9 absorbs rounding, and a step of 0 or less
    // runs none instead of looping forever.
    while (step > 0.0 && fixedTime + step <= now + 1e-9) {
        fixedTime += step;
        ++fixedStepCount;
        inFixedStep = true;
        fixedNow = fixedTime;
        _routines.currentStep = fixedStepCount;
        // During a step routines read the fixed time; the frame's own time is put back after the
        // loop.
        _routines.currentNow = fixedTime;
        StartPass();
        RunHook(_fixedList, &Component::FixedStep, "FixedStep");
        ForSystems([](EngineSystem& s) { s.AfterFixedStep(); });
        _routines.RunFixedStepWaits(fixedStepCount);
        inFixedStep = false;
    }
    _routines.currentNow = now;

    _phase = FramePhase::Update;
    StartPass();
    RunHook(_updateList, &Component::Update, "Update");

    _phase = FramePhase::FrameRoutines;
    // Follows the Update pass, so a routine resumed here sees the results of this frame's Update
    // hooks.
    _routines.RunFrameWaits(frameCount, now);

    _phase = FramePhase::Timelines;
    ForSystems([](EngineSystem& s) { s.Timelines(); });
    _phase = FramePhase::Animators;
    ForSystems([](EngineSystem& s) { s.Animators(); });

    _phase = FramePhase::LateUpdate;
    StartPass();
    RunHook(_lateList, &Component::LateUpdate, "LateUpdate");

    _phase = FramePhase::Audio;
    ForSystems([](EngineSystem& s) { s.Audio(); });
    _phase = FramePhase::Render;
    ForSystems([](EngineSystem& s) { s.Render(); });

    _phase = FramePhase::EndOfFrame;
    _routines.RunEndOfFrameWaits(frameCount);

    _phase = FramePhase::Cleanup;
    // Destroyed objects are freed here, after the hook passes and end-of-frame routines, because
    // those may still hold pointers to them.
    FreeGraveyard();
    ForSystems([](EngineSystem& s) { s.Cleanup(); });
    CallGuarded("writing stored preferences", [] { Prefs::FlushIfDirty(); });
    // A quit request takes effect at the end, so the frame in which it was made runs to
    // completion.
    if (_quitRequested) {
        DoQuit();
    }
    _phase = FramePhase::Idle;
}

void World::DoQuit() {
    DestroyLoadedScenes();
    for (int pass = 0; pass < 8 && !_survivors->roots.empty(); ++pass) {
        const std::vector<SceneObject*> survivors = _survivors->roots;
        DestroyObjects(survivors);
    }
    // Destroyed hooks of survivors may have created objects in the loaded scenes, so those are
    // cleared once more.
    DestroyLoadedScenes();
    FreeSceneSilently(*_survivors);
    _routines.Clear();
    ForSystems([](EngineSystem& s) { s.Quit(); });
    // Flushed after the last hooks and the systems' Quit, which may have changed preferences.
    CallGuarded("writing stored preferences", [] { Prefs::FlushIfDirty(); });
    FreeGraveyard();
    _hasQuit = true;
}

// Returns to an empty world without running component hooks. Systems, scene builders and sources
// stay registered, and Frame works again after a quit.
void World::Reset() {
    _routines.Clear();
    _fixedList.clear();
    _updateList.clear();
    _lateList.clear();
    _pendingStart.clear();
    _snapshot.clear();
    for (auto& scene : _loaded) {
        FreeSceneSilently(*scene);
    }
    _loaded.clear();
    FreeSceneSilently(*_survivors);
    FreeSceneSilently(*_templates);
    for (auto& scene : _building) {
        FreeSceneSilently(*scene);
    }
    _building.clear();
    // Forces FreeGraveyard past its early return, so both dead lists are emptied here.
    _anyDestroyed = true;
    FreeGraveyard();
    // Ends the life of the loads, so references from RequestLoad and EmptyLoad must not be used
    // after a reset.
    _loads.clear();
    _loadQueue.clear();
    _buildTarget = nullptr;

    auto initial = std::make_unique<SceneData>();
    // The handle counter is not reset, so a handle kept from before does not match a new scene.
    initial->handle = _nextSceneHandle++;
    _loaded.push_back(std::move(initial));

    now = fixedTime = fixedNow = sceneStart = 0.0;
    delta = unscaledDelta = 0.0f;
    fixedDelta = 0.02f;
    timeScale = 1.0f;
    frameCount = 0;
    FrameStamp().store(0, std::memory_order_relaxed);
    fixedStepCount = 0;
    inFixedStep = false;
    _routines.currentFrame = 0;
    _routines.currentStep = 0;
    _routines.currentNow = 0.0;
    _phase = FramePhase::Idle;
    _quitRequested = false;
    _hasQuit = false;
    caughtExceptions = 0;
}

}  // namespace tako
