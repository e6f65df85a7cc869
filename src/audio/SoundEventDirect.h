#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/Sound.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace tako {

class AudioManager;

// Sounds that game code (or an animation event) plays by an event kind: each configured kind names a sound
// of the scene's AudioManager by index. Effects stay silent for the first kQuietSeconds after its start, so
// that a scene's set-up does not sound; music plays at once.
class SoundEventDirect : public Component {
    TAKO_COMPONENT(SoundEventDirect, Component)

public:
    enum class EventType {
        NONE = 0,
        FriendAppear = 1,
        FriendActivate = 2,
        FriendHide = 3,
        ObstacleInvalid = 4,
        Sound1 = 5,
        Sound2 = 6,
        Sound3 = 7,
        Sound4 = 8,
    };

    static constexpr float kQuietSeconds = 0.5f;

    // Configured: kinds and sound indices side by side.
    int EditorSize = 0;
    std::vector<EventType> EditorEventTypes;
    std::vector<int> EditorSoundIndexes;
    std::vector<std::string> Comments;

    // Plays every entry of that kind in order; an effect before the quiet time is over stops the walk.
    void PlaySound(EventType eventType);
    // The same by the kind's name ("Sound1"), for animation events; an unknown name is reported once.
    void PlaySoundNamed(std::string_view eventName);
    // Stops the source of every entry of that kind.
    void StopSound(EventType eventType);
    // 1 when the first entry of that kind plays, 0 when not, -1 when the kind is not configured.
    int IsPlayingSound(EventType eventType) const;
    bool CanPlay() const { return _canPlay; }

    static void Fields(FieldList<SoundEventDirect>& f);

    void Start() override;

private:
    Routine QuietTime();

    Ref<AudioManager> _audioManager;
    std::vector<EventType> _eventTypes;
    std::vector<std::shared_ptr<Sound>> _sounds;
    bool _canPlay = false;
    bool _reportedName = false;
};

}  // namespace tako
