#pragma once

#include <string>

#include "platform/core/Component.h"

namespace tako {

// How a sound event decides that another object may set it off: by an audio tag of a SoundEventTrigger on it,
// or by its scene tag.
struct TriggerType {
    bool AudioTagBool = false;
    bool ObjectTagBool = false;
    int AudioTagIndex = 0;
    std::string AudioTag;
    std::string ObjectTag;

    // An audio tag match (with AudioTagBool) wins; otherwise a scene tag match (with ObjectTagBool).
    bool Matches(const SceneObject& other) const;

    static void Fields(FieldList<TriggerType>& f);
};

// A configured sound of a scene object. When created it sets up what its action needs: a player of one sound
// (SoundEvent_PlaySound), the level music (SoundEvent_PlaySliderBGM on "SliderBGM") or a music fade
// (SoundEvent_FadeBGM). Sound indices address the scene's AudioManager; one that it does not have is reported
// once and stays silent.
class SoundEvent : public Component {
    TAKO_COMPONENT(SoundEvent, Component)

public:
    enum class ActionType { PlaySound = 0, PlaySliderBGM = 1, FadeBGM = 2 };
    enum class EventType {
        Start = 0,
        Enable = 1,
        Disable = 2,
        TriggerEnter = 3,
        TriggerStay = 4,
        TriggerExit = 5,
        CollisionEnter = 6,
        CollisionExit = 7,
        NodeSelect = 8,
        Popup = 9,
        UIButton = 10,
        PlayerSwipe = 11,
    };
    enum class NodeType { OnSelectEnd = 0, OnExecuteNodeEffector = 1 };

    ActionType actionType = ActionType::PlaySound;
    EventType eventType = EventType::Start;
    TriggerType triggerType;
    NodeType nodeType = NodeType::OnSelectEnd;
    int soundListIndex = 0;
    int soundListIndex2 = 0;
    float BGMFadeDuration = 1.0f;
    bool StartFadeImmediately = false;
    bool BGMcontinue = false;

    // Seconds an older level music takes to give way to the tracks of a level that brings other ones.
    static constexpr float kGiveWaySeconds = 1.0f;

    static void Fields(FieldList<SoundEvent>& f);

    void Created() override;

private:
    void SetUpLevelMusic(class AudioManager& manager);
};

// The value names of SoundEvent::EventType, in order.
const std::vector<std::string>& SoundEventTypeNames();

}  // namespace tako
