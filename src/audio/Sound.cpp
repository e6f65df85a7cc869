/*
 * Lists the configured fields of a Sound, leaving out those that AudioManager::CreateSound fills
 * in, and gives its types their names.
 */
#include "audio/Sound.h"

namespace tako {

void Sound::Fields(FieldList<Sound>& f) {
    f.Add("name", &Sound::name)
        .Add("clip", &Sound::clip)
        .Enum("type", &Sound::type, {"BGM", "SFX"})
        .Add("volume", &Sound::volume)
        .Add("pitch", &Sound::pitch)
        .Add("loop", &Sound::loop);
}

const char* SoundTypeName(Sound::Type type) { return type == Sound::Type::BGM ? "BGM" : "SFX"; }

}  // namespace tako
