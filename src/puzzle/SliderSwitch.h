#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "player/ISwippableObserver.h"
#include "player/PlayerSelection.h"

namespace tako {

class Animator;
class Camera;
class SliderSwitchObstacle;

// A switch that is on while its side of the world is seen through the view, and raises its blocks while on
// (they lower while off). It follows every swipe step and, through its obstacle manager, the view's snap.
class SliderSwitch : public Component, public ISwippableObserver {
    TAKO_COMPONENT(SliderSwitch, Component)

public:
    static void Fields(FieldList<SliderSwitch>& f);

    bool isTriggered = false;
    std::vector<Ref<SliderSwitchObstacle>> obstacles;
    Ref<Animator> animator;

    // Takes its animator, listens to the swipes and sets itself from the present view.
    void StartInitialize(PlayerInput& playerInput);
    // On while its side is seen: a change plays "Activate" or "Deactivate" and raises or lowers every block.
    void UpdateSwitch(const Camera& mainCamera);
    void Activate();
    void Deactivate();

    // --- ISwippableObserver (the gate is not consulted) ---
    bool CanSwipe() const override { return _canSwipe; }
    void SetCanSwipe(bool canSwipe) override { _canSwipe = canSwipe; }
    void OnSwipeEnter(PlayerInput& playerInput) override { (void)playerInput; }
    void OnSwiping(PlayerInput& playerInput) override;
    void OnSwipeRelease(PlayerInput& playerInput) override { (void)playerInput; }

    PlayerSelection Location() const { return _location; }
    void SetLocation(PlayerSelection location) { _location = location; }

private:
    PlayerSelection _location = PlayerSelection::OUTSIDE_PLUM;
    bool _canSwipe = true;
};

}  // namespace tako
