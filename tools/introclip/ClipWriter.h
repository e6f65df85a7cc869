#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>

namespace tako {

class ClipWriterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ClipSettings {
    int width = 1280;
    int height = 720;
    int framesPerSecond = 30;
    std::string encoder = "libvpx-vp9";  // an FFmpeg encoder name ("ffv1" for test clips of another codec)
    std::string container = "webm";     // an FFmpeg muxer name ("matroska" for codecs WebM does not take)
    int quality = 34;                    // constant-quality level of VP9 (0 best .. 63 smallest)
    int keyframeEvery = 60;              // frames
};

// Encodes RGBA frames into a video file. The output is the same for the same frames (bit-exact mode, one
// encoder thread), so a regenerated clip only changes when its pictures do.
class ClipWriter {
public:
    // Throws ClipWriterError when the encoder or the file cannot be opened.
    ClipWriter(const std::filesystem::path& file, const ClipSettings& settings);
    ~ClipWriter();
    ClipWriter(const ClipWriter&) = delete;
    ClipWriter& operator=(const ClipWriter&) = delete;

    // One frame: width x height RGBA pixels, top row first.
    void Add(std::span<const std::uint8_t> rgba);
    // Flushes the encoder and writes the container's index and length. Needed for a playable file.
    void Finish();
    int FrameCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace tako
