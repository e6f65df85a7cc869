/*
 * Resolves sounds to clip assets and reports what goes wrong. Load turns a name without extension
 * into a content path, returns the asset registered under that path if there is one, and otherwise
 * passes the path to LoadFile and registers the result. LoadFile chooses a header parser by
 * extension; each failure there logs one platform error and gives null. Make needs no file and
 * builds a clip from a length.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"

namespace tako {

namespace {

// Shrinks the buffer to what was really read, so a short read gives the parser fewer bytes instead
// of zeros that look like file content.
std::vector<std::uint8_t> ReadHead(std::ifstream& in, std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return bytes;
}

// "audio/music/ch1_inside.ogg" gives "ch1_inside". A dot in first place is kept, so ".wav" does
// not become an empty name.
std::string StemOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

}  // namespace

AudioClip::AudioClip(std::string name, AudioFormat format, std::string path)
    : Asset(std::move(name), std::move(path)), _format(format) {}

std::unique_ptr<AudioClip> AudioClip::Make(std::string name, double seconds) {
    AudioFormat format;
    format.channels = 1;
    // One frame per millisecond: 1.5 seconds become 1500 frames, and finer fractions are rounded.
    format.sampleRate = 1000;
    format.bitsPerSample = 16;
    // NaN and infinity have no usable llround result, so they count as 0, as do negative lengths.
    const double clamped = std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0;
    format.frameCount = static_cast<std::uint64_t>(std::llround(clamped * format.sampleRate));
    return std::make_unique<AudioClip>(std::move(name), format);
}

std::unique_ptr<AudioClip> AudioClip::LoadFile(const std::string& path) {
    const bool wav = path.ends_with(".wav");
    const bool ogg = path.ends_with(".ogg");
    if (!wav && !ogg) {
        Log::PlatformError("AudioClip: \"" + path + "\" is neither a .wav nor an .ogg file");
        return nullptr;
    }
    std::optional<AudioFormat> format;
    std::string reason;
    try {
        const std::filesystem::path file = Resources::ContentPath(path);
        if (!std::filesystem::is_regular_file(file)) {
            Log::PlatformError("AudioClip: no sound \"" + path + "\"");
            return nullptr;
        }
        const std::uint64_t size = std::filesystem::file_size(file);
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            Log::PlatformError("AudioClip: cannot open \"" + path + "\"");
            return nullptr;
        }
        if (wav) {
            const std::vector<std::uint8_t> head =
                ReadHead(in, static_cast<std::size_t>(std::min<std::uint64_t>(size, kMaxWavHeaderBytes)));
            // The parser gets the full file size besides the head, because it checks chunks that
            // reach beyond the bytes read here.
            format = ParseWavHeader(head, size, &reason);
        } else {
            format = ReadOggVorbis(in, &reason);
        }
    } catch (const std::exception& e) {
        Log::PlatformError("AudioClip: cannot read \"" + path + "\": " + e.what());
        return nullptr;
    }
    if (!format) {
        Log::PlatformError("AudioClip: \"" + path + "\" is not usable: " + reason);
        return nullptr;
    }
    return std::make_unique<AudioClip>(StemOf(path), *format, path);
}

AudioClip* AudioClip::Load(std::string_view resourceName) {
    std::optional<std::filesystem::path> file;
    try {
        file = Resources::FindFile(resourceName);
    } catch (const std::exception& e) {
        Log::PlatformError("AudioClip: no content for \"" + std::string(resourceName) + "\": " + e.what());
        return nullptr;
    }
    if (!file) {
        Log::PlatformError("AudioClip: no sound resource \"" + std::string(resourceName) + "\"");
        return nullptr;
    }
    // The registry knows assets by their content path with extension, as scene files name them.
    std::string path(resourceName);
    path += file->extension().string();
    if (Asset* known = Assets::FindByPath(path)) {
        // If the path is registered to an asset of another type, the cast gives null and nothing
        // is logged.
        return dynamic_cast<AudioClip*>(known);
    }
    std::unique_ptr<AudioClip> clip = LoadFile(path);
    if (!clip) return nullptr;
    // The registry takes ownership; callers share the pointer and must not delete it.
    return &Assets::Add(std::move(clip));
}

}  // namespace tako
