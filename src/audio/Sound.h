#pragma once

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"

namespace tako {

// One configured sound of a scene: its clip and how it plays, and at run time the audio source that plays it.
struct Sound {
    enum class Type { BGM = 0, SFX = 1 };

    std::string name;
    AssetRef<AudioClip> clip;
    Type type = Type::SFX;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    Ref<AudioSource> source;
    bool isMuted = false;
    float originalVolume = 1.0f;

    bool IsMusic() const { return type == Type::BGM; }
    // The source's own clip plays (one-shots do not count).
    bool IsPlaying() const { return source && source->IsPlaying(); }
    // A sound whose clip is missing has nothing to play.
    bool HasClip() const { return clip != nullptr; }

    // The authored part: name, clip, type, volume, pitch, loop.
    static void Fields(FieldList<Sound>& f);
};

const char* SoundTypeName(Sound::Type type);

}  // namespace tako
