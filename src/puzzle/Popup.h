#pragma once

#include "level/EventObjectSequencer.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "player/ITappable.h"

namespace tako {

class Animator;
class GameLevelManager;
class SoundEvent_PlaySound;

// A speech bubble the player taps: the tap runs its event sequence, raises OnTapSelect, hides the bubble and
// plays its sound, in that order. It then stays untappable until SetTappable() or Initialize().
class Popup : public Component, public ITappable {
    TAKO_COMPONENT(Popup, Component)

public:
    // A popup that nobody initialised (one a level places) runs its sequence for the level, with its own
    // object as the source.
    void Start() override;

    // Takes the level manager of "GameLevelManager", `trigger` when given, a new empty OnTapSelect and the
    // source; becomes tappable and shows.
    void Initialize(EventObjectSequencer* trigger, SceneObject* source);
    void Show();
    void Hide();
    void SetTappable() { _isTappable = true; }
    void SetUntappable() { _isTappable = false; }
    void DestroySelf();
    // The last sound of kind Popup on the popup's object, found on first use.
    void PlaySound();

    // --- ITappable ---
    bool IsTappable() const override { return _isTappable; }
    void SetIsTappable(bool isTappable) override { _isTappable = isTappable; }
    void OnSelectEnter(PlayerInput& playerInput) override { (void)playerInput; }
    void OnSelectEnd(PlayerInput& playerInput) override;
    void OnDeselectEnter(PlayerInput& playerInput) override { (void)playerInput; }

    EventObjectSequencer* OnTapTrigger() const { return _onTapTrigger.Get(); }
    SceneObject* Source() const { return _source.Get(); }

    Event<> OnTapSelect;

    static void Fields(FieldList<Popup>& f);

private:
    Ref<EventObjectSequencer> _onTapTrigger;
    Ref<Animator> _bubbleAnimator;
    bool _isTappable = true;
    Ref<GameLevelManager> _levelManager;
    Ref<SoundEvent_PlaySound> _playSound;
    Ref<SceneObject> _source;
};

}  // namespace tako
