/*
 * Turns a configured sound event into the components that carry it out. Created finds the
 * AudioManager and then, by actionType, adds a player or a fade to its own object, or sets up the
 * level music on a separate one. Sound indices are looked up through the manager's SoundAt, so the
 * manager must have built its sounds before an event is created. Fields lists the configuration,
 * with enum names in the order of their values.
 */
#include "audio/SoundEvent.h"

#include "audio/AudioManager.h"
#include "audio/SoundEventTrigger.h"
#include "audio/SoundEvent_FadeBGM.h"
#include "audio/SoundEvent_PlaySliderBGM.h"
#include "audio/SoundEvent_PlaySound.h"
#include "audio/SoundUser.h"
#include "platform/core/SceneObject.h"
#include "platform/io/Log.h"

namespace tako {

bool TriggerType::Matches(const SceneObject& other) const {
    if (AudioTagBool) {
        for (const SoundEventTrigger* trigger : other.GetComponents<SoundEventTrigger>()) {
            // An object may carry several triggers; one with the right tag is enough.
            if (trigger->AudioTag == AudioTag) return true;
        }
    }
    // Also reached when audio tags were asked for and none matched, so with both switches on
    // either tag will do. With both off nothing matches.
    return ObjectTagBool && other.Tag() == ObjectTag;
}

void TriggerType::Fields(FieldList<TriggerType>& f) {
    f.Add("AudioTagBool", &TriggerType::AudioTagBool)
        .Add("ObjectTagBool", &TriggerType::ObjectTagBool)
        .Add("AudioTagIndex", &TriggerType::AudioTagIndex)
        .Add("AudioTag", &TriggerType::AudioTag)
        .Add("ObjectTag", &TriggerType::ObjectTag);
}

const std::vector<std::string>& SoundEventTypeNames() {
    // A name's position is its EventType value, so "Popup" must stay at index 9. The list is
    // static because a reference to it is returned.
    static const std::vector<std::string> names = {"Start",          "Enable",        "Disable",    "TriggerEnter",
                                                   "TriggerStay",    "TriggerExit",   "CollisionEnter",
                                                   "CollisionExit",  "NodeSelect",    "Popup",      "UIButton",
                                                   "PlayerSwipe"};
    return names;
}

void SoundEvent::Fields(FieldList<SoundEvent>& f) {
    f.Enum("actionType", &SoundEvent::actionType, {"PlaySound", "PlaySliderBGM", "FadeBGM"})
        .Enum("eventType", &SoundEvent::eventType, SoundEventTypeNames())
        .Add("triggerType", &SoundEvent::triggerType)
        .Enum("nodeType", &SoundEvent::nodeType, {"OnSelectEnd", "OnExecuteNodeEffector"})
        .Add("soundListIndex", &SoundEvent::soundListIndex)
        .Add("soundListIndex2", &SoundEvent::soundListIndex2)
        .Add("BGMFadeDuration", &SoundEvent::BGMFadeDuration)
        .Add("StartFadeImmediately", &SoundEvent::StartFadeImmediately)
        .Add("BGMcontinue", &SoundEvent::BGMcontinue);
}

void SoundEvent::Created() {
    SceneObject* holder = SceneObject::Find("AudioManager");
    AudioManager* manager = holder != nullptr ? holder->GetComponent<AudioManager>() : nullptr;
    // The object named "AudioManager" is preferred; the live instance serves when that object or
    // its component is missing.
    if (manager == nullptr) manager = AudioManager::Instance();
    if (manager == nullptr) {
        Log::Error("SoundEvent on \"" + SoundUser(*this) + "\": the scene has no AudioManager; it stays silent");
        return;
    }
    switch (actionType) {
        case ActionType::PlaySound: {
            auto& player = Owner().AddComponent<SoundEvent_PlaySound>();
            // The player is added even when SoundAt finds nothing, and is then handed a null
            // sound.
            player.SetUp(*manager, eventType, manager->SoundAt(soundListIndex, *this), triggerType, nodeType);
            break;
        }
        case ActionType::PlaySliderBGM:
            SetUpLevelMusic(*manager);
            break;
        case ActionType::FadeBGM: {
            auto& fade = Owner().AddComponent<SoundEvent_FadeBGM>();
            fade.audioManager = manager;
            fade.duration = BGMFadeDuration;
            // Comes after the manager and duration are set, so that an immediate fade already has
            // them.
            if (StartFadeImmediately) fade.FadeOutBGM();
            break;
        }
    }
}

void SoundEvent::SetUpLevelMusic(AudioManager& manager) {
    // Both indices are looked up before either is tested, so two bad ones are both reported.
    const auto inside = manager.SoundAt(soundListIndex, *this);
    const auto outside = manager.SoundAt(soundListIndex2, *this);
    if (inside == nullptr || outside == nullptr) return;
    if (SoundEvent_PlaySliderBGM* playing = SoundEvent_PlaySliderBGM::Instance()) {
        // The same two tracks are already there: the existing level music is reused and no second
        // "SliderBGM" is made.
        if (playing->Plays(*inside, *outside)) {
            playing->Reinitialize(BGMcontinue);
            return;
        }
        // The new music is set up right after this call, without waiting for the old one to finish
        // fading.
        playing->FadeOutAndEnd(kGiveWaySeconds);
    }
    SceneObject& music = SceneObject::Create("SliderBGM");
    music.AddComponent<SoundEvent_PlaySliderBGM>().Initialize(*inside, *outside, BGMcontinue);
}

}  // namespace tako
