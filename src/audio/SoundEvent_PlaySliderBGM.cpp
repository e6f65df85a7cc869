/*
 * Runs two looping music tracks whose volumes follow the slider's view angle. Initialize makes and
 * starts the tracks; afterwards LateUpdate sets their volumes through ApplyCrossFade unless
 * fadeOut is set. That flag leaves the volumes to the routine held in _fade, so that the
 * cross-fade does not overwrite them. FadeOutBgmSounds and FadeOutAndEnd set it, and
 * ReturnRoutine, started by Reinitialize, clears it at its end. The fades change the sources'
 * volumes but not the tracks' volume fields, which remain the full level for the shares.
 */
#include "audio/SoundEvent_PlaySliderBGM.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioManager.h"
#include "level/GameLevelManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "player/Slider.h"

namespace tako {

Ref<SoundEvent_PlaySliderBGM> SoundEvent_PlaySliderBGM::_instance;

namespace {

// The level music's easing curve: from (0, 0) to (1, 1) with flat ends.
float Ease(float t) {
    // Outside 0 to 1 the cubic would leave its range, so t is clamped first. t = 0.25 gives 0.0625
    // * 2.5 = 0.156.
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// The curve at (x - from) / (to - from).
float Along(float x, float from, float to) { return Ease((x - from) / (to - from)); }

}  // namespace

float SoundEvent_PlaySliderBGM::FoldAngle(float degrees) {
    // fmod of an infinite or NaN angle is NaN, which would travel through the shares into the
    // source volumes.
    if (!std::isfinite(degrees)) return 0.0f;
    // fmod keeps the sign and stays within ±180, so one correction by 180 is enough: 135 becomes
    // -45, 200 becomes 20, and -90 becomes 90.
    float a = std::fmod(degrees, 180.0f);
    if (a > 90.0f) a -= 180.0f;
    if (a <= -90.0f) a += 180.0f;
    return a;
}

float SoundEvent_PlaySliderBGM::InsideShare(float a) {
    // At -67.5 this leg is halfway, so the share is 0.5; the last line gives the same at 67.5.
    if (a < -45.0f) return Along(a, -90.0f, -45.0f);
    if (a < 45.0f) return 1.0f;
    return 1.0f - Along(a, 45.0f, 90.0f);
}

float SoundEvent_PlaySliderBGM::OutsideShare(float a) {
    if (a < -45.0f) return 1.0f;
    // Falls to 0 at the centre and rises again in mirror image: -30 gives 1 - Ease(1/3) = 0.741,
    // and 30 gives Ease(2/3) = 0.741.
    if (a < 0.0f) return 1.0f - Along(a, -45.0f, 0.0f);
    if (a < 45.0f) return Along(a, 0.0f, 45.0f);
    return 1.0f;
}

SoundEvent_PlaySliderBGM::SoundPtr SoundEvent_PlaySliderBGM::MakeTrack(const Sound& from) {
    AudioSource& source = Owner().AddComponent<AudioSource>();
    source.SetPlayOnAwake(false);
    source.SetGroup(AudioGroup::Music);
    source.SetClip(from.clip.Get());
    source.SetVolume(from.volume);
    source.SetPitch(from.pitch);
    source.SetLoop(true);
    // The track is a copy, so its loop, mute and source settings do not change the Sound that was
    // passed in.
    auto track = std::make_shared<Sound>(from);
    track->loop = true;
    track->source = &source;
    track->originalVolume = from.volume;
    return track;
}

void SoundEvent_PlaySliderBGM::FindScene() {
    _audioManager = AudioManager::Instance();
    // Cleared first, so that a slider from the previous scene is not kept when this one has none.
    _slider = nullptr;
    if (SceneObject* holder = SceneObject::Find("GameLevelManager")) {
        if (const GameLevelManager* level = holder->GetComponent<GameLevelManager>()) _slider = level->Slider();
    }
}

void SoundEvent_PlaySliderBGM::Initialize(const Sound& inside, const Sound& outside, bool BGMcontinue) {
    _instance = this;
    FindScene();
    if (BGMcontinue) KeepAcrossLoads(Owner());
    if (const AudioManager* manager = _audioManager.Get(); manager != nullptr && manager->IsMuted(Sound::Type::BGM)) {
        isMute = true;
    }
    _insideSound = MakeTrack(inside);
    _outsideSound = MakeTrack(outside);
    _bgmSounds = {_insideSound, _outsideSound};
    // Mute and cross-fade come before Play; otherwise the tracks would start at the full volumes
    // MakeTrack gave them.
    SetMuted(isMute);
    ApplyCrossFade();
    for (const SoundPtr& track : _bgmSounds) {
        if (track->HasClip()) track->source->Play();
    }
}

void SoundEvent_PlaySliderBGM::Reinitialize(bool BGMcontinue) {
    if (BGMcontinue) {
        KeepAcrossLoads(Owner());
    } else {
        MoveToActiveScene(Owner());
    }
    FindScene();
    if (isMute) SetMuted(true);
    // A level's end fades the music down and holds it there; the level that follows brings it back.
    if (fadeOut) {
        // An unfinished fade must stop first, or two routines would write the same volumes.
        StopRoutine(_fade);
        _fade = StartRoutine(ReturnRoutine());
    }
}

bool SoundEvent_PlaySliderBGM::Plays(const Sound& inside, const Sound& outside) const {
    return _insideSound != nullptr && _outsideSound != nullptr && _insideSound->clip == inside.clip &&
           _outsideSound->clip == outside.clip;
}

void SoundEvent_PlaySliderBGM::SetMuted(bool muted) {
    isMute = muted;
    for (const SoundPtr& track : _bgmSounds) {
        track->isMuted = muted;
        if (AudioSource* source = track->source.Get()) source->SetMute(muted);
    }
}

void SoundEvent_PlaySliderBGM::MuteBGM() { SetMuted(true); }
void SoundEvent_PlaySliderBGM::UnmuteBGM() { SetMuted(false); }

void SoundEvent_PlaySliderBGM::LateUpdate() {
    // Tested before fadeOut, which FadeOutAndEnd leaves set; in the other order the object would
    // not be removed.
    if (_faded) {
        Destroy(Owner());
        return;
    }
    if (fadeOut) return;
    ApplyCrossFade();
}

void SoundEvent_PlaySliderBGM::ApplyCrossFade() {
    const Slider* slider = _slider.Get();
    if (slider == nullptr || _insideSound == nullptr) return;
    const float a = FoldAngle(slider->ViewAngle());
    sliderRotation = a;
    if (AudioSource* source = _insideSound->source.Get()) source->SetVolume(_insideSound->volume * InsideShare(a));
    if (AudioSource* source = _outsideSound->source.Get()) source->SetVolume(_outsideSound->volume * OutsideShare(a));
}

void SoundEvent_PlaySliderBGM::FadeOutBgmSounds(float duration, float percentage) {
    if (isMute) return;
    fadeOut = true;
    StopRoutine(_fade);
    _fade = StartRoutine(FadeRoutine(duration, percentage));
}

Routine SoundEvent_PlaySliderBGM::FadeRoutine(float duration, float percentage) {
    struct Leg {
        Ref<AudioSource> source;
        float from;
    };
    std::vector<Leg> legs;
    for (const SoundPtr& track : _bgmSounds) {
        // The starting volumes are read once, so the fade is relative to the present level: from
        // 0.8 with a percentage of 0.25, halfway gives 0.8 + (0.2 - 0.8) * 0.5 = 0.5.
        if (AudioSource* source = track->source.Get()) legs.push_back({source, source->Volume()});
    }
    float elapsed = 0.0f;
    // A duration of zero or less skips the loop and its division; the loop after it then sets the
    // end volumes at once.
    while (elapsed < duration) {
        co_await EndOfFrame{};
        elapsed += Time::Delta();
        const float t = std::min(elapsed / duration, 1.0f);
        for (const Leg& leg : legs) {
            if (AudioSource* source = leg.source.Get()) source->SetVolume(leg.from + (leg.from * percentage - leg.from) * t);
        }
    }
    for (const Leg& leg : legs) {
        if (AudioSource* source = leg.source.Get()) source->SetVolume(leg.from * percentage);
    }
}

Routine SoundEvent_PlaySliderBGM::ReturnRoutine() {
    std::vector<float> from;
    // A lost source still adds a 0, because from[i] and shares[i] rely on the order of _bgmSounds.
    for (const SoundPtr& track : _bgmSounds) from.push_back(track->source ? track->source->Volume() : 0.0f);
    float elapsed = 0.0f;
    while (elapsed < kReturnSeconds) {
        co_await EndOfFrame{};
        elapsed += Time::Delta();
        const float t = std::min(elapsed / kReturnSeconds, 1.0f);
        // Read again each frame, so the target follows a turning slider and the fade ends on the
        // volumes the cross-fade would set. Without a slider the last folded angle serves.
        const float a = _slider ? FoldAngle(_slider->ViewAngle()) : sliderRotation;
        const float shares[] = {InsideShare(a), OutsideShare(a)};
        for (std::size_t i = 0; i < _bgmSounds.size(); ++i) {
            AudioSource* source = _bgmSounds[i]->source.Get();
            if (source == nullptr) continue;
            const float to = _bgmSounds[i]->volume * shares[i];
            source->SetVolume(from[i] + (to - from[i]) * t);
        }
    }
    EndFadeOut();
}

void SoundEvent_PlaySliderBGM::FadeOutAndEnd(float seconds) {
    // Given up before the fade, so that new music can become Instance while this one still sounds.
    if (_instance.Get() == this) _instance = nullptr;
    fadeOut = true;
    StopRoutine(_fade);
    _fade = StartRoutine(EndRoutine(seconds));
}

Routine SoundEvent_PlaySliderBGM::EndRoutine(float seconds) {
    co_await FadeRoutine(seconds, 0.0f);
    _faded = true;  // the next LateUpdate removes the object (not from inside its own routine)
}

void SoundEvent_PlaySliderBGM::Destroyed() {
    // Another object may have become Instance since, and its reference must stay.
    if (_instance.Get() == this) _instance = nullptr;
}

}  // namespace tako
