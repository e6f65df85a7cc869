#pragma once

#include <memory>

#include "audio/Sound.h"
#include "audio/SoundEvent.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tako {

class AudioManager;

// Plays one sound of the scene's AudioManager when its event happens: before the first frame (Start), when
// enabled or disabled, when a matching object enters or leaves its trigger volume or collides with it, or on
// a click of the object's button (UIButton). The other kinds play when game code calls Play() (the swap sound
// of the mechanic manager, a popup's sound). Added by a SoundEvent.
class SoundEvent_PlaySound : public Component {
    TAKO_COMPONENT(SoundEvent_PlaySound, Component)

public:
    Ref<AudioManager> audioManager;
    SoundEvent::EventType eventType = SoundEvent::EventType::Start;
    TriggerType triggerType;
    SoundEvent::NodeType nodeType = SoundEvent::NodeType::OnSelectEnd;
    std::shared_ptr<Sound> sound;

    // Sets the event up: music gets its volumes back (TurnOnBGM) and a UIButton listens to its button.
    void SetUp(AudioManager& manager, SoundEvent::EventType event, std::shared_ptr<Sound> s, const TriggerType& trigger = {},
               SoundEvent::NodeType node = SoundEvent::NodeType::OnSelectEnd);
    // AudioManager::Play of the sound; nothing without one.
    void Play();

    void Start() override;
    void Enabled() override;
    void Disabled() override;
    void Destroyed() override;
    void TriggerEnter(Collider& other) override;
    void TriggerExit(Collider& other) override;
    void CollisionEnter(Collider& other) override;
    void CollisionExit(Collider& other) override;

private:
    void PlayOn(SoundEvent::EventType kind);
    void PlayIfMatches(SoundEvent::EventType kind, Collider& other);

    bool _listening = false;
};

}  // namespace tako
