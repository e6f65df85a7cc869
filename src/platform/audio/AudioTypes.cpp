/*
 * Makes the audio components, two of the source's methods and the sound file loaders known to the
 * engine's registries.
 */
#include "platform/audio/AudioTypes.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Assets.h"
#include "platform/core/MethodRegistry.h"
#include "platform/core/TypeInfo.h"

namespace tako {

void RegisterAudioTypes() {
    TypeRegistry::Register<AudioSource>();
    TypeRegistry::Register<AudioListener>();
    // Buttons and animation events may start and stop a source.
    REGISTER_METHOD(AudioSource, Play);
    REGISTER_METHOD(AudioSource, Stop);
    const Assets::Loader load = [](const std::string& path) -> std::unique_ptr<Asset> {
        return AudioClip::LoadFile(path);
    };
    Assets::SetLoader(".wav", load);
    Assets::SetLoader(".ogg", load);
    // Called for its side effect: the first use builds the system, whose constructor adds it to
    // the engine.
    AudioSystem::Instance();
}

}  // namespace tako
