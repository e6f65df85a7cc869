/*
 * Plays one sound when the component's chosen event arrives. SetUp stores the manager, event,
 * sound and trigger rule; the engine callbacks go through PlayOn or PlayIfMatches, which compare
 * their kind with eventType before calling Play. A button click reaches Play directly, through a
 * listener that SetUp adds and Destroyed removes. Callbacks that come before audioManager is set
 * stay silent.
 */
#include "audio/SoundEvent_PlaySound.h"

#include "audio/AudioManager.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"

namespace tako {

using Kind = SoundEvent::EventType;

void SoundEvent_PlaySound::SetUp(AudioManager& manager, SoundEvent::EventType event, std::shared_ptr<Sound> s,
                                 const TriggerType& trigger, SoundEvent::NodeType node) {
    audioManager = &manager;
    eventType = event;
    triggerType = trigger;
    nodeType = node;
    sound = std::move(s);
    manager.TurnOnBGM();
    // _listening keeps a repeated SetUp from adding the listener again, which would play the sound
    // twice per click.
    if (eventType == Kind::UIButton && !_listening) {
        if (Button* button = GetComponent<Button>()) {
            button->OnClick().AddListener(this, &SoundEvent_PlaySound::Play);
            _listening = true;
        }
    }
    // Added while its object is active, it was enabled before it knew its event.
    if (eventType == Kind::Enable && IsActiveAndEnabled()) Play();
}

void SoundEvent_PlaySound::Play() {
    if (AudioManager* manager = audioManager.Get()) manager->Play(sound);
}

void SoundEvent_PlaySound::PlayOn(Kind kind) {
    if (eventType == kind) Play();
}

void SoundEvent_PlaySound::PlayIfMatches(Kind kind, Collider& other) {
    if (eventType == kind && triggerType.Matches(other.Owner())) Play();
}

void SoundEvent_PlaySound::Start() { PlayOn(Kind::Start); }
void SoundEvent_PlaySound::Enabled() { PlayOn(Kind::Enable); }

// A destroyed object is not switched off by the player: its scene ends, and the sounds end with it.
void SoundEvent_PlaySound::Disabled() {
    if (!IsDestroyed()) PlayOn(Kind::Disable);
}

void SoundEvent_PlaySound::Destroyed() {
    if (!_listening) return;
    // The listener was registered with this component's pointer, so it has to come off before the
    // component is gone.
    if (Button* button = GetComponent<Button>()) button->OnClick().RemoveListener(this, &SoundEvent_PlaySound::Play);
    _listening = false;
}

void SoundEvent_PlaySound::TriggerEnter(Collider& other) { PlayIfMatches(Kind::TriggerEnter, other); }
void SoundEvent_PlaySound::TriggerExit(Collider& other) { PlayIfMatches(Kind::TriggerExit, other); }
void SoundEvent_PlaySound::CollisionEnter(Collider& other) { PlayIfMatches(Kind::CollisionEnter, other); }
void SoundEvent_PlaySound::CollisionExit(Collider& other) { PlayIfMatches(Kind::CollisionExit, other); }

}  // namespace tako
