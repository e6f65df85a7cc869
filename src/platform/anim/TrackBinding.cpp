/*
 * Resolves a track's weak binding on each call, so a destroyed target reads as unset without any
 * notification.
 */
#include "platform/anim/TrackBinding.h"

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace tako {

TrackBinding::TrackBinding(SceneObject* object) : _object(object) {}

TrackBinding::TrackBinding(Component* component) : _component(component) {}

bool TrackBinding::IsSet() const { return Object() != nullptr; }

SceneObject* TrackBinding::Object() const {
    // A live component decides the object, so Object() and GetTransform() work for both sorts of
    // binding.
    if (Component* c = _component.Get()) return &c->Owner();
    return _object.Get();
}

Component* TrackBinding::GetComponent() const { return _component.Get(); }

Transform* TrackBinding::GetTransform() const {
    SceneObject* object = Object();
    return object ? &object->GetTransform() : nullptr;
}

Component* TrackBinding::FindOnObject(bool (*matches)(Component&)) const {
    SceneObject* object = Object();
    if (!object) return nullptr;
    for (int i = 0; i < object->ComponentCount(); ++i) {
        Component& c = object->ComponentAt(i);
        // Components no longer alive are passed over before matches sees them; the first match in
        // component order wins.
        if (c.IsAlive() && matches(c)) return &c;
    }
    return nullptr;
}

}  // namespace tako
