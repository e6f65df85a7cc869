#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/video/MediaInput.h"

namespace tako {

// Decodes the video track of a clip into RGBA pictures of the track's size, rows bottom first (as textures
// take them). Runs on one thread at a time; the decoding worker owns it.
class FrameDecoder {
public:
    struct Frame {
        double time = 0.0;  // seconds from the clip's start
        int index = 0;      // 0 for the first frame after opening or Rewind()
    };

    // Throws VideoError when no decoder for the track's codec can be opened.
    explicit FrameDecoder(std::unique_ptr<MediaInput> input);
    ~FrameDecoder();
    FrameDecoder(const FrameDecoder&) = delete;
    FrameDecoder& operator=(const FrameDecoder&) = delete;

    const VideoInfo& Info() const;
    // The next picture in presentation order into `rgba` (sized to width x height x 4 when it is not), or
    // nothing at the end of the track. Throws VideoError for data that does not decode.
    std::optional<Frame> Next(std::vector<std::uint8_t>& rgba);
    // The next Next() gives the first frame again. Throws VideoError when the clip cannot seek.
    void Rewind();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace tako
