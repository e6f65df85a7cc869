#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EngineObject.h"
#include "platform/core/SceneInfo.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace tako {

class Transform;
class World;
struct SceneData;

// A scene object: name, tag, layer, own active flag, one Transform (always its first component) and an ordered
// list of components. Objects are owned by their scene; Destroy ends them.
class SceneObject final : public EngineObject {
public:
    // A new active object in the active scene (or under `parent`), with only its Transform.
    static SceneObject& Create(std::string name, SceneObject* parent = nullptr);
    // The same with a Transform subclass (RectTransform) as its transform.
    static SceneObject& Create(std::string name, SceneObject* parent, const TypeInfo& transformType);
    template <class TTransform>
    static SceneObject& CreateWithTransform(std::string name, SceneObject* parent = nullptr) {
        return Create(std::move(name), parent, TTransform::StaticTypeInfo());
    }
    // An object in the template holder: never active in hierarchy, never found, no hooks. Prefabs are built
    // there and copied with CloneObject.
    static SceneObject& CreateTemplate(std::string name, const TypeInfo* transformType = nullptr);

    // "Name" (first active match in hierarchy order), "A/B/C" (first segment any active object, then direct
    // children) or "/A/B" (A a root). Loaded scenes first, then the survivors. Null when nothing matches.
    static SceneObject* Find(std::string_view nameOrPath);

    ~SceneObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) {
        if (tag != _tag) {
            _tag = std::move(tag);
            ++_tagChanges;
        }
    }
    // Counts the tag changes of all objects: unchanged means every object has the tag it had.
    static std::uint64_t TagChanges() { return _tagChanges; }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    // 0..31; other values are refused with a platform warning.
    void SetLayer(int layer);
    // Counts the layer changes of all objects: unchanged means every object is on the layer it was on.
    static std::uint64_t LayerChanges() { return _layerChanges; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    // Acts at once: Enabled()/Disabled() (and a first activation's deferred Created()) run inside the call, in
    // hierarchy order; deactivation stops the routines hosted below.
    void SetActive(bool active);

    Transform& GetTransform() const { return *_transform; }
    SceneObject* Parent() const { return _parent; }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    SceneObject& Child(int index) const { return *_children[static_cast<std::size_t>(index)]; }
    const std::vector<SceneObject*>& Children() const { return _children; }
    SceneObject& Root();
    // Descendant test (an object is not its own descendant).
    bool IsDescendantOf(const SceneObject& ancestor) const;
    // The scene it belongs to; survivors report the survivors' holder.
    SceneInfo Scene() const;
    // True from the moment Destroy reached it.
    bool IsDestroyed() const { return _destroying; }

    // Appends a component. On an object active in hierarchy its Created() and Enabled() run inside the call;
    // Start() follows at the next start pass. Adding a Transform returns the existing one.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component type");
        if constexpr (std::is_base_of_v<Transform, T>) {
            return static_cast<T&>(ExistingTransform(T::StaticTypeInfo()));
        } else {
            auto component = std::make_unique<T>(std::forward<Args>(args)...);
            T& ref = *component;
            Attach(std::move(component));
            return ref;
        }
    }
    // By registered type; null (with a platform error) for a type that cannot be created.
    Component* AddComponent(const TypeInfo& type);

    int ComponentCount() const { return static_cast<int>(_components.size()); }
    Component& ComponentAt(int index) const { return *_components[static_cast<std::size_t>(index)]; }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (T* t = dynamic_cast<T*>(c.get()); t != nullptr && c->IsAlive()) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components) {
            if (T* t = dynamic_cast<T*>(c.get()); t != nullptr && c->IsAlive()) {
                out.push_back(t);
            }
        }
        return out;
    }
    // This object, then its descendants in hierarchy order; objects not active in hierarchy are skipped
    // unless includeInactive (an inactive self yields nothing).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitSubtree(includeInactive, [&found](const SceneObject& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitSubtree(includeInactive, [&out](const SceneObject& o) {
            for (const auto& c : o._components) {
                if (T* t = dynamic_cast<T*>(c.get()); t != nullptr && c->IsAlive()) {
                    out.push_back(t);
                }
            }
            return true;
        });
        return out;
    }
    // This object, then each ancestor up to the root; same rule for inactive objects.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const SceneObject* o = this; o != nullptr; o = o->_parent) {
            if (!includeInactive && !o->_activeInHierarchy) {
                continue;
            }
            if (T* t = o->GetComponent<T>()) {
                return t;
            }
        }
        return nullptr;
    }

    // Pre-order walk from this object; `visit` returns false to stop. Subtrees of objects not active in
    // hierarchy are skipped unless includeInactive. Returns false when stopped.
    bool VisitSubtree(bool includeInactive, const std::function<bool(const SceneObject&)>& visit) const;
    // Every live object of the loaded scenes, then of the survivors, in hierarchy order.
    static void VisitAll(bool includeInactive, const std::function<bool(SceneObject&)>& visit);
    // In a loaded scene or among the survivors (not a template): VisitAll can come to it.
    bool IsInScene() const;
    // True when VisitAll comes to a before b. Objects outside every scene (templates) come after all others.
    static bool VisitedBefore(const SceneObject& a, const SceneObject& b);

