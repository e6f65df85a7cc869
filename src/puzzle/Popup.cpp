/*
 * Takes a bubble from its entrance to a single tap and its exit. Start fills in only what is still
 * unset, so it leaves the source given to an earlier Initialize in place, while Initialize always
 * replaces it. _isTappable is the gate: Hide closes it, and OnSelectEnd ignores taps while it is
 * closed.
 */
#include "puzzle/Popup.h"

#include "audio/SoundEvent.h"
#include "audio/SoundEvent_PlaySound.h"
#include "level/AnimatorExtension.h"
#include "level/EventObjectSequencer.h"
#include "level/GameLevelManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/SceneObject.h"

namespace tako {

namespace {

GameLevelManager* FindLevelManager() {
    SceneObject* level = SceneObject::Find("GameLevelManager");
    return level != nullptr ? level->GetComponent<GameLevelManager>() : nullptr;
}

}  // namespace

void Popup::Fields(FieldList<Popup>& f) {
    f.Add("_onTapTrigger", &Popup::_onTapTrigger)
        .Add("_bubbleAnimator", &Popup::_bubbleAnimator)
        .Add("_isTappable", &Popup::_isTappable);
}

void Popup::Start() {
    if (_levelManager.Get() == nullptr) {
        _levelManager = FindLevelManager();
    }
    if (_source.Get() == nullptr) {
        _source = &Owner();
    }
}

void Popup::Initialize(EventObjectSequencer* trigger, SceneObject* source) {
    _levelManager = FindLevelManager();
    // A null trigger keeps the sequence already set, such as one loaded through Fields.
    if (trigger != nullptr) {
        _onTapTrigger = trigger;
    }
    _isTappable = true;
    // Earlier listeners are dropped here, so a caller must add its own after Initialize.
    OnTapSelect.Clear();
    _source = source;
    Show();
}

void Popup::Show() {
    if (Animator* bubble = _bubbleAnimator.Get()) {
        AnimatorExtension::PlayAnimationTrigger(*bubble, "Enter");
    }
}

void Popup::Hide() {
    _isTappable = false;
    if (Animator* bubble = _bubbleAnimator.Get()) {
        AnimatorExtension::PlayAnimationTrigger(*bubble, "Exit");
    }
}

void Popup::DestroySelf() { Destroy(Owner()); }

void Popup::PlaySound() {
    if (_playSound.Get() == nullptr) {
        // The loop does not stop at a match, so the last one wins. If none is found, the next call
        // searches again.
        for (SoundEvent_PlaySound* sound : GetComponents<SoundEvent_PlaySound>()) {
            if (sound->eventType == SoundEvent::EventType::Popup) {
                _playSound = sound;
            }
        }
    }
    if (SoundEvent_PlaySound* sound = _playSound.Get()) {
        sound->Play();
    }
}

void Popup::OnSelectEnd(PlayerInput& playerInput) {
    (void)playerInput;
    if (!_isTappable) {
        return;
    }
    if (EventObjectSequencer* trigger = _onTapTrigger.Get()) {
        trigger->Execute(_levelManager.Get(), _source.Get());
    }
    OnTapSelect.Invoke();
    // Closed after the sequence and the listeners have been called, so a SetTappable() made during
    // those calls does not last.
    _isTappable = false;
    Hide();
    PlaySound();
}

}  // namespace tako
