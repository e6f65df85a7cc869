// Streamed music is decoded piece by piece from a file's bytes while the game runs: no bytes may crash the
// decoder, loop it for ever, or give samples the mixer cannot take.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/VorbisStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(data, data + size);
    std::string error;
    auto stream = tako::VorbisStream::Open(bytes, &error);
    if (stream == nullptr) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (stream->Channels() < 1 || stream->Channels() > 8 || stream->SampleRate() < 1 || stream->Frames() == 0) std::abort();
    std::vector<float> out(1024 * static_cast<std::size_t>(stream->Channels()));
    // Twice through a loop at most (the length a file claims may be far beyond its data).
    const std::uint64_t most = std::min<std::uint64_t>(stream->Frames() * 2, 1u << 18);
    std::uint64_t heard = 0;
    const bool loop = (data[0] & 1) != 0;  // Open refused empty input
    while (heard < most) {
        const std::size_t got = stream->Read(out.data(), 1024, loop);
        for (std::size_t i = 0; i < got * static_cast<std::size_t>(stream->Channels()); ++i) {
            if (!std::isfinite(out[i]) || std::fabs(out[i]) > 1.0f) std::abort();
        }
        heard += got;
        if (got < 1024) break;
    }
    stream->Seek(static_cast<double>(data[size / 2]) / 8.0, loop);
    stream->Read(out.data(), 1024, loop);
    return 0;
}
