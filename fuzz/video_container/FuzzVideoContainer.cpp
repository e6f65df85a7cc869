// Video clips come from content files: the container reader may refuse bytes only with a VideoError, what it
// accepts must describe a usable track, and the first frames of an accepted clip decode into pictures of that
// size or fail the same way.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/video/FrameDecoder.h"
#include "platform/video/MediaInput.h"
#include "platform/video/VideoError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::unique_ptr<tako::MediaInput> input;
    try {
        input = tako::MediaInput::OpenBytes(std::vector<std::uint8_t>(data, data + size));
    } catch (const tako::VideoError&) {
        return 0;
    }
    const tako::VideoInfo info = input->Info();
    if (!(info.length > 0.0) || info.width < 1 || info.height < 1 || info.width > 16384 || info.height > 16384 ||
        info.frameRate < 0.0) {
        std::abort();
    }
    // Large frames only measure memory; their headers were checked above.
    if (static_cast<std::size_t>(info.width) * static_cast<std::size_t>(info.height) > 512u * 512u) return 0;
    try {
        tako::FrameDecoder decoder(std::move(input));
        std::vector<std::uint8_t> rgba;
        for (int i = 0; i < 4; ++i) {
            if (!decoder.Next(rgba)) break;
            if (rgba.size() != static_cast<std::size_t>(info.width) * static_cast<std::size_t>(info.height) * 4) {
                std::abort();
            }
        }
    } catch (const tako::VideoError&) {
    }
    return 0;
}
