#include "platform/audio/AudioTypes.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Assets.h"
#include "platform/core/Fields.h"
#include "platform/core/MethodRegistry.h"
#include "platform/core/TypeInfo.h"
#include "platform/io/Resources.h"

namespace tako {

void RegisterAudioTypes() {
    TypeRegistry::Register<AudioSource>();
    TypeRegistry::Register<AudioListener>();
    // Buttons and animation events may start and stop a source.
    REGISTER_METHOD(AudioSource, Play);
    REGISTER_METHOD(AudioSource, Stop);
    const Assets::Loader load = [](const std::string& path) -> std::unique_ptr<Asset> {
        if (std::unique_ptr<AudioClip> clip = AudioClip::LoadFile(path)) return clip;
        // A damaged sound file silences its sound, not the scenes that name it.
        std::error_code error;
        bool present = false;
        try {
            // The error code keeps the file query from throwing, but ContentPath() may still
            // throw; such a path counts as absent.
            present = std::filesystem::is_regular_file(Resources::ContentPath(path), error);
        } catch (const std::exception&) {
            present = false;
        }
        if (present) return AudioClip::Unreadable(path);
        return nullptr;
    };
    Assets::SetLoader(".wav", load);
    Assets::SetLoader(".ogg", load);
    Assets::SetMissingStandIn(FieldTypeOf<AssetRef<AudioClip>>().TypeName(), AudioClip::Missing);
    // The first Instance() call creates the system, so it exists before any source plays.
    AudioSystem::Instance();
}

}  // namespace tako
