#pragma once

#include <memory>
#include <vector>

#include "audio/Sound.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace tako {

class AudioManager;
class Slider;

// The level music (on the run-time object "SliderBGM"): an inside and an outside track looping together on
// sources of its own, cross-faded by the turn of the level's slider. At a view angle of 0 only the inside
// track is heard, at ±90 only the outside one, at ±45 both at full volume; each fades with a smoothstep over
// its 45 degrees. It may outlive its scene (BGMcontinue) and is then picked up by the next level's sound event.
// One at a time: Instance().
class SoundEvent_PlaySliderBGM : public Component {
    TAKO_COMPONENT(SoundEvent_PlaySliderBGM, Component)

public:
    using SoundPtr = std::shared_ptr<Sound>;

    static SoundEvent_PlaySliderBGM* Instance() { return _instance.Get(); }

    // Becomes Instance, finds the scene's manager and slider, makes its two looping sources from the given
    // sounds and starts them (muted when the manager's music is muted). With `BGMcontinue` it survives scene
    // changes.
    void Initialize(const Sound& inside, const Sound& outside, bool BGMcontinue);
    // A new scene takes the music over: it survives the next change with `BGMcontinue`, else it ends with
    // this scene. It finds the new scene's manager and slider, and brings a level-end fade back to the
    // cross-fade's volumes over kReturnSeconds.
    void Reinitialize(bool BGMcontinue);
    // Whether it plays these two clips (a level of another chapter brings tracks of its own).
    bool Plays(const Sound& inside, const Sound& outside) const;
    // Fades both tracks out over `seconds`, then removes the object (it gives way to other music).
    void FadeOutAndEnd(float seconds);

    void MuteBGM();
    void UnmuteBGM();
    // Moves both tracks linearly to `percentage` of their present volume over `duration` seconds and holds the
    // cross-fade off until EndFadeOut(). Nothing while muted.
    void FadeOutBgmSounds(float duration, float percentage);
    void EndFadeOut() { fadeOut = false; }

    // The two tracks: inside, outside.
    const std::vector<SoundPtr>& BgmSounds() const { return _bgmSounds; }
    const SoundPtr& insideSound() const { return _insideSound; }
    const SoundPtr& outsideSound() const { return _outsideSound; }
    // The view angle folded into (-90, 90] at the last cross-fade.
    float sliderRotation = 0.0f;
    bool isMute = false;
    bool fadeOut = false;

    // The volume factor of each track at a folded view angle a: inside at 0, outside at ±90.
    static float InsideShare(float a);
    static float OutsideShare(float a);
    // A slider angle in degrees folded into (-90, 90].
    static float FoldAngle(float degrees);

    static constexpr float kReturnSeconds = 1.0f;

    void LateUpdate() override;
    void Destroyed() override;

private:
    SoundPtr MakeTrack(const Sound& from);
    void FindScene();
    void SetMuted(bool muted);
    void ApplyCrossFade();
    Routine FadeRoutine(float duration, float percentage);
    Routine ReturnRoutine();
    Routine EndRoutine(float seconds);

    static Ref<SoundEvent_PlaySliderBGM> _instance;

    Ref<AudioManager> _audioManager;
    Ref<Slider> _slider;
    SoundPtr _insideSound;
    SoundPtr _outsideSound;
    std::vector<SoundPtr> _bgmSounds;
    RoutineHandle _fade;
    bool _faded = false;  // given way to other music and silent
};

}  // namespace tako
