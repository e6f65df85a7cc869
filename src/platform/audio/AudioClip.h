#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/AudioFormat.h"
#include "platform/core/Asset.h"

namespace tako {

// A sound asset: a name, a length and where its data lives. Only the file header is read; the device backend
// decodes the samples when it first plays the clip. Clips made in code have no file and play silently.
class AudioClip final : public Asset {
public:
    // `path` is the content path with extension ("audio/music/ch1_inside.ogg"); empty for clips made in code.
    AudioClip(std::string name, AudioFormat format, std::string path = {});

    // A clip of `seconds` (at least 0) without a file: sources play it with the same rules as a file clip.
    static std::unique_ptr<AudioClip> Make(std::string name, double seconds);

    // Reads the header of the content file at `path` (relative to the content root, with extension, ".wav" or
    // ".ogg"). Null after one platform error when the file is missing, unreadable or malformed. This is the
    // loader the asset registry uses for scene references.
    static std::unique_ptr<AudioClip> LoadFile(const std::string& path);
    // The clip of a resource name without extension ("audio/sfx_button"), loaded once through the asset
    // registry and shared. Null (platform error) when no such resource exists or it cannot be read.
    static AudioClip* Load(std::string_view resourceName);

    // Seconds of sound at normal pitch.
    float Length() const { return static_cast<float>(_format.LengthSeconds()); }
    const AudioFormat& Format() const { return _format; }
    // False for clips made in code.
    bool HasFile() const { return !Path().empty(); }

private:
    AudioFormat _format;
};

}  // namespace tako
