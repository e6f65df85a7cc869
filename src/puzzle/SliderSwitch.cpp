/*
 * Turns a switch on while its place is seen in its own world and off when it is not, showing or
 * hiding its blocks to match. StartInitialize subscribes to the player's input, after which
 * OnSwiping repeats the check; the obstacle manager also calls UpdateSwitch at a snap release.
 */
#include "puzzle/SliderSwitch.h"

#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "platform/render/Camera.h"
#include "player/PlayerInput.h"
#include "player/Slider.h"
#include "puzzle/SliderSwitchObstacle.h"

namespace tako {

void SliderSwitch::Fields(FieldList<SliderSwitch>& f) {
    f.Add("isTriggered", &SliderSwitch::isTriggered)
        .Add("obstacles", &SliderSwitch::obstacles)
        .Add("animator", &SliderSwitch::animator)
        .Enum("_location", &SliderSwitch::_location, PlayerSelectionNames())
        .Add("_canSwipe", &SliderSwitch::_canSwipe);
}

void SliderSwitch::StartInitialize(PlayerInput& playerInput) {
    if (animator.Get() == nullptr) {
        animator = GetComponent<Animator>();
    }
    playerInput.AddObserver(*this);
    if (const Camera* camera = playerInput.MainCamera()) {
        // Checked at once so that the switch is right before the first swipe.
        UpdateSwitch(*camera);
    }
}

void SliderSwitch::OnSwiping(PlayerInput& playerInput) {
    if (const Camera* camera = playerInput.MainCamera()) {
        UpdateSwitch(*camera);
    }
}

// Acts only when visibility and isTriggered disagree, so repeated calls during a swipe do not
// restart the clip or show the blocks again.
void SliderSwitch::UpdateSwitch(const Camera& mainCamera) {
    const bool seen = Slider::IsVisible(GetTransform(), _location, mainCamera);
    if (seen && !isTriggered) {
        Activate();
    } else if (!seen && isTriggered) {
        Deactivate();
    }
}

void SliderSwitch::Activate() {
    isTriggered = true;
    if (Animator* a = animator.Get()) a->Play("Activate");
    // Empty references in the list are skipped, here and in Deactivate.
    for (const Ref<SliderSwitchObstacle>& block : obstacles) {
        if (SliderSwitchObstacle* b = block.Get()) b->ShowObstacle();
    }
}

void SliderSwitch::Deactivate() {
    isTriggered = false;
    if (Animator* a = animator.Get()) a->Play("Deactivate");
    for (const Ref<SliderSwitchObstacle>& block : obstacles) {
        if (SliderSwitchObstacle* b = block.Get()) b->HideObstacle();
    }
}

}  // namespace tako
