#pragma once

#include <string>
#include <vector>

#include "platform/core/EngineObject.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeInfo.h"

namespace tako {

class Collider;
class PassImage;
class SceneObject;
class Transform;
class World;

// A unit of data and behaviour on a scene object. Hooks are called by the platform (see Engine for the frame
// order); all default to nothing. Derived classes declare TAKO_COMPONENT(Type, Base) in their body.
class Component : public EngineObject {
public:
    Component() = default;
    ~Component() override;

    static const TypeInfo& StaticTypeInfo();
    virtual const TypeInfo& GetTypeInfo() const { return StaticTypeInfo(); }

    // Lifecycle hooks.
    virtual void Created() {}
    virtual void Enabled() {}
    virtual void Start() {}
    virtual void FixedStep() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void Disabled() {}
    virtual void Destroyed() {}
    // Contact hooks (physics), with the other collider.
    virtual void TriggerEnter(Collider& other) { (void)other; }
    virtual void TriggerStay(Collider& other) { (void)other; }
    virtual void TriggerExit(Collider& other) { (void)other; }
    virtual void CollisionEnter(Collider& other) { (void)other; }
    virtual void CollisionExit(Collider& other) { (void)other; }
    // Post pass on a camera's object (render). The images are the render module's pass images (the UI's
    // Image element is another thing).
    virtual void RenderImage(PassImage& source, PassImage& destination) {
        (void)source;
        (void)destination;
    }

    SceneObject& Owner() const { return *_owner; }
    Transform& GetTransform() const;
    // The owner's name.
    const std::string& Name() const;

    bool IsEnabled() const { return _enabled; }
    // Calls Enabled()/Disabled() at once when the owner is active in hierarchy.
    void SetEnabled(bool enabled);
    // Enabled and on an object active in hierarchy.
    bool IsActiveAndEnabled() const;
    // True from the moment Destroy reached it.
    bool IsDestroyed() const { return _destroying; }
    bool HasStarted() const { return _started; }

    // Component lookup on the owner (see SceneObject).
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Timed routines hosted on this component. The first step runs inside the call. Fails (empty handle,
    // platform warning) when the owner is not active in hierarchy.
    RoutineHandle StartRoutine(Routine routine);
    // Harmless on empty, finished or stopped handles, and on routines of other hosts.
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

private:
    friend class SceneObject;
    friend class World;

    SceneObject* _owner = nullptr;
    bool _enabled = true;
    bool _created = false;     // Created() has run
    bool _live = false;        // Enabled() delivered and no Disabled() since
    bool _started = false;     // Start() has run (or is running)
    bool _pendingStart = false;
    bool _destroying = false;  // Destroy reached it
    bool _registered = false;  // in the engine's frame lists
    int _order = 0;            // execution order of its type (cached)
    int _routineCount = 0;     // routines hosted here
    friend class RoutineScheduler;
};

}  // namespace tako

#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