private:
    friend class Transform;
    friend class World;
    friend class Component;

    SceneObject(std::string name, const TypeInfo* transformType);
    void Attach(std::unique_ptr<Component> component);
    Component& ExistingTransform(const TypeInfo& requested);

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    static inline std::uint64_t _layerChanges = 0;
    static inline std::uint64_t _tagChanges = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroying = false;
    SceneObject* _parent = nullptr;
    std::vector<SceneObject*> _children;
    SceneData* _scene = nullptr;  // set on roots; children read their root's
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
};

// Observably immediate: Disabled() then Destroyed() for the subtree inside the call (hierarchy order), routines
// stop, handles read null, the object leaves every find. Memory is freed in the frame's cleanup phase.
void Destroy(SceneObject& object);
void Destroy(Component& component);
void Destroy(SceneObject* object);
void Destroy(Component* component);

// Deep copy of a template tree; the copy's root is named template name + "(Clone)". References inside the tree
// are remapped to the copy. Created()/Enabled() of the copy's active objects run inside the call.
SceneObject& CloneObject(const SceneObject& original, SceneObject* parent = nullptr);
SceneObject& CloneObject(const SceneObject& original, Vec3 position, Quat rotation, SceneObject* parent = nullptr);
// Clones the component's object and returns the copy's matching component.
template <class T>
    requires std::is_base_of_v<Component, T>
T& CloneObject(const T& original, SceneObject* parent = nullptr) {
    const SceneObject& owner = original.Owner();
    int index = 0;
    while (&owner.ComponentAt(index) != &original) {
        ++index;
    }
    return static_cast<T&>(CloneObject(owner, parent).ComponentAt(index));
}

// Marks the root of obj's hierarchy to survive scene loads.
void KeepAcrossLoads(SceneObject& object);
// Takes a survivor root back into the active scene.
void MoveToActiveScene(SceneObject& object);

// First component of type T in the loaded scenes, then the survivors (hierarchy order, component order).
template <class T>
T* FindFirstOfType(bool includeInactive = false) {
    T* found = nullptr;
    SceneObject::VisitAll(includeInactive, [&found](SceneObject& o) {
        found = o.GetComponent<T>();
        return found == nullptr;
    });
    return found;
}
template <class T>
std::vector<T*> FindAllOfType(bool includeInactive = false) {
    std::vector<T*> out;
    SceneObject::VisitAll(includeInactive, [&out](SceneObject& o) {
        for (T* t : o.GetComponents<T>()) {
            out.push_back(t);
        }
        return true;
    });
    return out;
}

// Component forwarders.
template <class T>
T* Component::GetComponent() const {
    return _owner->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return _owner->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _owner->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _owner->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return _owner->GetComponentInParent<T>(includeInactive);
}

}  // namespace tako

#include "platform/core/Transform.h"
