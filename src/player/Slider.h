#pragma once

#include <algorithm>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "player/ISnapObserver.h"
#include "player/PlayerSelection.h"
#include "player/SliderPlane.h"

namespace tako {

// The turning view of a level, as far as the world model uses it: the visibility test through the slider
// faces, the swipe and rubber-band flags, the swipe gate and the snap observer list. Turning, inertia and
// snapping belong to the player module and are not built here yet; the flags are set by their owner (tests
// set them directly).
class Slider : public Component {
    TAKO_COMPONENT(Slider, Component)

public:
    // The main camera's forward axis when the slider was created; one for the class.
    static inline Vec3 ViewDirection{0.0f, 0.0f, 1.0f};

    void Created() override {
        if (Camera* camera = Camera::Main()) {
            ViewDirection = camera->Forward();
        }
    }

    // True when a ray from the target against the view direction (999 units, layer "SliderPlane") passes a
    // face of that world.
    static bool IsVisible(const Transform& target, PlayerSelection location) {
        return IsVisibleAlong(target.Position(), -ViewDirection, location);
    }
    static bool IsVisible(const Transform& target, PlayerSelection location, const Camera& mainCamera) {
        return IsVisibleAlong(target.Position(), -mainCamera.Forward(), location);
    }

    bool IsSwiping() const { return _isSwiping; }
    void SetIsSwiping(bool isSwiping) { _isSwiping = isSwiping; }
    bool IsRubberBandSnapBack() const { return _isRubberBandSnapBack; }
    void SetRubberBandSnapBack(bool snapBack) { _isRubberBandSnapBack = snapBack; }
    bool CanSwipe() const { return _canSwipe; }
    void SetCanSwipe(bool canSwipe) { _canSwipe = canSwipe; }

    void AddObserver(ISnapObserver& observer) { _snapObservers.emplace_back(&observer); }
    void RemoveObserver(ISnapObserver& observer) {
        auto it = std::find_if(_snapObservers.begin(), _snapObservers.end(),
                               [&observer](const Ref<ISnapObserver>& o) { return o.Get() == &observer; });
        if (it != _snapObservers.end()) {
            _snapObservers.erase(it);
        }
    }
    const std::vector<Ref<ISnapObserver>>& SnapObservers() const { return _snapObservers; }

private:
    static bool IsVisibleAlong(Vec3 origin, Vec3 direction, PlayerSelection location) {
        const int mask = LayerMask::GetMask("SliderPlane");
        for (const RaycastHit& hit : Physics::RaycastAll(origin, direction, 999.0f, mask)) {
            const SliderPlane* plane = hit.collider->GetComponent<SliderPlane>();
            if (plane != nullptr && plane->Location() == location) {
                return true;
            }
        }
        return false;
    }

    bool _isSwiping = false;
    bool _isRubberBandSnapBack = false;
    bool _canSwipe = true;
    std::vector<Ref<ISnapObserver>> _snapObservers;
};

}  // namespace tako
